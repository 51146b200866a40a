// Accounts: nonce and scrambled passwords, SMS codes, registration, keepalive, third-party
// sign-in; the user's cinemas and want-to-see films; app-level configuration.
#include "Impl.h"

namespace devserver {

// Accepts exactly 11 ASCII digits beginning with 1, e.g. 13800000000; a space, plus sign or
// country code fails.
static bool validMobile(const std::string& m)
{
    if (m.size() != 11 || m[0] != '1')
        return false;
    for (char c : m)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Rotates the credential: the current one leaves sessions and a new one is issued for the same
// user. c.user is dereferenced, so the request must be signed in.
Reply Backend::Impl::accountKeepalive(Ctx& c)
{
    // A renewed credential replaces the old one.
    std::int64_t uid = c.user->id;
    sessions.erase(c.credential);
    c.credential = newCredential(uid);
    return tOk(c, { { "userId", uid } });
}

Reply Backend::Impl::accountLogout(Ctx& c)
{
    // Ends only this request's session; other sessions of the user stay valid.
    sessions.erase(c.credential);
    c.credential.clear();
    return tOk(c, { { "respMsg", "已退出登录" } });
}

Reply Backend::Impl::accountRequire(Ctx& c)
{
    std::string mobile = text(c.b, "mobileno");
    if (!validMobile(mobile))
        return tFail(c, -4, "请输入正确的手机号");
    std::string nonce = randomHex(4);
    // Each request replaces any earlier nonce for the number; it is valid for five minutes.
    loginNonces[mobile] = { nonce, now() + 5 * kMinuteMs };
    return tOk(c, { { "nonce", nonce } });
}

Reply Backend::Impl::accountLogin(Ctx& c)
{
    std::string mobile = text(c.b, "mobileno");
    auto n = loginNonces.find(mobile);
    // Fails when no nonce was issued for the number or its expiry lies before now.
    if (n == loginNonces.end() || n->second.second < now())
        return tFail(c, -6, "登录已失效，请重新登录");
    std::string nonce = n->second.first;
    // Erased before the password is checked, so a wrong password also uses up the nonce and a new
    // accountRequire is needed.
    loginNonces.erase(n); // one try per nonce
    User* u = userByMobile(mobile);
    // The password arrives scrambled with the nonce. An unknown number, an empty result and a
    // wrong password all give the same -5 reply.
    std::string password = unscramble(text(c.b, "passwd"), nonce);
    if (!u || password.empty() || hashPassword(u->salt, password) != u->passwordHash) {
        log("login refused for " + mobile);
        return tFail(c, -5, "手机号或密码错误");
    }
    c.credential = newCredential(u->id);
    Json b = userModel(*u, u);
    return tOk(c, { { "respMsg", "登录成功" }, { "userId", u->id }, { "b", b } });
}

// Answers with jsonReply instead of tOk/tFail and always includes userIsExist. RESETPASSWD needs a
// registered number and CHANGEMOBILENO an unused one; any other reason passes for either.
Reply Backend::Impl::accountSendSms(Ctx& c)
{
    std::string mobile = text(c.b, "mobile_no");
    std::string reason = text(c.b, "reason");
    if (!validMobile(mobile))
        return jsonReply({ { "respStatus", -4 }, { "respMsg", "请输入正确的手机号" }, { "userIsExist", false } });
    User* u = userByMobile(mobile);
    if (reason == "RESETPASSWD" && !u)
        return jsonReply({ { "respStatus", -7 }, { "respMsg", "该手机号尚未注册" }, { "userIsExist", false } });
    if (reason == "CHANGEMOBILENO" && u)
        return jsonReply({ { "respStatus", -8 }, { "respMsg", "该手机号已被其他账号使用" }, { "userIsExist", true } });
    // Records the reason and time; a resend restarts the ten-minute window. The code is always
    // opt.smsCode, written to the log.
    smsSent[mobile] = { reason, now() };
    log("SMS code for " + mobile + " (" + reason + "): " + opt.smsCode);
    return jsonReply({ { "respStatus", 1 }, { "respMsg", "验证码已发送" }, { "seq", randomHex(4) }, { "userIsExist", u != nullptr } });
}

// Valid when an SMS for the number was recorded less than ten minutes ago and code equals
// expected; the stored reason is not compared. Sent at t and checked at exactly t + 10 min gives
// false, as the comparison is strict.
static bool smsValid(const std::map<std::string, std::pair<std::string, std::int64_t>>& sent, const std::string& mobile,
                     const std::string& code, const std::string& expected, std::int64_t now)
{
    auto it = sent.find(mobile);
    return it != sent.end() && it->second.second + 10 * kMinuteMs > now && code == expected;
}

Reply Backend::Impl::accountRegister(Ctx& c)
{
    std::string mobile = text(c.b, "mobileno");
    std::string code = text(c.b, "sms_code");
    std::string unionId = text(c.b, "unionId");
    auto fail = [&](int s, const std::string& m) {
        return jsonReply({ { "respStatus", s }, { "respMsg", m }, { "userId", 0 } });
    };
    if (!validMobile(mobile))
        return fail(-4, "请输入正确的手机号");
    if (!smsValid(smsSent, mobile, code, opt.smsCode, now()))
        return fail(-10, "验证码错误或已过期");
    // Here the password is scrambled with the SMS code, not a nonce.
    std::string password = unscramble(text(c.b, "passwd"), code);
    User* u = userByMobile(mobile);
    // A known number without a third-party id is a repeat registration; with one, the id is bound
    // to that account.
    if (u && unionId.empty())
        return fail(-9, "该手机号已注册");
    if (u) {
        // Binding a WeChat, QQ or Weibo account to an existing number: the app hides the
        // password row for a known number and sends none, the SMS code proving the number.
        // A password that is sent must be the account's.
        if (!password.empty() && hashPassword(u->salt, password) != u->passwordHash)
            return fail(-9, "手机号或密码错误");
        u->unionIds.insert(unionId);
    } else {
        // Length counts bytes of the unscrambled string, so 6 to 12 holds as characters only for
        // ASCII; a multi-byte character counts several.
        if (password.size() < 6 || password.size() > 12)
            return fail(-11, "请输入6-12位密码");
        User nu;
        // New ids are 20000 plus the running counter, which advances once per new account.
        nu.id = 20000 + nextId++;
        nu.mobileno = mobile;
        setPassword(nu, password);
        nu.profile = { { "nickname", "Velmora用户" }, { "name", "" }, { "gender", "" }, { "signature", "" },
                       { "user_type", "" }, { "portrait_url", pictureUrl("avatar", "new", "png", "!200") } };
        if (!unionId.empty())
            nu.unionIds.insert(unionId);
        users[nu.id] = nu;
        // u points into users; std::map keeps an element in place when other entries are added
        // later.
        u = &users[nu.id];
    }
    // Consumes the SMS record, so one code serves one successful registration.
    smsSent.erase(mobile);
    std::string cred = newCredential(u->id);
    return jsonReply({ { "respStatus", 1 }, { "respMsg", "注册成功" }, { "seq", randomHex(4) }, { "credential", cred },
                       { "userId", u->id } });
}

Reply Backend::Impl::accountResetPassword(Ctx& c)
{
    std::string mobile = text(c.b, "mobileno");
    std::string code = text(c.b, "smsCode");
    User* u = userByMobile(mobile);
    if (!u)
        return tFail(c, -7, "该手机号尚未注册");
    if (!smsValid(smsSent, mobile, code, opt.smsCode, now()))
        return tFail(c, -10, "验证码错误或已过期");
    // Same SMS-code scrambling as registration, but this request uses the keys smsCode and
    // password instead of sms_code and passwd.
    std::string password = unscramble(text(c.b, "password"), code);
    if (password.size() < 6 || password.size() > 12)
        return tFail(c, -11, "请输入6-12位密码");
    setPassword(*u, password);
    smsSent.erase(mobile);
    // A new password ends the other sessions of the account.
    for (auto it = sessions.begin(); it != sessions.end();)
        it = it->second.userId == u->id ? sessions.erase(it) : std::next(it);
    return tOk(c, { { "respMsg", "密码已重置" } });
}

Reply Backend::Impl::accountPasswordRequireCode(Ctx& c)
{
    std::string nonce = randomHex(4);
    // One nonce per user, replacing any earlier one; accountChangeMobile consumes it.
    userNonces[c.user->id] = nonce;
    return tOk(c, { { "nonce", nonce } });
}

Reply Backend::Impl::accountChangeMobile(Ctx& c)
{
    std::string mobile = text(c.b, "newMobileNumber");
    std::string nonce = text(c.b, "passwordRandomCode");
    auto n = userNonces.find(c.user->id);
    // The nonce is checked and erased before the password, so a wrong password uses it up.
    if (n == userNonces.end() || n->second != nonce)
        return tFail(c, -6, "请求已失效，请重试");
    userNonces.erase(n);
    std::string password = unscramble(text(c.b, "password"), nonce);
    if (password.empty() || hashPassword(c.user->salt, password) != c.user->passwordHash)
        return tFail(c, -5, "登录密码错误");
    // The SMS code must have been sent to the new number; the taken-number check comes only after
    // it.
    if (!smsValid(smsSent, mobile, text(c.b, "smsCode"), opt.smsCode, now()))
        return tFail(c, -10, "验证码错误或已过期");
    if (userByMobile(mobile))
        return tFail(c, -8, "该手机号已被其他账号使用");
    c.user->mobileno = mobile;
    smsSent.erase(mobile);
    return tOk(c, { { "respMsg", "手机号已更换" } });
}

Reply Backend::Impl::thirdPartyCheck(Ctx& c)
{
    std::string unionId = text(c.b, "unionId");
    if (unionId.empty() || text(c.b, "accessToken").empty())
        return jsonReply({ { "respStatus", -12 }, { "respMsg", "授权失败" } });
    User* u = userByUnion(unionId);
    if (!u)
        return jsonReply({ { "respStatus", 1 }, { "respMsg", "请绑定手机号" }, { "credential", "" }, { "userId", "" } });
    std::string cred = newCredential(u->id);
    return jsonReply({ { "respStatus", 1 }, { "respMsg", "登录成功" }, { "credential", cred }, { "userId", std::to_string(u->id) } });
}

Reply Backend::Impl::userHeadImages(Ctx& c)
{
    Json list = Json::array();
    // Built from defaultHeadImages in the users file; a missing name or gender falls back to "" or
    // 0.
    for (const auto& h : filesUsers.value("defaultHeadImages", Json::array()))
        list.push_back({ { "headImgUrl", pictureUrl("head", h.value("name", ""), "png", "!200") }, { "gender", h.value("gender", 0) } });
    return tOk(c, { { "headImgList", list } });
}

// Appends only ids not yet followed, keeping first-follow order without duplicates.
static void addFollow(User& u, int cinemaId)
{
    if (std::find(u.followCinemas.begin(), u.followCinemas.end(), cinemaId) == u.followCinemas.end())
        u.followCinemas.push_back(cinemaId);
}

Reply Backend::Impl::userSynchronize(Ctx& c)
{
    // Zero means no default. A nonzero unknown default fails the call before anything changes,
    // while unknown followed ids are skipped silently.
    int def = static_cast<int>(num(c.b, "defaultCinemaId"));
    if (def && !cinemas.count(def))
        return tFail(c, -140, "影院不存在");
    for (auto id : numList(c.b, "followCinemaIds"))
        if (cinemas.count(static_cast<int>(id)))
            addFollow(*c.user, static_cast<int>(id));
    if (def) {
        // The default is also added to the followed cinemas.
        addFollow(*c.user, def);
        c.user->defaultCinema = def;
    }
    return tOk(c);
}

Reply Backend::Impl::userFollowCinemas(Ctx& c)
{
    Json list = Json::array();
    for (int id : c.user->followCinemas)
        if (cinemas.count(id))
            list.push_back(cinemaModel(id, c.user, c.b));
    return tOk(c, { { "cinemas", list } });
}

Reply Backend::Impl::userFollowMovie(Ctx& c)
{
    int movieId = static_cast<int>(num(c.b, "movieId"));
    auto f = films.find(movieId);
    if (f == films.end())
        return tFail(c, -20, "影片不存在");
    // The count moves only when the user's state changes, so repeating a request leaves
    // followCount unchanged; the count lives in the film's Json and is shared by all users.
    bool follow = truthy(c.b, "isFollow");
    int count = f->second.value("followCount", 0);
    if (follow && !c.user->wantMovies.count(movieId)) {
        c.user->wantMovies.insert(movieId);
        ++count;
    } else if (!follow && c.user->wantMovies.count(movieId)) {
        c.user->wantMovies.erase(movieId);
        --count;
    }
    f->second["followCount"] = count;
    return tOk(c, { { "movieId", std::to_string(movieId) }, { "follow", follow } });
}

Reply Backend::Impl::homeSystemConfig(Ctx& c)
{
    return tOk(c, { { "configList", filesConfig.value("systemConfig", Json::array()) } });
}

Reply Backend::Impl::homeFirstStartUp(Ctx& c)
{
    ++counters["firstStartUp"];
    return tOk(c);
}

// ---- cinemas -------------------------------------------------------------------------------

Reply Backend::Impl::cinemaSearch(Ctx& c)
{
    std::string name = text(c.b, "cinemaName");
    std::int64_t id = num(c.b, "cinemaId");
    Json list = Json::array();
    for (const auto& [cid, cinema] : cinemas) {
        // A nonzero cinemaId selects just that cinema and ignores the name; otherwise an empty
        // name matches all, and a non-empty one must occur in the name, address or city.
        bool match = id ? cid == id
                        : name.empty() || cinema.value("cinemaName", "").find(name) != std::string::npos
                              || cinema.value("address", "").find(name) != std::string::npos
                              || cinema.value("city", "").find(name) != std::string::npos;
        if (match)
            list.push_back(cinemaModel(cid, c.user, c.b));
    }
    // Nearest first when the position is known.
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
        // Ordered by distance only when both have a nonzero one; otherwise the two compare equal
        // and stable_sort keeps the map's id order between them.
        int da = a.value("distance", 0), db = b.value("distance", 0);
        return da && db ? da < db : false;
    });
    return tOk(c, { { "cinemas", list } });
}

