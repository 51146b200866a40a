// Calls outside the request envelope: the agreement, article publishing, the picture store,
// the WeChat sign-in stand-in, the dev calls (wallet, push, reset, faults), web pages and pictures.
#include "Impl.h"

namespace devserver {

// Looks the header up by the exact name given and returns an empty string when it is absent, so
// callers treat a missing header and an empty one alike.
static std::string header(const Request& r, const char* name)
{
    auto it = r.headers.find(name);
    return it == r.headers.end() ? std::string() : it->second;
}

// Only GET is answered: the envelope's message carries the "license" text from filesConfig (empty
// when unset) and the body is an empty object. Any other method gets a bare 405 HTML page instead
// of the envelope.
Reply Backend::Impl::license(const Request& req, const std::string& base)
{
    if (req.method != "GET")
        return htmlReply("<html><body><h1>405</h1></body></html>", 405);
    return jsonReply({ { "h", { { "s", 200 }, { "m", filesConfig.value("license", "") }, { "c", "" } } }, { "b", Json::object() } });
}

// Publishing needs a multipart POST, a live session named by the authorization header, and an
// existing user. A request that carries an idempotency key seen before returns the stored article
// id. Otherwise the parts are checked and turned into paragraphs, and the article is stored under
// a new id. Each refusal goes back inside the envelope with its status in "s".
Reply Backend::Impl::articlePublish(const Request& req, const std::string& base)
{
    // Failure envelopes carry only the header object, with no "b" member.
    auto fail = [](int s, const std::string& m) { return jsonReply({ { "h", { { "s", s }, { "m", m }, { "c", "" } } } }); };
    if (req.method != "POST" || !req.multipart)
        return fail(400, "请求格式错误");
    // The whole authorization header value is the session token. A session whose expiry lies
    // before now() is refused; one expiring exactly now still passes.
    auto s = sessions.find(header(req, "authorization"));
    if (s == sessions.end() || s->second.expires < now())
        return fail(403, "请先登录");
    User* u = userById(s->second.userId);
    if (!u)
        return fail(403, "请先登录");
    // A repeated attempt of an article already accepted (its answer was lost) publishes nothing.
    const std::string key = header(req, "idempotency-key");
    // Keys are scoped per user, so user 7 sending key "abc" is recorded as "7:abc", and another
    // user may reuse "abc" without collision.
    const std::string keyOfUser = std::to_string(u->id) + ":" + key;
    // Without a key there is no de-duplication, and each such request publishes a new article.
    if (!key.empty()) {
        if (auto seen = publishKeys.find(keyOfUser); seen != publishKeys.end()) {
            log("article " + std::to_string(seen->second) + " already published under this key");
            return jsonReply({ { "h", { { "s", 200 }, { "m", "发布成功" }, { "c", "" } } }, { "b", { { "article_id", seen->second } } } });
        }
    }
    // Parts by name, each in the order sent.
    std::map<std::string, std::vector<std::string>> parts;
    // Parts sharing a name keep their arrival order, which is what pairs texts and asides with
    // pictures by index below.
    for (const auto& p : req.parts)
        parts[p.name].push_back(p.data);
    // Reading a missing name through operator[] inserts an empty list into the local map, which
    // only makes later lookups find it empty.
    auto first = [&](const char* name) { return parts[name].empty() ? std::string() : parts[name].front(); };
    std::string title = first("title");
    // texts[0] is the lead paragraph, and texts[i + 1] is the text that follows picture i.
    std::vector<std::string> texts = parts["text"];
    std::string body = texts.empty() ? "" : texts.front();
    // If any "still" part is present, every "image_url" part is ignored; the two lists are never
    // merged.
    std::vector<std::string> pictures = parts.count("still") ? parts["still"] : parts["image_url"];
    std::vector<std::string> asides = parts["aside"];
    // atoi gives 0 for a missing or non-numeric id, so such a request is refused unless films
    // holds key 0.
    int movieId = std::atoi(first("movie_id").c_str());
    if (!films.count(movieId))
        return fail(400, "影片不存在");
    // Asides alone do not count as content; at least a title, the lead text or one picture is
    // needed.
    if (title.empty() && body.empty() && pictures.empty())
        return fail(400, "内容不能为空");
    if (pictures.size() > 6)
        return fail(400, "最多六张图片");
    Json paragraphs = Json::array();
    if (!body.empty())
        paragraphs.push_back({ { "type", "text" }, { "value", body } });
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string& url = pictures[i];
        size_t at = url.find("/storage/");
        bool still = url.find("/img/still") != std::string::npos;
        if (!still && (at == std::string::npos || !uploads.count(url.substr(at))))
            return fail(400, "图片未上传");
        // Asides pair with pictures by index, and a picture without one gets an empty aside.
        paragraphs.push_back({ { "type", "image" }, { "value", url }, { "aside", i < asides.size() ? asides[i] : "" } });
        // Texts beyond the picture count are dropped. With 2 pictures and texts [lead, t1, t2,
        // t3], the order is lead, picture 0, t1, picture 1, t2, and t3 is lost. Empty texts are
        // skipped.
        if (i + 1 < texts.size() && !texts[i + 1].empty())
            paragraphs.push_back({ { "type", "text" }, { "value", texts[i + 1] } });
    }
    // The id is 600 plus the counter's value before increment, so a counter at 5 yields article
    // 605.
    int id = 600 + static_cast<int>(nextId++);
    // The abstract is the first 90 bytes of the lead text, or all of it if shorter. The author id
    // and publish time come from the session user and now().
    articles[id] = { { "id", id }, { "title", title }, { "abstract", body.substr(0, std::min<size_t>(body.size(), 90)) },
                     { "authorId", u->id }, { "movieId", movieId }, { "cinemaId", 0 }, { "publishedAt", now() },
                     { "paragraphs", paragraphs }, { "like_count", 0 } };
    // The key is recorded only after the article is stored, so a refused attempt can be retried
    // under the same key.
    if (!key.empty())
        publishKeys[keyOfUser] = id;
    log("article " + std::to_string(id) + " published by " + std::to_string(u->id));
    return jsonReply({ { "h", { { "s", 200 }, { "m", "发布成功" }, { "c", "" } } }, { "b", { { "article_id", id } } } });
}

