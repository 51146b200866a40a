// The backend's front: options, the one lock, faults, the request envelope and routing.
#include "Impl.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "DevServerDataDir.h"

namespace devserver {

// ---- small helpers -------------------------------------------------------------------------

Json Reply::json() const
{
    // The parse is called with exceptions off, so a body that is not JSON gives a discarded value.
    // That value is turned into a null Json, so callers can test is_null instead of catching an
    // exception.
    auto parsed = Json::parse(body, nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

std::string md5Upper(const std::string& text)
{
    // Hashes the raw bytes of the text and returns the MD5 digest as 32 uppercase hex digits.
    QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5);
    return digest.toHex().toUpper().toStdString();
}

std::string scramble(const std::string& text, const std::string& key)
{
    // Each text byte is XORed with the key byte at the same position modulo the key length, then
    // written as two uppercase hex digits. For example, text "AB" with key "K": 0x41^0x4B=0x0A and
    // 0x42^0x4B=0x09, giving "0A09". An empty text or key returns an empty string.
    if (text.empty() || key.empty())
        return {};
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(key[i % key.size()]);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string unscramble(const std::string& hex, const std::string& key)
{
    // This undoes scramble. It accepts upper- or lowercase digits and returns an empty string when
    // the input is empty, has an odd digit count or contains a non-hex character.
    if (hex.empty() || key.empty())
        return {};
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    size_t i = 0;
    while (i < hex.size()) {
        // A byte of 0x80 or more may arrive sign-extended to eight digits ("FFFFFF" + two).
        if (hex.compare(i, 6, "FFFFFF") == 0 && i + 8 <= hex.size() && value(hex[i + 6]) >= 8) {
            i += 6;
        }
        // A single leftover digit means the hex has an odd length, so the whole result is rejected
        // rather than truncated.
        if (i + 2 > hex.size())
            return {};
        int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        bytes += static_cast<char>((hi << 4) | lo);
        i += 2;
    }
    if (i != hex.size())
        return {};
    // The XOR is applied after decoding and indexes the key by decoded byte position. Because of
    // this, skipped "FFFFFF" padding does not shift the key.
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<char>(static_cast<unsigned char>(bytes[k]) ^ static_cast<unsigned char>(key[k % key.size()]));
    return bytes;
}

std::string urlDecode(const std::string& text)
{
    // Following form encoding, '+' becomes a space before percent-decoding, so a literal plus has
    // to arrive as "%2B".
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(replaceAll(text, "+", " "))).toStdString();
}

std::string urlEncode(const std::string& s)
{
    // Qt leaves only letters, digits and "-._~" as they are, so ':' and '/' come out as "%3A" and
    // "%2F".
    return QByteArray::fromStdString(s).toPercentEncoding().toStdString();
}

std::map<std::string, std::string> parseQuery(const std::string& query)
{
    std::map<std::string, std::string> out;
    size_t pos = 0;
    // Because of "<=", a string ending in '&' gets one more pass with an empty item, which is
    // skipped; the break below ends the loop. Only the first '=' splits an item, and a repeated
    // key keeps its last value. For example, "a=1&b&a=2" gives {a:"2", b:""}.
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        std::string item = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (!item.empty()) {
            size_t eq = item.find('=');
            if (eq == std::string::npos)
                out[urlDecode(item)] = "";
            else
                out[urlDecode(item.substr(0, eq))] = urlDecode(item.substr(eq + 1));
        }
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return out;
}

// This is the inverse of faultFromName. Fault::None, and any name faultFromName does not know,
// maps to "none".
std::string faultName(Fault fault)
{
    switch (fault) {
    case Fault::ServerError: return "500";
    case Fault::Drop: return "drop";
    case Fault::Timeout: return "timeout";
    case Fault::Malformed: return "malformed";
    case Fault::Slow: return "slow";
    case Fault::Lost: return "lost";
    case Fault::None: break;
    }
    return "none";
}

Fault faultFromName(const std::string& name)
{
    if (name == "500") return Fault::ServerError;
    if (name == "drop") return Fault::Drop;
    if (name == "timeout") return Fault::Timeout;
    if (name == "malformed") return Fault::Malformed;
    if (name == "slow") return Fault::Slow;
    if (name == "lost") return Fault::Lost;
    return Fault::None;
}

std::int64_t num(const Json& j, const char* key, std::int64_t fallback)
{
    if (!j.is_object())
        return fallback;
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    // Numbers go through the library's int64 conversion, and booleans become 1 or 0.
    if (it->is_number())
        return it->get<std::int64_t>();
    if (it->is_boolean())
        return it->get<bool>() ? 1 : 0;
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        char* end = nullptr;
        // A string counts only if strtoll consumes all of it, so "42" gives 42, while "42x" and ""
        // give the fallback.
        long long v = std::strtoll(s.c_str(), &end, 10);
        if (!s.empty() && end && *end == 0)
            return v;
    }
    return fallback;
}

// Missing and null values give an empty string and integers give their decimal form. Any other
// value comes back as its JSON dump, so true gives "true" and 1.5 gives "1.5".
std::string text(const Json& j, const char* key)
{
    if (!j.is_object())
        return {};
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<std::int64_t>());
    return it->dump();
}