Reply Backend::Impl::cinemaList(Ctx& c)
{
    Json list = Json::array();
    for (auto id : numList(c.b, "cinemaIds"))
        if (cinemas.count(static_cast<int>(id)))
            list.push_back(cinemaModel(static_cast<int>(id), c.user, c.b));
    // Unknown ids are skipped; -140 comes only when none of them is known.
    if (list.empty())
        return tFail(c, -140, "影院不存在");
    return tOk(c, { { "cinemas", list } });
}

Reply Backend::Impl::cinemaDefault(Ctx& c)
{
    // Also fails when the stored default no longer names a cinema.
    if (!c.user->defaultCinema || !cinemas.count(c.user->defaultCinema))
        return tFail(c, -530, "您还没有设置默认影院");
    return tOk(c, { { "cinema", cinemaModel(c.user->defaultCinema, c.user, c.b) } });
}

Reply Backend::Impl::cinemaSetDefault(Ctx& c)
{
    int id = static_cast<int>(num(c.b, "cinemaId"));
    if (!cinemas.count(id))
        return tFail(c, -140, "影院不存在");
    c.user->defaultCinema = id;
    // Setting a default also follows that cinema.
    addFollow(*c.user, id);
    return tOk(c);
}

Reply Backend::Impl::cinemaAddFollow(Ctx& c)
{
    auto ids = numList(c.b, "cinemaIds");
    if (ids.empty())
        return tFail(c, -141, "请选择影院");
    // Every id is checked before any is added, so one unknown id changes nothing.
    for (auto id : ids)
        if (!cinemas.count(static_cast<int>(id)))
            return tFail(c, -140, "影院不存在");
    for (auto id : ids)
        addFollow(*c.user, static_cast<int>(id));
    // The request's first id becomes the default only when the user has none.
    if (!c.user->defaultCinema)
        c.user->defaultCinema = static_cast<int>(ids.front());
    return tOk(c);
}