// Answers use a flat {code, message} object rather than the envelope. The policy must name a grant
// that is unused and unexpired, and the signature must equal md5Upper(policy + uploadSecret). The
// file is then checked for size and format and stored under the grant's path. The reply gives the
// file's URL, a time, and a sign over path, time and secret.
Reply Backend::Impl::storageUpload(const Request& req, const std::string& base)
{
    auto fail = [](int code, const std::string& m) { return jsonReply({ { "code", code }, { "message", m } }); };
    if (!req.multipart)
        return fail(400, "请求格式错误");
    std::string policy, signature;
    const Part* file = nullptr;
    // When a field name repeats, the last part wins for policy, signature and file.
    for (const auto& p : req.parts) {
        if (p.name == "policy") policy = p.data;
        else if (p.name == "signature") signature = p.data;
        else if (p.name == "file") file = &p;
    }
    auto g = grants.find(policy);
    // Unknown, used or expired grants and signature mismatches all get the same 401, so the reply
    // does not say which check failed.
    if (g == grants.end() || g->second.used || g->second.expires < now() || signature != md5Upper(policy + opt.uploadSecret))
        return fail(401, "上传授权无效");
    if (!file || file->data.empty())
        return fail(400, "没有图片");
    // The limit is 10 × 1024 × 1024 = 10485760 bytes; exactly that size is accepted.
    if (file->data.size() > 10 * 1024 * 1024)
        return fail(413, "图片太大");
    // The leading bytes are compared with three fixed signatures. Data shorter than a signature
    // compares unequal and so does not match it.
    bool png = file->data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
    bool jpeg = file->data.compare(0, 3, "\xff\xd8\xff") == 0;
    bool gif = file->data.compare(0, 4, "GIF8") == 0;
    if (!png && !jpeg && !gif)
        return fail(415, "不支持的图片格式");
    // The grant is spent only after every check has passed, so a rejected file leaves it usable
    // for another try.
    g->second.used = true;
    // The content type is chosen in the order png, jpeg, gif and stored alongside the bytes for
    // pictureReply to serve.
    uploads[g->second.path] = { png ? "image/png" : jpeg ? "image/jpeg" : "image/gif", file->data };
    std::string url = base + g->second.path;
    // The time is now() divided by 1000, sent as text. The sign is md5Upper(path + time +
    // uploadSecret), so a checker must rebuild it from the same three strings.
    std::string time = std::to_string(now() / 1000);
    return jsonReply({ { "code", 200 }, { "message", "ok" }, { "url", url }, { "time", time },
                       { "sign", md5Upper(g->second.path + time + opt.uploadSecret) } });
}