bool truthy(const Json& j, const char* key)
{
    if (!j.is_object() || !j.contains(key))
        return false;
    const Json& v = j[key];
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    // A string is true only when it is exactly "true", "1" or "YES". Arrays and objects are always
    // false.
    if (v.is_string()) return v == "true" || v == "1" || v == "YES";
    return false;
}

// Accepts an array, a comma-separated string or a single value. Entries that do not parse are
// dropped silently, so "1,x,3" gives [1,3].
std::vector<std::int64_t> numList(const Json& j, const char* key)
{
    std::vector<std::int64_t> out;
    if (!j.is_object() || !j.contains(key))
        return out;
    const Json& v = j[key];
    auto one = [&](const Json& e) {
        if (e.is_number()) out.push_back(e.get<std::int64_t>());
        else if (e.is_string()) {
            char* end = nullptr;
            long long n = std::strtoll(e.get<std::string>().c_str(), &end, 10);
            if (end && *end == 0 && !e.get<std::string>().empty()) out.push_back(n);
        }
    };
    if (v.is_array())
        for (const auto& e : v) one(e);
    else if (v.is_string()) {
        // "1,2,3"
        std::string s = v.get<std::string>();
        size_t pos = 0;
        while (pos < s.size()) {
            size_t comma = s.find(',', pos);
            // Each piece is wrapped as a Json string so it goes through the same check as array
            // elements. The empty piece from "1,,2" is dropped.
            one(Json(s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos)));
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
    } else
        one(v);
    return out;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    // An empty search string would match everywhere forever, so the input is returned unchanged.
    if (from.empty())
        return s;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // The search resumes after the inserted text, so a replacement that contains the search
        // string cannot loop.
        pos += to.size();
    }
    return s;
}

// Escapes the five characters that matter in HTML text and in attribute values.
std::string htmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string randomHex(int bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        // Each output byte takes the low eight bits of one draw from the system generator. The
        // result is lowercase and twice as many characters as bytes, so 16 bytes give 32
        // characters.
        quint32 v = QRandomGenerator::system()->generate() & 0xff;
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

Options optionsFromEnvironment()
{
    Options o;
    // An unset variable and an empty one both leave the Options default in place.
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (!env("ZENTIQ_DEVSERVER_DATA").empty()) o.dataDir = env("ZENTIQ_DEVSERVER_DATA");
    if (!env("ZENTIQ_DEVSERVER_SMS_CODE").empty()) o.smsCode = env("ZENTIQ_DEVSERVER_SMS_CODE");
    if (!env("ZENTIQ_DEVSERVER_DEMO_PASSWORD").empty()) o.demoPassword = env("ZENTIQ_DEVSERVER_DEMO_PASSWORD");
    if (!env("ZENTIQ_APP_KEY").empty()) o.appKey = env("ZENTIQ_APP_KEY");
    return o;
}

// ---- Impl basics ---------------------------------------------------------------------------

Backend::Impl::Impl(Options o)
    : opt(std::move(o))
{
    // The defaults are filled in before registerRoutes and seed, so the clock and log are in place
    // by the time seed runs.
    if (opt.dataDir.empty())
        opt.dataDir = DEVSERVER_DATA_DIR;
    if (!opt.clock)
        opt.clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
        };
    if (!opt.log)
        opt.log = [](const std::string& line) { std::fprintf(stderr, "[devserver] %s\n", line.c_str()); };
    registerRoutes();
    seed();
}

void Backend::Impl::log(const std::string& line) const { opt.log(line); }
std::int64_t Backend::Impl::now() const { return opt.clock(); }