Reply Backend::Impl::cinemaRemoveFollow(Ctx& c)
{
    auto ids = numList(c.b, "cinemaIds");
    if (ids.empty())
        return tFail(c, -141, "请选择影院");
    auto& f = c.user->followCinemas;
    for (auto id : ids) {
        f.erase(std::remove(f.begin(), f.end(), static_cast<int>(id)), f.end());
        // Removing the default hands it to the first remaining followed cinema, or 0 when none is
        // left: follows [3,5,7] with default 5, removing [5] gives [3,7] and default 3.
        if (c.user->defaultCinema == id)
            c.user->defaultCinema = f.empty() ? 0 : f.front();
    }
    return tOk(c);
}

Reply Backend::Impl::cinemaHotMovies(Ctx& c)
{
    int cid = static_cast<int>(num(c.b, "cinemaId"));
    // Cinema 0 is what the app asks for when it has no cinema: no films, no error.
    if (cid == 0)
        return tOk(c, { { "movies", Json::array() } });
    auto cinema = cinemas.find(cid);
    if (cinema == cinemas.end())
        return tFail(c, -140, "影院不存在");
    Json list = Json::array();
    for (int m : cinema->second.value("movies", std::vector<int>())) {
        auto f = films.find(m);
        // A film id listed for the cinema with no film entry is skipped.
        if (f == films.end())
            continue;
        const Json& film = f->second;
        // The release date is today0 plus the film's offset in days, e.g. offset -3 gives three
        // days before today.
        std::int64_t release = today0 + film.value("releaseOffsetDays", 0) * kDayMs;
        // rate is converted from its stored string to a number here, while movieGet returns the
        // string.
        list.push_back({ { "movieId", m }, { "movieTitle", film.value("title", "") },
                         { "rate", std::atof(film.value("rate", "0").c_str()) },
                         { "releaseDate", formatLocal(release, "yyyy-MM-dd") },
                         { "shortDescription", film.value("shortDescription", "") },
                         { "originName", film.value("originName", "") }, { "emotions", film.value("emotion", "") },
                         { "logoUrl", pictureUrl("poster", std::to_string(m), "png", "!388") },
                         { "logoUrlOfBig", pictureUrl("poster-big", std::to_string(m), "png", "!750") },
                         { "version", film.value("version", "") }, { "buyTicketStatus", film.value("buyTicketStatus", 0) },
                         { "followCount", film.value("followCount", 0) },
                         { "userIsFollow", c.user && c.user->wantMovies.count(m) ? 1 : 0 } });
    }
    return tOk(c, { { "movies", list } });
}