// Two paths are served regardless of method; anything else is a 404 page. Every value is derived
// from the code or the openid, so repeating a request gives the same answer.
Reply Backend::Impl::wechat(const Request& req, const std::string& base)
{
    auto q = parseQuery(req.query);
    const Json& wx = filesConfig.value("wechat", Json::object());
    if (req.path == "/sns/oauth2/access_token") {
        std::string code = q["code"];
        if (code.empty() || q["grant_type"] != "authorization_code")
            return jsonReply({ { "errcode", 40029 }, { "errmsg", "invalid code" } });
        // The configured demo code (default "demo") maps to the configured union id. Any other
        // code yields "oUnion" plus the first 12 characters of md5Upper(code), and the access and
        // refresh tokens are derived from the code in the same way.
        std::string unionId = code == wx.value("demoCode", "demo") ? wx.value("demoUnionId", "") : "oUnion" + md5Upper(code).substr(0, 12);
        // The openid is "oOpen_" + unionId, which lets /sns/userinfo recover the union id without
        // stored state.
        return jsonReply({ { "access_token", "AT" + md5Upper(code + "token").substr(0, 24) }, { "expires_in", 7200 },
                           { "refresh_token", "RT" + md5Upper(code + "refresh").substr(0, 24) }, { "openid", "oOpen_" + unionId },
                           { "scope", "snsapi_userinfo" }, { "unionid", unionId } });
    }
    if (req.path == "/sns/userinfo") {
        std::string openid = q["openid"];
        // The token need only be non-empty, while the openid must begin with "oOpen_".
        if (q["access_token"].empty() || openid.rfind("oOpen_", 0) != 0)
            return jsonReply({ { "errcode", 40003 }, { "errmsg", "invalid openid" } });
        // 6 is the length of "oOpen_"; the remainder is the union id handed out at the token step.
        std::string unionId = openid.substr(6);
        return jsonReply({ { "openid", openid }, { "nickname", "微信用户" }, { "sex", 1 }, { "province", "北京" },
                           { "city", "北京" }, { "country", "中国" },
                           { "headimgurl", pictureUrl("avatar", "wechat", "png", "!200") }, { "unionid", unionId } });
    }
    log("no such path: " + req.method + " " + req.path);
    return htmlReply("<html><body><h1>404</h1></body></html>", 404);
}