std::int64_t Backend::Impl::localMidnight(std::int64_t ms) const
{
    // Uses the system time zone to return the millisecond start of the local day that contains ms.
    QDateTime dt = QDateTime::fromMSecsSinceEpoch(ms);
    return QDateTime(dt.date(), QTime(0, 0)).toMSecsSinceEpoch();
}

std::string Backend::Impl::formatLocal(std::int64_t ms, const char* pattern) const
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QString::fromLatin1(pattern)).toStdString();
}

std::string Backend::Impl::newId(const std::string& prefix)
{
    // Five characters of kind, then a zero-padded number: the app drops the first five and the
    // leading zeros when it shows an order number.
    char buf[32];
    // The counter is offset by 100000000 and zero-padded to twelve digits, so when nextId is 0 the
    // suffix is "000100000000". Each call advances nextId, so ids do not repeat until the counter
    // is reset.
    std::snprintf(buf, sizeof buf, "%012lld", static_cast<long long>(100000000 + nextId++));
    return prefix + buf;
}

Reply Backend::Impl::jsonReply(const Json& j, int status)
{
    Reply r;
    r.status = status;
    // Dumps compact JSON and leaves non-ASCII text as raw UTF-8. Invalid UTF-8 is replaced instead
    // of making dump throw.
    r.body = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return r;
}

Reply Backend::Impl::htmlReply(const std::string& html, int status)
{
    Reply r;
    r.status = status;
    r.contentType = "text/html; charset=utf-8";
    r.body = html;
    return r;
}

Reply Backend::Impl::tOk(Ctx& c, Json payload)
{
    // The envelope is built first and the payload keys are copied over it, so a handler can
    // override respStatus or respMsg. "seq" is 8 random hex characters.
    Json j = { { "respStatus", 1 }, { "respMsg", "成功" }, { "credential", c.credential }, { "seq", randomHex(4) } };
    for (auto it = payload.begin(); it != payload.end(); ++it)
        j[it.key()] = it.value();
    return jsonReply(j);
}

Reply Backend::Impl::tFail(Ctx& c, int status, const std::string& message)
{
    return jsonReply({ { "respStatus", status }, { "respMsg", message }, { "credential", c.credential } });
}

Reply Backend::Impl::cOk(Ctx& c, Json body, const std::string& message)
{
    // Content replies carry status, message and credential in "h" and the data in "b". cFail below
    // sends only "h".
    return jsonReply({ { "h", { { "s", 200 }, { "m", message }, { "c", c.credential } } }, { "b", std::move(body) } });
}

Reply Backend::Impl::cFail(Ctx& c, int status, const std::string& message)
{
    return jsonReply({ { "h", { { "s", status }, { "m", message }, { "c", c.credential } } } });
}

std::string Backend::Impl::hashPassword(const std::string& salt, const std::string& password) const
{
    // Returns SHA-256 of "salt:password" as 64 lowercase hex digits.
    QByteArray d = QCryptographicHash::hash(QByteArray::fromStdString(salt + ":" + password), QCryptographicHash::Sha256);
    return d.toHex().toStdString();
}

void Backend::Impl::setPassword(User& u, const std::string& password)
{
    // Every call draws a fresh 16-character salt, so setting the same password twice stores
    // different hashes.
    u.salt = randomHex(8);
    u.passwordHash = hashPassword(u.salt, password);
}

std::string Backend::Impl::newCredential(std::int64_t userId)
{
    // The credential is 32 random hex characters and expires 30 days from now(). Expired entries
    // stay in the map, and dispatch ignores them by checking expires.
    std::string cred = randomHex(16);
    sessions[cred] = { userId, now() + 30 * kDayMs };
    return cred;
}

User* Backend::Impl::userById(std::int64_t id)
{
    auto it = users.find(id);
    return it == users.end() ? nullptr : &it->second;
}

User* Backend::Impl::userByMobile(const std::string& mobile)
{
    // This is a linear scan in ascending id order, so if two users share a mobile number, the
    // lower id wins.
    for (auto& [id, u] : users)
        if (u.mobileno == mobile)
            return &u;
    return nullptr;
}

User* Backend::Impl::userByUnion(const std::string& unionId)
{
    for (auto& [id, u] : users)
        if (u.unionIds.count(unionId))
            return &u;
    return nullptr;
}

// ---- routing -------------------------------------------------------------------------------