Reply Backend::Impl::movieGet(Ctx& c)
{
    int m = static_cast<int>(num(c.b, "movieId"));
    auto f = films.find(m);
    if (f == films.end())
        return tFail(c, -20, "影片不存在");
    const Json& film = f->second;
    std::int64_t release = today0 + film.value("releaseOffsetDays", 0) * kDayMs;
    // createdAt and updatedAt are both set sixty days before the release date.
    std::string created = formatLocal(release - 60 * kDayMs, "yyyy-MM-dd HH:mm:ss");
    return tOk(c, { { "id", m }, { "title", film.value("title", "") }, { "shortTitle", film.value("shortTitle", "") },
                    { "movieDes", film.value("movieDes", "") }, { "duration", film.value("duration", "") },
                    { "director", film.value("director", "") }, { "star", film.value("star", "") },
                    { "origin", film.value("originName", "") }, { "releaseDate", formatLocal(release, "yyyy-MM-dd") },
                    { "emotion", film.value("emotion", "") }, { "rate", film.value("rate", "") },
                    { "version", film.value("version", "") }, { "shortDescription", film.value("shortDescription", "") },
                    { "logoUrl", pictureUrl("poster", std::to_string(m), "png", "!388") },
                    { "logoBigUrl", pictureUrl("poster-big", std::to_string(m), "png", "!750") },
                    { "logoLandscapeUrl", pictureUrl("landscape", std::to_string(m), "png", "!750") },
                    { "followCount", film.value("followCount", 0) },
                    { "userIsFollow", c.user && c.user->wantMovies.count(m) ? 1 : 0 },
                    { "buyAvailable", film.value("buyTicketStatus", 0) }, { "createdAt", created }, { "updatedAt", created } });
}

} // namespace devserver