// An empty body counts as "{}". Anything that fails to parse, or is not an object, gets a 400
// before any path is examined. Each branch matches both path and method, and unmatched pairs fall
// through to the JSON 404.
Reply Backend::Impl::devCall(const Request& req, const std::string& base)
{
    Json body = Json::parse(req.body.empty() ? "{}" : req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return jsonReply({ { "ok", false }, { "message", "请求格式错误" } }, 400);
    if (req.path == "/dev/pay" && req.method == "POST") {
        // "orderId" is tried first and "payOrderId" only when the former is empty.
        std::string id = text(body, "orderId");
        if (id.empty())
            id = text(body, "payOrderId");
        // When markPaidLocked reports false, the answer is 404 and nothing else is read.
        if (!markPaidLocked(id))
            return jsonReply({ { "ok", false }, { "message", "订单不存在或已失效" } }, 404);
        // An id found in payments is translated to its order id; otherwise the id is taken as the
        // order id itself.
        std::string orderId = payments.count(id) ? payments[id] : id;
        const Order& o = orders[orderId];
        return jsonReply({ { "ok", true }, { "orderId", o.id }, { "orderStatus", o.orderStatus }, { "payStatus", o.payStatus } });
    }
    if (req.path == "/dev/push" && req.method == "POST") {
        // The payload the app receives as a remote notification: "aps" "category" holds a JSON
        // text whose "content" holds another JSON text with "nid", "ju" and "jt".
        Json payload = body;
        // A body that already has "aps" is queued unchanged as the payload.
        if (!body.contains("aps")) {
            // As the push service sends them: "nid" and "jt" are numbers, "ju" is text, and a
            // member not given is left out.
            Json content = Json::object();
            for (const char* key : { "nid", "jt" })
                if (body.contains(key)) {
                    const Json& v = body[key];
                    std::string t = v.is_string() ? v.get<std::string>() : std::string();
                    // A string of 1 to 18 digits becomes a number, and 18 digits always fit in a
                    // 64-bit integer, so stoll cannot overflow. For example, "42" becomes 42, "4a"
                    // stays text, and 7 stays 7.
                    content[key] = v.is_string() && !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string::npos
                                       ? Json(std::stoll(t))
                                       : v;
                }
            // "ju" is always stored as text, whatever type was sent.
            if (body.contains("ju"))
                content["ju"] = text(body, "ju");
            // The content is encoded twice. Given {"nid":"5"}, content is {"nid":5}, category is
            // {"content":"{\"nid\":5}"}, and that whole object is dumped again into aps.category.
            Json category = { { "content", content.dump() } };
            payload = { { "aps", { { "alert", body.value("title", "星光影城") }, { "badge", 1 }, { "sound", "default" },
                                   { "category", category.dump() } } } };
        }
        // pushSeq is incremented before use, so the first push gets seq 1. Every push is kept in
        // memory for the GET below.
        Json entry = { { "seq", ++pushSeq }, { "payload", payload } };
        pushes.push_back(entry);
        return jsonReply({ { "ok", true }, { "seq", pushSeq } });
    }
    if (req.path == "/dev/push" && req.method == "GET") {
        // A missing "after" parses as 0, returning every push. A client passes the last seq it saw
        // to get only newer ones.
        std::int64_t after = std::atoll(parseQuery(req.query)["after"].c_str());
        Json list = Json::array();
        for (const auto& p : pushes)
            if (p.value("seq", std::int64_t(0)) > after)
                list.push_back(p);
        return jsonReply({ { "pushes", list } });
    }
    if (req.path == "/dev/unpaid" && req.method == "POST") {
        // The order lives 900 seconds unless "seconds" is given; an empty id means no showing
        // could be ordered, answered with 409.
        std::string id = makeUnpaidOrder(num(body, "seconds", 900));
        if (id.empty())
            return jsonReply({ { "ok", false }, { "message", "没有可下单的场次" } }, 409);
        return jsonReply({ { "ok", true }, { "orderId", id } });
    }
    if (req.path == "/dev/nextOrder" && req.method == "POST") {
        // Switches for the next ticket order. Seat lock: its status polls answer 0 (locking)
        // `lockAfterPolls` times, then it locks ("lock": "ok", 10), fails to lock (20) or fails
        // (40). Payment: {"payAfterPolls": n, "issueAfterPolls": n, "issue": "ok" | 40 | 100 | 110,
        // "awards": false}.
        const Json lock = body.value("lock", Json("ok"));
        // "ok" maps to 10 and an integer passes through as itself. Any other value becomes 0 and
        // is refused below.
        int outcome = lock == "ok" ? 10 : lock.is_number_integer() ? lock.get<int>() : 0;
        int polls = static_cast<int>(num(body, "lockAfterPolls", 0));
        // Only outcomes 10, 20 and 40 and a non-negative poll count are accepted; otherwise
        // nothing is changed.
        if ((outcome != 10 && outcome != 20 && outcome != 40) || polls < 0)
            return jsonReply({ { "ok", false }, { "message", "lock 只能是 \"ok\"、20 或 40" } }, 400);
        Json sw = Json::object();
        for (const char* key : { "payAfterPolls", "issueAfterPolls" })
            if (body.contains(key))
                sw[key] = std::max<std::int64_t>(0, num(body, key, 0));
        if (body.contains("issue")) {
            const Json& issue = body["issue"];
            // "ok" maps to 30, and any other value is read as a number defaulting to 0. Only 30,
            // 40, 100 and 110 are kept.
            int status = issue.is_string() && issue.get<std::string>() == "ok" ? 30 : static_cast<int>(num(body, "issue", 0));
            if (status != 30 && status != 40 && status != 100 && status != 110)
                return jsonReply({ { "ok", false }, { "message", "issue 只能是 \"ok\"、40、100 或 110" } }, 400);
            sw["issue"] = status;
        }
        if (body.contains("awards"))
            sw["awards"] = truthy(body, "awards");
        // Both switches replace the previous ones wholesale. The payment object holds only the
        // keys given in this request.
        nextOrderLock = std::make_pair(polls, outcome);
        nextOrderPayment = sw;
        return jsonReply({ { "ok", true }, { "lockAfterPolls", polls }, { "lock", lock }, { "payment", sw } });
    }
    if (req.path == "/dev/reset" && req.method == "POST") {
        // seed() rebuilds the stored data, and the reply is sent afterwards.
        seed();
        return jsonReply({ { "ok", true } });
    }
    if (req.path == "/dev/version" && req.method == "POST") {
        // The offered version and forced flag are stored as sent, with no check on their values.
        offeredVersion = text(body, "version");
        offeredForced = truthy(body, "forced");
        return jsonReply({ { "ok", true }, { "version", offeredVersion }, { "forced", offeredForced } });
    }
    if (req.path == "/dev/fault" && req.method == "POST") {
        std::string path = text(body, "path");
        Fault f = faultFromName(text(body, "kind"));
        if (path.empty())
            return jsonReply({ { "ok", false }, { "message", "缺少 path" } }, 400);
        // "times" defaults to 1. An unknown kind, or times of 0 or less, removes any fault on that
        // path instead of storing one.
        int times = static_cast<int>(num(body, "times", 1));
        if (f == Fault::None || times <= 0)
            faults.erase(path);
        else
            faults[path] = { f, times, body.value("delay", 0.0) };
        // The reply echoes kind and times even when the fault was removed.
        return jsonReply({ { "ok", true }, { "path", path }, { "kind", faultName(f) }, { "times", times } });
    }
    log("no such path: " + req.method + " " + req.path);
    return jsonReply({ { "ok", false }, { "message", "没有这个地址" } }, 404);
}

// ---- web pages -----------------------------------------------------------------------------

static std::string page(const std::string& title, const std::string& body)
{
    // The title is escaped here but the body is inserted as given, so callers must escape whatever
    // they put into it.
    return "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>" + htmlEscape(title) + "</title>"
           "<style>body{font-family:sans-serif;margin:0;padding:16px;background:#1a1d24;color:#eee;line-height:1.6}"
           "a{color:#93d629}img{max-width:100%;display:block;margin:8px 0}.aside{color:#aaa;font-size:13px}"
           ".links a{display:block;margin:6px 0}</style></head><body>" + body + "</body></html>";
}

// The share data is dumped as JSON and URL-encoded into the query of a jsbridge link.
static std::string shareLink(const std::string& title, const std::string& desc, const std::string& link, const std::string& image)
{
    Json data = { { "url", link }, { "title", title }, { "desc", desc }, { "img", image } };
    return "jsbridge://weixinShare?" + urlEncode(data.dump());
}

// Serves HTML for the root, the signed activity entry, and the article, activity, notice, topic
// and download pages. Unknown paths get a 404 page.
Reply Backend::Impl::webPage(const Request& req, const std::string& base)
{
    const std::string& p = req.path;
    // atoi stops at the first non-digit, so "/web/article/612.html" gives 612.
    auto idAfter = [&](const std::string& prefix) { return std::atoi(p.substr(prefix.size()).c_str()); };
    if (p == "/") {
        return htmlReply(page("星光影城开发服务器",
                              "<h1>星光影城开发服务器</h1><p>票务接口在 /api 下，内容接口在根路径下。</p>"
                              "<p>演示账号 13800138000 / 123456，短信验证码 " + opt.smsCode + "。</p>"));
    }
    if (p.rfind("/act/api/appInvoke", 0) == 0) {
        // The activity page entry: the sign is the upper-case MD5 of the cinema id, the
        // credential, the request time and the page address, joined.
        auto q = parseQuery(req.query);
        // The four values are joined with no separator before hashing, and missing ones count as
        // empty.
        std::string expected = md5Upper(q["cinemaId"] + q["loginToken"] + q["reqTime"] + q["activityUrl"]);
        if (q["sign"] != expected) {
            log("activity page refused: bad sign");
            return htmlReply(page("签名错误", "<h1>签名校验失败</h1><p>请返回重试。</p><p class=\"links\">"
                                              "<a href=\"zentiqjump://mainview\">返回首页</a></p>"), 403);
        }
        std::string who = "未登录";
        // The nickname is shown only for a session that has not expired and whose user exists;
        // otherwise the page says not logged in.
        if (auto s = sessions.find(q["loginToken"]); s != sessions.end() && s->second.expires > now())
            if (const User* u = userById(s->second.userId))
                who = u->profile.value("nickname", "");
        std::string target = q["activityUrl"];
        size_t web = target.find("/web/");
        // A target without "/web/" is not rendered here; the page only links to it.
        if (web == std::string::npos)
            return htmlReply(page("活动", "<h1>活动</h1><p>" + htmlEscape(who) + "</p><p><a href=\"" + htmlEscape(target)
                                              + "\">打开活动页面</a></p>"));
        Request inner = req;
        // The inner path starts at "/web/", so it cannot reach this entry again and the recursion
        // is one level deep. The inner request keeps the outer query string.
        inner.path = target.substr(web);
        size_t qm = inner.path.find('?');
        if (qm != std::string::npos)
            inner.path.resize(qm);
        Reply r = webPage(inner, base);
        // The user banner is inserted after each "<body>" in the inner page; page() writes exactly
        // one.
        r.body = replaceAll(r.body, "<body>", "<body><p class=\"aside\">当前用户：" + htmlEscape(who) + "</p>");
        return r;
    }
    if (p.rfind("/web/article/", 0) == 0) {
        int id = idAfter("/web/article/");
        auto a = articles.find(id);
        // Articles flagged "removed" answer 404 like missing ones.
        if (a == articles.end() || a->second.value("removed", false))
            return htmlReply(page("文章不存在", "<h1>文章不存在或已删除</h1>"), 404);
        Json m = articleModel(a->second, nullptr);
        std::string html = "<h1>" + htmlEscape(m.value("title", "")) + "</h1><p class=\"aside\"><a href=\"art://"
                           + std::to_string(a->second.value("authorId", 0)) + "\">"
                           + htmlEscape(m["published_by"].value("nickname", "")) + "</a> · " + m.value("published_at", "") + "</p>";
        // pid counts every paragraph, text included, so [text, image] names the fallback picture
        // "612-2" for article 612.
        int pid = 0;
        for (const auto& para : a->second.value("paragraphs", Json::array())) {
            ++pid;
            if (para.value("type", "") == "image") {
                std::string url = para.value("value", "");
                if (url.empty())
                    url = pictureUrl("article", std::to_string(id) + "-" + std::to_string(pid), para.value("gif", false) ? "gif" : "png", "!388");
                html += "<img src=\"" + htmlEscape(url) + "\"><p class=\"aside\">" + htmlEscape(para.value("aside", "")) + "</p>";
            } else {
                html += "<p>" + htmlEscape(para.value("value", "")) + "</p>";
            }
        }
        std::string link = "{web}web/article/" + std::to_string(id) + ".html?id=" + std::to_string(id);
        html += "<p class=\"links\"><a href=\"" + htmlEscape(shareLink(m.value("title", ""), m.value("abstract", ""), link,
                                                                         pictureUrl("poster", std::to_string(a->second.value("movieId", 1)))))
                + "\">分享到微信</a><a href=\"zentiqjump://mainview\">回到首页</a></p>";
        return htmlReply(page(m.value("title", "文章"), html));
    }
    if (p.rfind("/web/activity/", 0) == 0) {
        int id = idAfter("/web/activity/");
        auto a = activities.find(id);
        if (a == activities.end())
            return htmlReply(page("活动不存在", "<h1>活动不存在</h1>"), 404);
        // The game variant is chosen by "/game.html" anywhere in the path; the id is parsed the
        // same way.
        bool game = p.find("/game.html") != std::string::npos;
        const Json& act = a->second;
        std::string self = "{web}web/activity/" + std::to_string(id) + ".html";
        std::string html = "<h1>" + htmlEscape(act.value("activityTitle", "")) + (game ? "·开始" : "") + "</h1><img src=\""
                           + pictureUrl("activity", std::to_string(act.value("k", 0)), "png", "!600") + "\"><p>"
                           + htmlEscape(act.value("activityDescription", "")) + "</p><p class=\"links\">"
                           + "<a href=\"zentiqjump://activitycenterview\">返回活动中心</a>"
                           + "<a href=\"zentiqjump://usercardview\">查看卡包</a>"
                           + "<a href=\"zentiqjump://uservipview\">开通会员卡</a>"
                           + "<a href=\"zentiqjump://growthview\">我的成长值</a>"
                           + "<a href=\"zentiqhtmlurl://" + urlEncode(self) + "\">活动详情</a>"
                           + "<a href=\"" + htmlEscape(shareLink(act.value("activityTitle", ""), act.value("activityDescription", ""), self,
                                                                 pictureUrl("activity", std::to_string(act.value("k", 0)))))
                           + "\">分享给好友</a></p>";
        return htmlReply(page(act.value("activityTitle", "活动"), html));
    }
    if (p.rfind("/web/notice/", 0) == 0) {
        int id = idAfter("/web/notice/");
        for (const auto& n : notices) {
            if (n.value("notifyId", 0) != id)
                continue;
            // The first activity of the notice's cinema (of the first cinema for a notice of all).
            const int cinema = n.value("cinemaId", 0) ? n.value("cinemaId", 0) : 101;
            const std::string activityPage = "{web}web/activity/" + std::to_string(cinema * 100 + 1) + ".html";
            std::string html = "<h1>" + htmlEscape(n.value("title", "")) + "</h1><img src=\"" + pictureUrl("notice", std::to_string(id), "png", "!600")
                               + "\"><p>" + htmlEscape(n.value("notifyContent", "")) + "</p><p class=\"links\">"
                               + "<a href=\"zentiqjump://uservipview\">开通会员卡</a>"
                               + "<a href=\"zentiqjump://activitycenterview\">活动中心</a>"
                               + "<a href=\"zentiqjump://usercardview\">查看卡包</a>"
                               + "<a href=\"zentiqhtmlurl://" + urlEncode(activityPage) + "\">参加新人红包活动</a>"
                               + "<a href=\"zentiqjump://mainview\">回到首页</a></p>";
            return htmlReply(page(n.value("title", "通知"), html));
        }
        return htmlReply(page("通知不存在", "<h1>通知不存在</h1>"), 404);
    }
    if (p.rfind("/web/topic/", 0) == 0) {
        int id = idAfter("/web/topic/");
        for (const auto& t : topics) {
            if (t.value("id", 0) != id)
                continue;
            std::string html = "<h1>" + htmlEscape(t.value("label", "") + "·" + t.value("content", "")) + "</h1><p>"
                               + htmlEscape(t.value("bandage_desc1", "") + "，" + t.value("bandage_desc2", "")) + "</p>";
            // Listed article ids not found in articles are skipped.
            for (int aid : t.value("articles", std::vector<int>()))
                if (auto a = articles.find(aid); a != articles.end())
                    html += "<p><a href=\"{web}web/article/" + std::to_string(aid) + ".html?id=" + std::to_string(aid) + "\">"
                            + htmlEscape(a->second.value("title", "")) + "</a></p>";
            return htmlReply(page(t.value("name", "期刊"), html));
        }
        return htmlReply(page("期刊不存在", "<h1>期刊不存在</h1>"), 404);
    }
    if (p == "/web/download.html")
        return htmlReply(page("下载新版本", "<h1>星光影城</h1><p>新版本即将上线。</p>"));
    log("no such page: " + p);
    return htmlReply(page("404", "<h1>页面不存在</h1>"), 404);
}

// ---- pictures ------------------------------------------------------------------------------

struct PictureKind { const char* kind; int width; int height; };
// Each kind's drawing size in pixels. picture() refuses any kind not listed here.
static const PictureKind kPictureKinds[] = {
    { "poster", 388, 540 }, { "poster-big", 750, 1334 }, { "landscape", 750, 420 }, { "still", 640, 400 },
    { "avatar", 200, 200 }, { "head", 200, 200 }, { "cinema-logo", 120, 120 },
    { "cinema-bg", 750, 1334 }, { "goods", 200, 200 }, { "article", 750, 500 }, { "topic", 200, 200 },
    { "topic-band", 750, 400 }, { "activity", 600, 800 }, { "notice", 600, 800 }, { "coupon", 200, 200 },
    { "seat", 60, 60 }, { "background", 750, 1334 },
};

// Generated pictures are cached by "kind/name.ext". The label and colour come from the film,
// cinema, user or article whose id the name parses to, falling back to the name itself. GIFs are
// drawn at half size, and an unknown kind yields empty bytes.
std::string Backend::Impl::picture(const std::string& kind, const std::string& name, const std::string& ext)
{
    std::string key = kind + "/" + name + "." + ext;
    if (auto it = pictureCache.find(key); it != pictureCache.end())
        return it->second;
    const PictureKind* k = nullptr;
    for (const auto& pk : kPictureKinds)
        if (kind == pk.kind)
            k = &pk;
    if (!k)
        return {};
    std::string label, color;
    // Non-numeric names parse as 0, so "love-1" finds no record and is labelled by its name.
    int id = std::atoi(name.c_str());
    if ((kind == "poster" || kind == "poster-big" || kind == "landscape" || kind == "still") && films.count(id)) {
        label = films[id].value("title", "");
        color = films[id].value("color", "");
    } else if ((kind == "cinema-logo" || kind == "cinema-bg") && cinemas.count(id)) {
        label = cinemas[id].value("cinemaName", "");
    } else if (kind == "avatar" && users.count(id)) {
        label = users[id].profile.value("nickname", "");
        for (const auto& u : filesUsers.value("users", Json::array()))
            if (u.value("id", 0) == id)
                color = u.value("color", "");
    } else if (kind == "article" && articles.count(id)) {
        label = articles[id].value("title", "");
    } else if (kind == "seat" || kind == "background") {
        label = ""; // drawn under the screens' own texts
    } else {
        label = name;
    }
    int width = k->width;
    // Seat names starting with "love" are drawn 120 wide instead of 60.
    if (kind == "seat" && name.rfind("love", 0) == 0)
        width = 120;
    // A GIF halves both sides, so an activity GIF is 300 × 400.
    std::string bytes = ext == "gif" ? makeGif(key, width / 2, k->height / 2) : makePng(kind, name, width, k->height, label, color);
    // When the cache holds more than 2000 entries it is emptied entirely before the insert,
    // keeping it at most 2001.
    if (pictureCache.size() > 2000)
        pictureCache.clear();
    pictureCache[key] = bytes;
    return bytes;
}

Reply Backend::Impl::pictureReply(const Request& req)
{
    std::string path = req.path;
    // "/img/avatar/x.png!200" is served as "/img/avatar/x.png".
    if (size_t bang = path.find('!'); bang != std::string::npos)
        path.resize(bang); // any size suffix is answered with the same picture
    // Uploaded files are served with their stored content type and no cache header.
    if (path.rfind("/storage/", 0) == 0) {
        auto it = uploads.find(path);
        if (it == uploads.end())
            return htmlReply("<html><body><h1>404</h1></body></html>", 404);
        Reply r;
        r.contentType = it->second.first;
        r.body = it->second.second;
        return r;
    }
    // "/img/<kind>/<name>.<ext>"
    std::string rest = path.substr(5);
    size_t slash = rest.find('/');
    size_t dot = rest.rfind('.');
    // The last dot must come after the first slash. "/img/poster/12.png" gives kind "poster", name
    // "12" and ext "png".
    if (slash == std::string::npos || dot == std::string::npos || dot < slash)
        return htmlReply("<html><body><h1>404</h1></body></html>", 404);
    std::string kind = rest.substr(0, slash);
    std::string name = rest.substr(slash + 1, dot - slash - 1);
    std::string ext = rest.substr(dot + 1);
    if (ext != "png" && ext != "gif")
        return htmlReply("<html><body><h1>404</h1></body></html>", 404);
    std::string bytes = picture(kind, name, ext);
    if (bytes.empty()) {
        log("no such picture: " + req.path);
        return htmlReply("<html><body><h1>404</h1></body></html>", 404);
    }
    Reply r;
    r.contentType = ext == "gif" ? "image/gif" : "image/png";
    r.body = bytes;
    // Generated pictures may be cached by clients for 86400 seconds, one day.
    r.headers["cache-control"] = "max-age=86400";
    return r;
}

} // namespace devserver