void Backend::Impl::registerRoutes()
{
    // Ticketing paths are stored without their "/api" prefix because dispatch strips it before
    // lookup. The flag becomes needsLogin, which dispatch checks before calling the handler.
    auto t = [&](const char* path, Handler h, bool login) { ticketRoutes[path] = { h, login }; };
    t("/account/keepalive", &Impl::accountKeepalive, true);
    t("/account/accountLogout", &Impl::accountLogout, true);
    t("/account/require", &Impl::accountRequire, false);
    t("/account/login", &Impl::accountLogin, false);
    t("/account/sendSms", &Impl::accountSendSms, false);
    t("/account/register", &Impl::accountRegister, false);
    t("/account/resetPassword", &Impl::accountResetPassword, false);
    t("/account/passwordRequireCode", &Impl::accountPasswordRequireCode, true);
    t("/account/changeMobileNumber", &Impl::accountChangeMobile, true);
    t("/thirdPartyLogin/checkThirdLoginData", &Impl::thirdPartyCheck, false);
    t("/user/getDefaultHeadImgList", &Impl::userHeadImages, false);
    t("/user/synchronizeUserData", &Impl::userSynchronize, true);
    t("/user/getUserFollowCinemaList", &Impl::userFollowCinemas, true);
    t("/user/addOrCancelFollowMovie", &Impl::userFollowMovie, true);
    t("/home/systemConfig", &Impl::homeSystemConfig, false);
    t("/home/firstStartUp", &Impl::homeFirstStartUp, false);
    t("/cinema/searchCinemas", &Impl::cinemaSearch, false);
    t("/cinema/getCinemaList", &Impl::cinemaList, false);
    t("/cinema/getDefaultCinema", &Impl::cinemaDefault, true);
    t("/cinema/setDefaultCinema", &Impl::cinemaSetDefault, true);
    t("/cinema/addFollowCinema", &Impl::cinemaAddFollow, true);
    t("/cinema/removeFollowCinema", &Impl::cinemaRemoveFollow, true);
    t("/cinema/HotMoviesByCinemaId", &Impl::cinemaHotMovies, false);
    t("/movie/getMovie", &Impl::movieGet, false);
    t("/showtime/ShowtimesByCinemaIdAndMovieId", &Impl::showtimeList, false);
    t("/showtime/OnlineSeatsByShowtimeId", &Impl::showtimeSeats, false);
    t("/goods/getValidGoodsListByCinemaId", &Impl::goodsList, false);
    t("/cinemaCard/getOrderCanUseCinemaCardList", &Impl::cardUsableList, true);
    t("/activity/getValidCombineRedPacket", &Impl::redPacketCombine, true);
    t("/order/CreateOrder", &Impl::orderCreate, true);
    t("/order/GetOrderStatus", &Impl::orderStatus, true);
    t("/order/GetOrderInfo", &Impl::orderInfo, true);
    t("/order/OnlineTicketList", &Impl::orderTicketList, true);
    t("/order/CancelOrder", &Impl::orderCancel, true);
    t("/order/DeleteSubOrderById", &Impl::orderDeleteSub, true);
    t("/order/createCinemaCardOrder", &Impl::orderCreateCard, true);
    t("/order/getOrderActivityGoods", &Impl::orderAwards, true);
    t("/cardPack/getCardPackList", &Impl::cardPackList, true);
    t("/cardPack/getOfflineCouponInfo", &Impl::cardPackCouponInfo, true);
    // The offline and online coupon paths share one handler.
    t("/cardPack/getCouponInfo", &Impl::cardPackCouponInfo, true);
    t("/cardPack/useCoupon", &Impl::cardPackUseCoupon, true);
    t("/cardPack/deleteCoupon", &Impl::cardPackDeleteCoupon, true);
    t("/cardPack/getGoodsOrderInfo", &Impl::cardPackGoodsInfo, true);
    t("/cardPack/exchangeGoods", &Impl::cardPackExchangeGoods, true);
    t("/cardPack/getRedPacketInfo", &Impl::cardPackRedPacketInfo, true);
    t("/pay/OnlineTicketPayTypeList", &Impl::payTypeList, true);
    t("/pay/GetThirdPartyPayData", &Impl::payThirdPartyData, true);
    t("/pay/PayReturnNotification", &Impl::payReturn, true);
    t("/cinemaCard/getCinemaCardCollectionByCinemaId", &Impl::memberCards, false);
    t("/growingUp/getNextGrowingUpGiftByCinemaId", &Impl::growthNext, false);
    t("/growingUp/getValidGrowingUpGiftByCinemaId", &Impl::growthGifts, true);
    t("/growingUp/getAllCouponByCinemaId", &Impl::growthCoupons, false);
    t("/activity/getActivityListByCinemaId", &Impl::activityList, false);
    t("/notify/getNotifyInfo", &Impl::notifyInfo, false);
    t("/activity/getJoinInfoListByActivityIds", &Impl::activityJoinInfo, false);
    t("/activity/joinActivity", &Impl::activityJoin, true);
    t("/activity/receiveActivity", &Impl::activityReceive, true);
    t("/notify/getNotifyList", &Impl::notifyList, false);
    t("/counter/addCount", &Impl::counterAdd, false);
    t("/feedback/addFeedback", &Impl::feedbackAdd, false);

    // Content routes are stored under the exact path the client requests.
    auto c = [&](const char* path, Handler h, bool login) { contentRoutes[path] = { h, login }; };
    c("/version/check", &Impl::versionCheck, false);
    c("/user/info/get", &Impl::userInfoGet, true);
    c("/user/info/set", &Impl::userInfoSet, true);
    c("/user/portrait/set/v1.2", &Impl::userPortraitSet, true);
    c("/user/card", &Impl::userCard, false);
    c("/user/follow", &Impl::userFollow, true);
    c("/user/follower/list", &Impl::userFollowerList, false);
    c("/user/feed", &Impl::userFeed, false);
    c("/user/friends/feed", &Impl::userFriendsFeed, true);
    c("/user/movie/feed", &Impl::userMovieFeed, true);
    c("/content/topic/past/v1.2", &Impl::topicPast, false);
    c("/content/topic", &Impl::topicGet, false);
    c("/content/by_cinema", &Impl::contentByCinema, false);
    c("/content/by_movie", &Impl::contentByMovie, false);
    c("/content/article", &Impl::contentArticle, false);
    c("/content/viewer/list", &Impl::viewerList, false);
    c("/content/comment/list", &Impl::commentList, false);
    c("/content/comment/publish", &Impl::commentPublish, true);
    c("/content/comment/remove", &Impl::commentRemove, true);
    c("/content/like", &Impl::contentLike, true);
    c("/content/report", &Impl::contentReport, true);
    c("/content/article/remove", &Impl::articleRemove, true);
    c("/content/share", &Impl::contentShare, false);
    c("/content/upload/require", &Impl::uploadRequire, true);
    c("/movie/still", &Impl::movieStills, false);
    c("/account/passwd/require", &Impl::passwdRequire, true);
    c("/account/passwd/change", &Impl::passwdChange, true);
}

// Dispatch checks these keys in this order and reports the first one that is missing or not a
// string.
static const char* kHeaderKeys[] = { "v", "a", "av", "c", "d", "clientType", "clientSystemVersion", "clientBrand" };

Reply Backend::Impl::dispatch(const Request& req)
{
    std::string host = "127.0.0.1:10080";
    // Addresses handed to handlers use the Host header the client sent, so a device on the network
    // gets links it can reach. When that header is absent, opt.publicHost is used.
    if (auto it = req.headers.find("host"); it != req.headers.end() && !it->second.empty())
        host = it->second;
    else
        host = opt.publicHost;
    std::string base = "http://" + host;

    const std::string& path = req.path;
    bool ticketing = path.rfind("/api/", 0) == 0;
    // "/api/order/CreateOrder" becomes "/order/CreateOrder"; substr(4) keeps the leading slash.
    std::string routePath = ticketing ? path.substr(4) : path;

    // These paths skip the JSON envelope and take the raw request. The order matters: a POST under
    // "/storage/" is an upload, and only other methods fall through to pictureReply.
    if (!ticketing) {
        if (path == "/user/license")
            return license(req, base);
        if (path == "/content/article/publish/v1.2")
            return articlePublish(req, base);
        if (path.rfind("/storage/", 0) == 0 && req.method == "POST")
            return storageUpload(req, base);
        if (path.rfind("/sns/", 0) == 0)
            return wechat(req, base);
        if (path.rfind("/dev/", 0) == 0)
            return devCall(req, base);
        if (path.rfind("/img/", 0) == 0 || path.rfind("/storage/", 0) == 0)
            return pictureReply(req);
        if (path.rfind("/web/", 0) == 0 || path.rfind("/act/", 0) == 0 || path == "/")
            return webPage(req, base);
    }

    const auto& routes = ticketing ? ticketRoutes : contentRoutes;
    auto route = routes.find(routePath);
    // The route is looked up before the method is checked, so an unknown path gives 404 even for
    // GET.
    if (route == routes.end()) {
        log("no such path: " + req.method + " " + path);
        Reply r = htmlReply("<html><body><h1>404</h1><p>没有这个地址</p></body></html>", 404);
        return r;
    }

    // The header and body start as empty objects, with no body flagged, no credential and no user.
    // The steps below fill them in only after each check passes.
    Ctx c { req, base, Json::object(), Json::object(), false, {}, nullptr };
    // The error is written in the envelope of the API that was called: ticketing uses negative
    // codes such as -1 or -3 in respStatus, and content uses 400 or 403 in h.s.
    auto fail = [&](int tStatus, int cStatus, const std::string& message) {
        return ticketing ? tFail(c, tStatus, message) : cFail(c, cStatus, message);
    };
    if (req.method != "POST")
        return htmlReply("<html><body><h1>405</h1></body></html>", 405);

    auto parsed = Json::parse(req.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return fail(-1, 400, "请求格式错误");
    auto h = parsed.find("h");
    if (h == parsed.end() || !h->is_object())
        return fail(-1, 400, "请求缺少请求头");
    for (const char* key : kHeaderKeys) {
        auto v = h->find(key);
        if (v == h->end() || !v->is_string())
            return fail(-1, 400, std::string("请求头缺少 ") + key);
    }
    // Both values are compared as strings; the loop above already rejected non-strings, so a
    // numeric clientType 80 never reaches this check.
    if ((*h)["v"] != "1.0" || (*h)["clientType"] != "80")
        return fail(-1, 400, "不支持的客户端");
    if ((*h)["a"] != opt.appKey)
        return fail(-1, 400, "应用标识错误");
    c.h = *h;
    // "b" is optional, and hasB records whether it was sent. If present it must be an object, and
    // a malformed body fails before any handler runs.
    if (auto b = parsed.find("b"); b != parsed.end()) {
        if (!b->is_object())
            return fail(-1, 400, "请求体格式错误");
        c.b = *b;
        c.hasB = true;
    }
    // The credential is kept even when it is unknown or expired, because replies echo it. An empty
    // credential and a stale one also get different messages below.
    c.credential = (*h)["c"].get<std::string>();
    if (!c.credential.empty()) {
        auto s = sessions.find(c.credential);
        if (s != sessions.end() && s->second.expires > now())
            c.user = userById(s->second.userId);
    }
    if (route->second.needsLogin && !c.user) {
        std::string message = c.credential.empty() ? "请先登录" : "登录已过期，请重新登录";
        return fail(-3, 403, message);
    }
    // Calls the member-function pointer from the route table on this Impl.
    return (this->*(route->second.handler))(c);
}

void Backend::Impl::expireOrders()
{
    std::int64_t t = now();
    for (auto& [id, o] : orders) {
        // Only an order that is pending (status 10), unpaid, without an arrived payment, not
        // cancelled and past payEndTime is expired. Setting status 100 stops it from matching
        // again, so each order releases its seats at most once.
        if (o.orderStatus == 10 && o.payStatus == 0 && !o.paymentArrived && !o.cancelled && o.payEndTime < t) {
            o.orderStatus = 100;
            releaseOrder(o);
            log("order " + id + " timed out; seats released");
        }
    }
}

// ---- Backend -------------------------------------------------------------------------------

Backend::Backend(Options options)
    : _impl(std::make_unique<Impl>(std::move(options)))
{
}

Backend::~Backend() = default;

const Options& Backend::options() const { return _impl->opt; }

Reply Backend::handle(const Request& request)
{
    // Every request runs under the one mutex. Expired orders are swept first, so any handler sees
    // orders whose deadline has passed as already timed out.
    std::lock_guard lock(_impl->mutex);
    Impl& d = *_impl;
    d.expireOrders();

    FaultRule rule;
    // Faults are keyed by the exact request path, including "/api". Each hit uses up one of its
    // times, and the rule is erased when times reaches zero, so a rule with times 2 affects the
    // next two requests only.
    if (auto it = d.faults.find(request.path); it != d.faults.end() && it->second.times > 0) {
        rule = it->second;
        if (--it->second.times == 0)
            d.faults.erase(it);
    }
    Reply reply;
    switch (rule.fault) {
    case Fault::ServerError:
        reply.status = 500;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = "<html><body><h1>500</h1></body></html>";
        reply.fault = Fault::ServerError;
        break;
    case Fault::Malformed:
        // The body is cut off JSON and the handler never runs, so no state changes.
        reply.body = "{\"respStatus\": 1, \"respMsg\": ";
        reply.fault = Fault::Malformed;
        break;
    case Fault::Drop:
    case Fault::Timeout:
        // No reply body is produced. The fault field tells the caller how to fail the exchange,
        // and the handler does not run.
        reply.fault = rule.fault;
        break;
    case Fault::Lost:
        // The handler does run, so orders or payments take effect, but the client gets a 502. This
        // lets the app's retry path meet the changed state.
        d.dispatch(request);
        reply.status = 502;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = "<html><body><h1>502</h1></body></html>";
        reply.fault = Fault::Lost;
        reply.delay = rule.delay;
        break;
    case Fault::Slow:
    case Fault::None:
        // Slow and None both run normally. For Slow, the rule's delay rides along on the reply.
        reply = d.dispatch(request);
        reply.fault = rule.fault;
        reply.delay = rule.delay;
        break;
    }
    if (rule.fault != Fault::None)
        d.log("fault " + faultName(rule.fault) + " on " + request.path);

    // Addresses in the data are written against "{base}" (scheme, host and port) and "{web}"
    // (the web base with its trailing "/"), filled in with the host the client asked for.
    std::string host = d.opt.publicHost;
    if (auto it = request.headers.find("host"); it != request.headers.end() && !it->second.empty())
        host = it->second;
    if (reply.contentType.rfind("image/", 0) != 0) {
        reply.body = replaceAll(reply.body, "{web}", "http://" + host + "/");
        // Inside an encoded address (an app link's argument) the web base goes encoded too.
        reply.body = replaceAll(reply.body, "%7Bweb%7D", urlEncode("http://" + host + "/"));
        reply.body = replaceAll(reply.body, "%7Bbase%7D", urlEncode("http://" + host));
        reply.body = replaceAll(reply.body, "{base}", "http://" + host);
    }
    if (d.opt.traceRequests)
        d.log(request.method + " " + request.path + " -> " + std::to_string(reply.status));
    return reply;
}

void Backend::reset()
{
    std::lock_guard lock(_impl->mutex);
    _impl->seed();
}

void Backend::setOfferedVersion(const std::string& version, bool forced)
{
    std::lock_guard lock(_impl->mutex);
    _impl->offeredVersion = version;
    _impl->offeredForced = forced;
}

void Backend::injectFault(const std::string& path, Fault fault, int times, double delay)
{
    std::lock_guard lock(_impl->mutex);
    // Passing Fault::None or a count of zero or less removes the rule for the path. Otherwise any
    // existing rule for the path is replaced, not added to.
    if (fault == Fault::None || times <= 0)
        _impl->faults.erase(path);
    else
        _impl->faults[path] = { fault, times, delay };
}

void Backend::clearFaults()
{
    std::lock_guard lock(_impl->mutex);
    _impl->faults.clear();
}

bool Backend::markPaid(const std::string& id)
{
    std::lock_guard lock(_impl->mutex);
    // Expiry runs first, so an order past its deadline already has status 100 when markPaidLocked
    // looks at it.
    _impl->expireOrders();
    return _impl->markPaidLocked(id);
}

std::vector<Json> Backend::pushesAfter(std::int64_t after) const
{
    std::lock_guard lock(_impl->mutex);
    std::vector<Json> out;
    for (const auto& p : _impl->pushes)
        if (p.value("seq", std::int64_t(0)) > after)
            out.push_back(p);
    return out;
}

Json Backend::orderInfo(const std::string& orderId) const
{
    std::lock_guard lock(_impl->mutex);
    auto it = _impl->orders.find(orderId);
    if (it == _impl->orders.end())
        return Json();
    // There is no request Host here, so the placeholders are filled with opt.publicHost. An
    // unknown order id returns a null Json instead.
    std::string body = _impl->orderInfoModel(it->second).dump();
    body = replaceAll(body, "{web}", "http://" + _impl->opt.publicHost + "/");
    body = replaceAll(body, "{base}", "http://" + _impl->opt.publicHost);
    return Json::parse(body);
}

} // namespace devserver
