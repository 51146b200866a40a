// The dev server's backend on its own: envelope checks, accounts, seat locks, payment, the card
// pack, content, pages, pictures and injected faults.
#include "DevServerClient.h"
#include "platform/foundation/RunLoop.h"
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QUrl>
#include <gtest/gtest.h>

using devtest::Client;
using devtest::Json;

namespace {

// The app's scrambling with bytes of 0x80 and more written sign-extended ("FFFFFF" + two digits).
std::string scrambleSignExtended(const std::string& text, const std::string& key)
{
    std::string out;
    char buf[16];
    for (size_t i = 0; i < text.size(); ++i) {
        // Each text byte meets the key's bytes in turn; the signed char keeps a result of 0x80 or
        // more negative.
        signed char b = static_cast<signed char>(text[i] ^ key[i % key.size()]);
        // Widening a negative value to int and then to unsigned gives FFFFFFxx, which %.2X prints
        // in full, while smaller results print as two digits, 0A for 10.
        std::snprintf(buf, sizeof buf, "%.2X", static_cast<unsigned>(static_cast<int>(b)));
        out += buf;
    }
    return out;
}

// A showtime of film 1 at cinema 101 still on sale, and `count` free normal seats in one row.
struct Pick {
    // Stays 0 when the cinema and film have no showtimes.
    std::int64_t showtimeId = 0;
    // Empty when no row holds enough free seats.
    std::vector<std::string> seats;
    int unit = 0; // a ticket without a card: price and service fee
};

int ticketUnit(Client& c, std::int64_t showtimeId)
{
    // A price the seat map does not give counts as 0.
    Json map = c.api("/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", showtimeId }, { "deviceWidth", 750 } });
    const Json& prices = map["showtime"]["priceList"];
    return prices.value("priceBasic", 0) + prices.value("priceService", 0);
}

Pick pickSeats(Client& c, int count, std::int64_t cinemaId = 101, std::int64_t movieId = 1, size_t dayIndex = 1)
{
    Pick p;
    Json list = c.api("/showtime/ShowtimesByCinemaIdAndMovieId", { { "movieId", movieId }, { "cinemaId", cinemaId }, { "deviceWidth", 750 } });
    const Json& days = list["showtimes"];
    if (days.empty())
        return p;
    // A dayIndex past the last day falls back to the last one; the first showtime of that day is
    // taken.
    const Json& day = days[std::min(dayIndex, days.size() - 1)];
    p.showtimeId = day["showtimes"][0]["showtimeId"].get<std::int64_t>();
    p.unit = ticketUnit(c, p.showtimeId);
    Json map = c.api("/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", p.showtimeId }, { "deviceWidth", 750 } });
    std::map<int, std::vector<std::string>> freeByRow;
    // Status 2 with seat type 0 marks a free normal seat; they are grouped by their row y.
    for (const auto& s : map["seats"])
        if (s["status"] == 2 && s["seatType"] == 0)
            freeByRow[s["y"].get<int>()].push_back(std::to_string(s["seatId"].get<int>()));
    // std::map visits rows in ascending y, so the seats come from the lowest row holding enough,
    // in the order the map lists them.
    for (auto& [row, seats] : freeByRow)
        if (static_cast<int>(seats.size()) >= count) {
            p.seats.assign(seats.begin(), seats.begin() + count);
            break;
        }
    return p;
}

std::string joined(const std::vector<std::string>& ids)
{
    std::string s;
    // Puts a comma between ids and none before the first.
    for (const auto& id : ids)
        s += (s.empty() ? "" : ",") + id;
    return s;
}

Json orderBody(const Pick& p, Json extra = Json::object())
{
    // A plain order: no card (-1), no package, no goods, and a client total of seats times the
    // unit, which the server compares with its own price, as the pricing test shows.
    Json b = { { "showtimeId", p.showtimeId }, { "seatIds", joined(p.seats) }, { "supplierId", "1" }, { "cinemaCardId", -1 },
               { "cinemaCardItemId", 0 }, { "taopiaoItemId", 0 }, { "useTaopiaoTicketCount", 0 }, { "cikaOrCardItemId", 0 },
               { "clientCalculationTotalPrice", double(p.seats.size() * p.unit) } };
    // Keys in extra replace the defaults, so a case can name a card, goods, red packets or its own
    // total.
    for (auto& [k, v] : extra.items())
        b[k] = v;
    return b;
}

int seatStatus(Client& c, std::int64_t showtimeId, const std::string& seatId)
{
    Json map = c.api("/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", showtimeId }, { "deviceWidth", 750 } });
    for (const auto& s : map["seats"])
        if (std::to_string(s["seatId"].get<int>()) == seatId)
            return s["status"];
    // -1 when the seat is not on the map.
    return -1;
}

} // namespace

TEST(DevServerEnvelope, RefusesWhatTheAppNeverSends)
{
    Client c;
    // A well-formed envelope, header h and object body b; each case below breaks one part of it.
    Json good = { { "h", devtest::header("") }, { "b", { { "cinemaId", 101 }, { "deviceWidth", 750 } } } };
    auto without = [&](const char* key) { Json e = good; e["h"].erase(key); return e.dump(); };
    struct Case { const char* what; std::string body; };
    std::vector<Case> cases = {
        { "not JSON", "{\"h\": " },
        { "an array", "[1, 2]" },
        { "no header", Json { { "b", good["b"] } }.dump() },
        { "header without c", without("c") },
        { "header without clientBrand", without("clientBrand") },
        { "header without av", without("av") },
        { "another app key", [&] { Json e = good; e["h"]["a"] = "000000000000000000000000"; return e.dump(); }() },
        { "a number where a text belongs", [&] { Json e = good; e["h"]["clientType"] = 80; return e.dump(); }() },
        { "a body that is no object", [&] { Json e = good; e["b"] = Json::array({ 1 }); return e.dump(); }() },
    };
    // Both kinds of path must refuse each broken envelope in their own way: transaction paths with
    // respStatus -1 and a message, content paths with 400 in h and no body.
    for (const auto& k : cases) {
        Json t = c.raw("/api/cinema/HotMoviesByCinemaId", k.body).json();
        EXPECT_EQ(t.value("respStatus", 0), -1) << k.what;
        EXPECT_FALSE(t.value("respMsg", "").empty()) << k.what;
        Json ct = c.raw("/content/topic", k.body).json();
        EXPECT_EQ(ct["h"].value("s", 0), 400) << k.what;
        EXPECT_FALSE(ct.contains("b")) << k.what;
    }
    // The unbroken envelope is accepted, so the refusals above come from the breakage alone.
    EXPECT_EQ(c.raw("/api/cinema/HotMoviesByCinemaId", good.dump()).json().value("respStatus", 0), 1);
}

TEST(DevServerEnvelope, UnknownPathsAnswer404WithALogLine)
{
    std::vector<std::string> lines;
    Client c;
    // A backend whose log lines go to this list, so each 404 can be matched to its log line.
    c.backend = devserver::makeTestBackend([&](const std::string& l) { lines.push_back(l); });
    // Paths are matched with case: /api/Cinema differs from /api/cinema and is unknown.
    for (const std::string path : { "/api/order/NoSuchThing", "/content/nothing", "/api/Cinema/HotMoviesByCinemaId" }) {
        lines.clear();
        devserver::Reply r = c.raw(path, Json { { "h", devtest::header("") } }.dump());
        EXPECT_EQ(r.status, 404) << path;
        bool logged = false;
        for (const auto& l : lines)
            logged = logged || (l.find("no such path") != std::string::npos && l.find(path) != std::string::npos);
        EXPECT_TRUE(logged) << path;
    }
}

TEST(DevServerEnvelope, SignedInPathsTellLoggedOutFromExpired)
{
    Client c;
    // Without a credential the transaction path answers the please-log-in message and the content
    // path 403.
    EXPECT_EQ(c.api("/order/GetOrderStatus", { { "orderId", "x" } }).value("respMsg", ""), "请先登录");
    EXPECT_EQ(c.post("/user/info/get", { { "width", 750 } })["h"].value("s", 0), 403);
    c.credential = "0123456789abcdef0123456789abcdef";
    // A credential the server never issued counts as expired: -3 with the expiry message rather
    // than the logged-out one.
    Json stale = c.api("/order/GetOrderStatus", { { "orderId", "x" } });
    EXPECT_EQ(stale.value("respStatus", 0), -3);
    EXPECT_EQ(stale.value("respMsg", ""), "登录已过期，请重新登录");
    // Public paths still answer with a stale credential.
    EXPECT_EQ(c.api("/cinema/HotMoviesByCinemaId", { { "cinemaId", 101 } }).value("respStatus", 0), 1);
}

TEST(DevServerAccount, LoginTakesTheScrambledPasswordOnce)
{
    Client c;
    struct Case { const char* what; std::string mobile, password; bool signExtended; bool reuseNonce; int status; };
    std::vector<Case> cases = {
        { "demo account", "13800138000", "123456", false, false, 1 },
        { "wrong password", "13800138000", "654321", false, false, -5 },
        { "unknown number", "13911112222", "123456", false, false, -5 },
        { "nonce used twice", "13800138000", "123456", false, true, -6 },
        { "sign-extended digits", "13800138000", "123456", true, false, 1 },
    };
    for (const auto& k : cases) {
        // Each login first asks for a nonce, which becomes the key of the password's scrambling.
        std::string nonce = c.api("/account/require", { { "mobileno", k.mobile } }).value("nonce", "");
        ASSERT_FALSE(nonce.empty());
        // The sign-extended form must be accepted like the plain one.
        std::string passwd = k.signExtended ? scrambleSignExtended(k.password, nonce) : devserver::scramble(k.password, nonce);
        Json body = { { "mobileno", k.mobile }, { "passwd", passwd }, { "deviceToken", "" }, { "getuiClientId", "" } };
        // Sending the same body twice spends the nonce, so the second answer is -6.
        if (k.reuseNonce)
            c.api("/account/login", body);
        Json reply = c.api("/account/login", body);
        // A wrong password and an unknown number both answer -5, so the reply does not say which
        // it was.
        EXPECT_EQ(reply.value("respStatus", 0), k.status) << k.what;
        if (k.status == 1) {
            // The demo account's credential has 32 characters, and its user id 10001 appears both
            // at the top and in b.
            EXPECT_EQ(reply.value("credential", "").size(), 32u) << k.what;
            EXPECT_EQ(reply.value("userId", 0), 10001) << k.what;
            EXPECT_EQ(reply["b"].value("user_id", 0), 10001) << k.what;
        }
    }
}

TEST(DevServerAccount, RegistrationResetAndSessions)
{
    Client c;
    const std::string mobile = "13612345678";
    const std::string password = "电影123"; // bytes of 0x80 and more, sent sign-extended
    // A number not registered yet, so userIsExist is false.
    Json sent = c.api("/account/sendSms", { { "mobile_no", mobile }, { "reason", "REG" }, { "unionId", "" } });
    EXPECT_EQ(sent.value("respStatus", 0), 1);
    EXPECT_FALSE(sent.value("userIsExist", true));
    // A wrong SMS code is refused with -10 and no account is made.
    Json wrong = c.api("/account/register", { { "mobileno", mobile }, { "sms_code", "000000" },
                                              { "passwd", devserver::scramble(password, "000000") }, { "unionId", "" } });
    EXPECT_EQ(wrong.value("respStatus", 0), -10);
    // 1234 is the SMS code the dev server accepts; the password, with bytes of 0x80 and more, goes
    // in sign-extended form.
    Json reg = c.api("/account/register", { { "mobileno", mobile }, { "sms_code", "1234" },
                                            { "passwd", scrambleSignExtended(password, "1234") }, { "unionId", "" } });
    ASSERT_EQ(reg.value("respStatus", 0), 1);
    EXPECT_GT(reg.value("userId", 0), 0);
    // The password registered in sign-extended form signs in through the client's login.
    EXPECT_TRUE(c.login(mobile, password));

    // Keepalive replaces the credential; the old one no longer works.
    std::string old = c.credential;
    // Keepalive returns a new credential and ends the old one, so a second keepalive with the old
    // one answers -3.
    Json renewed = c.api("/account/keepalive");
    ASSERT_EQ(renewed.value("respStatus", 0), 1);
    EXPECT_NE(renewed.value("credential", ""), old);
    EXPECT_EQ(c.api("/account/keepalive").value("respStatus", 0), -3);
    c.credential = renewed.value("credential", "");

    // A reset password ends every session; the SMS code is the key of its scrambling.
    c.api("/account/sendSms", { { "mobile_no", mobile }, { "reason", "RESETPASSWD" }, { "unionId", "" } });
    // The new password is scrambled with the SMS code as key; the reset ends the current session,
    // and only the new password signs in.
    Json reset = c.api("/account/resetPassword", { { "mobileno", mobile }, { "password", devserver::scramble("newpass1", "1234") },
                                                   { "smsCode", "1234" } });
    EXPECT_EQ(reset.value("respStatus", 0), 1);
    EXPECT_EQ(c.api("/account/keepalive").value("respStatus", 0), -3);
    EXPECT_FALSE(c.login(mobile, password));
    EXPECT_TRUE(c.login(mobile, "newpass1"));
    // Logout ends the session just as a reset does.
    EXPECT_EQ(c.api("/account/accountLogout", { { "deviceToken", "" }, { "getuiClientId", "" } }).value("respStatus", 0), 1);
    EXPECT_EQ(c.api("/account/keepalive").value("respStatus", 0), -3);

    // Resetting an unknown number, or registering a known one, is refused.
    EXPECT_EQ(c.api("/account/sendSms", { { "mobile_no", "13600000000" }, { "reason", "RESETPASSWD" }, { "unionId", "" } })
                  .value("respStatus", 0), -7);
    // Registering a known number is refused with -9.
    c.api("/account/sendSms", { { "mobile_no", mobile }, { "reason", "REG" }, { "unionId", "" } });
    EXPECT_EQ(c.api("/account/register", { { "mobileno", mobile }, { "sms_code", "1234" },
                                           { "passwd", devserver::scramble("abcdef", "1234") }, { "unionId", "" } })
                  .value("respStatus", 0), -9);
    // A known number is refused before its password is looked at; bound to a platform account
    // it signs in by the SMS code alone (the app sends no password for a known number).
    c.api("/account/sendSms", { { "mobile_no", mobile }, { "reason", "REG" }, { "unionId", "" } });
    // With an empty password and no union id the known number still gets -9 and the
    // already-registered message.
    Json known = c.api("/account/register", { { "mobileno", mobile }, { "sms_code", "1234" }, { "passwd", "" }, { "unionId", "" } });
    EXPECT_EQ(known.value("respStatus", 0), -9);
    EXPECT_EQ(known.value("respMsg", ""), "该手机号已注册");
    // With a union id the known number signs in by the SMS code alone and gets a credential; the
    // third-party check then finds that union id and answers a credential too.
    Json bound = c.api("/account/register", { { "mobileno", mobile }, { "sms_code", "1234" }, { "passwd", "" }, { "unionId", "wx-union-1" } });
    EXPECT_EQ(bound.value("respStatus", 0), 1);
    EXPECT_FALSE(bound.value("credential", "").empty());
    EXPECT_EQ(c.api("/thirdPartyLogin/checkThirdLoginData", { { "loginType", 1 }, { "authorizeStatus", 1 }, { "accessToken", "t" }, { "unionId", "wx-union-1" } })
                  .value("credential", "").empty(), false);
}

TEST(DevServerOrders, CreationRefusesWhatWouldBreakTheHall)
{
    Client c;
    ASSERT_TRUE(c.login());
    // Two free seats in one row of a normal showtime, used for the count and unknown-showtime
    // cases.
    Pick p = pickSeats(c, 2);
    ASSERT_EQ(p.seats.size(), 2u);
    // A large hall: the aisle column 9 holds no seat, and its last row is made of couple seats.
    Json list = c.api("/showtime/ShowtimesByCinemaIdAndMovieId", { { "movieId", 1 }, { "cinemaId", 101 }, { "deviceWidth", 750 } });
    std::int64_t large = 0;
    // The first showtime across all days whose hall carries that feature code is taken as the
    // large hall.
    for (const auto& day : list["showtimes"])
        for (const auto& s : day["showtimes"])
            if (s["hall"]["hallFeatureCode"] == "IMAX" && !large)
                large = s["showtimeId"];
    ASSERT_NE(large, 0);
    Json map = c.api("/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", large }, { "deviceWidth", 750 } });
    std::string coupleLeft, sold;
    // The first free couple seat (type 2) and the first sold seat (status 3) on that map; the
    // couple seat found first is treated as the left half, with the next id as its partner.
    for (const auto& s : map["seats"]) {
        if (s["seatType"] == 2 && s["status"] == 2 && coupleLeft.empty())
            coupleLeft = std::to_string(s["seatId"].get<int>());
        if (s["status"] == 3 && sold.empty())
            sold = std::to_string(s["seatId"].get<int>());
    }
    ASSERT_FALSE(coupleLeft.empty());
    ASSERT_FALSE(sold.empty());
    struct Case { const char* what; Pick pick; int status; };
    // Each case breaks one rule and expects its own status: -40 for no seat or five, -41 for an id
    // with no seat, -42 for a sold seat, -43 for half a couple seat, -50 for an unknown showtime.
    std::vector<Case> cases = {
        { "no seat", { p.showtimeId, {} }, -40 },
        { "five seats", { p.showtimeId, { "301", "302", "303", "304", "305" } }, -40 },
        { "an aisle", { large, { "110" } }, -41 },
        { "a sold seat", { large, { sold } }, -42 },
        { "half a couple seat", { large, { coupleLeft } }, -43 },
        { "an unknown showtime", { 1, p.seats }, -50 },
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.api("/order/CreateOrder", orderBody(k.pick)).value("respStatus", 0), k.status) << k.what;
    // A goods entry the server cannot take is refused with -600.
    Json goodsBad = c.api("/order/CreateOrder", orderBody(p, { { "goodsIdAndCountList", { "10101-99" } } }));
    EXPECT_EQ(goodsBad.value("respStatus", 0), -600);
    // Both halves of a couple seat go together.
    int partner = std::stoi(coupleLeft) + 1;
    // With its partner the couple seat is accepted, so the -43 above came from the lone half.
    Pick couple { large, { coupleLeft, std::to_string(partner) }, ticketUnit(c, large) };
    EXPECT_EQ(c.api("/order/CreateOrder", orderBody(couple)).value("respStatus", 0), 1);
}

TEST(DevServerOrders, SeatLocksHoldForFifteenMinutesUnlessCancelled)
{
    Client demo, other;
    // Both clients share one backend, so seats held by one account are seen by the other.
    other.backend = demo.backend;
    ASSERT_TRUE(demo.login());
    ASSERT_TRUE(other.login("13900000002", "movie2016"));
    Pick p = pickSeats(demo, 2);
    ASSERT_EQ(p.seats.size(), 2u);

    // A new order stands at 10, unpaid, and its seats show status 3 to others; the other account
    // ordering them gets -42.
    Json created = demo.api("/order/CreateOrder", orderBody(p));
    ASSERT_EQ(created.value("respStatus", 0), 1);
    std::string orderId = created.value("orderId", "");
    EXPECT_EQ(created.value("orderStatus", 0), 10);
    EXPECT_EQ(seatStatus(other, p.showtimeId, p.seats[0]), 3);
    EXPECT_EQ(other.api("/order/CreateOrder", orderBody(p)).value("respStatus", 0), -42);
    // The same account cannot start a second order while one is unpaid: -37.
    EXPECT_EQ(demo.api("/order/CreateOrder", orderBody(pickSeats(demo, 1))).value("respStatus", 0), -37);
    Json seatPage = demo.api("/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", p.showtimeId }, { "deviceWidth", 750 } });
    // The seat map tells its caller the unpaid order it holds on this showtime.
    EXPECT_EQ(seatPage.value("orderId", ""), orderId);

    Json cancelled = demo.api("/order/CancelOrder", { { "orderId", orderId } });
    // Cancelling answers the freed seat ids in the order sent and frees the seats; asking to pay a
    // cancelled order gives -38.
    EXPECT_EQ(cancelled.value("seatNumbers", ""), joined(p.seats));
    EXPECT_EQ(seatStatus(other, p.showtimeId, p.seats[0]), 2);
    EXPECT_EQ(demo.api("/pay/OnlineTicketPayTypeList", { { "orderId", orderId } }).value("respStatus", 0), -38);

    // Unpaid for fifteen minutes: the order fails and the seats are free again.
    std::string second = other.api("/order/CreateOrder", orderBody(p)).value("orderId", "");
    ASSERT_FALSE(second.empty());
    // Fourteen virtual minutes leave the order at 10; 61 s more pass the 15-minute hold, so it
    // ends at 100 with its seats free and can no longer be marked paid.
    RunLoop::main().advance(14 * 60);
    EXPECT_EQ(other.api("/order/GetOrderStatus", { { "orderId", second } }).value("orderStatus", 0), 10);
    RunLoop::main().advance(61);
    EXPECT_EQ(other.api("/order/GetOrderStatus", { { "orderId", second } }).value("orderStatus", 0), 100);
    EXPECT_EQ(seatStatus(demo, p.showtimeId, p.seats[1]), 2);
    EXPECT_FALSE(other.backend->markPaid(second));
}

TEST(DevServerOrders, TheServerDecidesPaymentAndTheCardPackShowsIt)
{
    Client c;
    ASSERT_TRUE(c.login());
    Pick p = pickSeats(c, 2);
    std::int64_t rp = 0;
    // The red packet marked common is taken for this order.
    Json packets = c.api("/activity/getValidCombineRedPacket", { { "showtimeId", p.showtimeId }, { "cinemaId", "101" },
                                                                 { "cardItemId", 0 }, { "ticketCount", 2 } });
    for (const auto& r : packets["redPacketList"])
        if (r["common"] == 1)
            rp = r["combineRedPackIdList"][0];
    ASSERT_NE(rp, 0);
    // The client total must equal the server's: two tickets plus 4800 + 200 of goods, less 1000
    // for the red packet.
    const int total = 2 * p.unit + 4800 + 200 - 1000; // two tickets, the set menu, the 10 yuan red packet
    Json created = c.api("/order/CreateOrder", orderBody(p, { { "goodsIdAndCountList", { "10103-1" } }, { "redPacketIds", { rp } },
                                                              { "clientCalculationTotalPrice", double(total) } }));
    ASSERT_EQ(created.value("respStatus", 0), 1);
    std::string orderId = created.value("orderId", "");
    Json info = c.api("/order/GetOrderInfo", { { "orderId", orderId }, { "deviceWith", 375 } });
    int tickets = info["onlineTickets"]["totalPrice"];
    int goods = info["goodsOrderList"][0]["totalPrice"];
    // The server builds totalPrice from its own parts, tickets plus goods less the red packet, and
    // discountPrice is the gap to the undiscounted total.
    EXPECT_EQ(info.value("totalPrice", 0), tickets + goods - 1000); // the 10 yuan red packet
    EXPECT_EQ(info.value("discountPrice", 0), info.value("notDiscountTotalPrice", 0) - info.value("totalPrice", 0));

    Json types = c.api("/pay/OnlineTicketPayTypeList", { { "orderId", orderId } });
    // Three pay types, and payment is needed.
    ASSERT_EQ(types["list"].size(), 3u);
    EXPECT_EQ(types.value("notNeedPay", 1), 0);
    std::string payOrderId;
    for (const auto& t : types["list"]) {
        // Each pay type answers its own formXml: JSON with the listed keys and a numeric timestamp
        // for WX_APP, a 16-member JSON for a second code, and for the rest a text whose
        // out_trade_no is the payOrderId. The last payOrderId is kept for the report below.
        Json data = c.api("/pay/GetThirdPartyPayData", { { "orderId", orderId }, { "payTypeId", std::to_string(t["payTypeId"].get<int>()) } });
        ASSERT_EQ(data.value("respStatus", 0), 1) << t;
        std::string form = data.value("formXml", "");
        if (t["payTypeCode"] == "WX_APP") {
            Json wx = Json::parse(form);
            for (const char* key : { "appid", "partnerid", "prepayid", "package", "noncestr", "timestamp", "sign" })
                EXPECT_TRUE(wx.contains(key)) << key;
            EXPECT_TRUE(wx["timestamp"].is_number());
        } else if (t["payTypeCode"] == "SXAPPLEPAY") {
            EXPECT_EQ(Json::parse(form).size(), 16u);
        } else {
            EXPECT_NE(form.find("out_trade_no=\"" + data.value("payOrderId", "") + "\""), std::string::npos);
        }
        payOrderId = data.value("payOrderId", "");
    }
    // Until the wallet reports, the order stays at 10 and the app may report again.
    Json early = c.api("/pay/PayReturnNotification", { { "requestTime", "3" }, { "payOrderId", payOrderId } });
    // The app's report comes before the wallet's: -119 with canContinue 1 lets it report again,
    // and payStatus stays 0.
    EXPECT_EQ(early.value("respStatus", 0), -119);
    EXPECT_EQ(early.value("canContinue", 0), 1);
    EXPECT_EQ(c.api("/order/GetOrderStatus", { { "orderId", orderId } }).value("payStatus", 1), 0);

    // /dev/pay stands in for the wallet's report: the order moves to 30 and paid, and asking for
    // pay data again gives -37.
    devserver::Reply paid = c.raw("/dev/pay", Json { { "orderId", orderId } }.dump());
    EXPECT_EQ(paid.status, 200);
    Json status = c.api("/order/GetOrderStatus", { { "orderId", orderId } });
    EXPECT_EQ(status.value("orderStatus", 0), 30);
    EXPECT_EQ(status.value("payStatus", 0), 1);
    EXPECT_EQ(c.api("/pay/GetThirdPartyPayData", { { "orderId", orderId }, { "payTypeId", "2" } }).value("respStatus", 0), -37);
    info = c.api("/order/GetOrderInfo", { { "orderId", orderId }, { "deviceWith", 375 } });
    // A paid order's ticket key holds a | and begins with the pick-up-code label, compared over
    // its first 10 UTF-8 bytes.
    std::string key = info["onlineTickets"].value("ticketKey", "");
    EXPECT_NE(key.find('|'), std::string::npos);
    EXPECT_EQ(key.substr(0, 10), "取票码:");
    // The order's awards are granted once it is paid.
    Json awards = c.api("/order/getOrderActivityGoods", { { "orderId", orderId } });
    EXPECT_EQ(awards.value("grantSuccess", 0), 1);

    bool listed = false;
    // Walks the card pack through nextSeq, ten pages at most, until the order shows as an item of
    // dataType 1.
    Json page = c.api("/cardPack/getCardPackList", { { "orderType", 1 }, { "nextSeq", "" }, { "includeGift", true }, { "includeGoods", true } });
    for (int guard = 0; guard < 10 && !listed; ++guard) {
        for (const auto& item : page["commonList"])
            listed = listed || (item["dataType"] == 1 && item["orderInfo"]["orderId"] == orderId);
        if (page.value("nextSeq", "").empty())
            break;
        page = c.api("/cardPack/getCardPackList", { { "orderType", 1 }, { "nextSeq", page["nextSeq"] }, { "includeGift", true }, { "includeGoods", true } });
    }
    EXPECT_TRUE(listed);
    // The red packet is spent.
    Json again = c.api("/activity/getValidCombineRedPacket", { { "showtimeId", p.showtimeId }, { "cinemaId", "101" },
                                                               { "cardItemId", 0 }, { "ticketCount", 2 } });
    // The spent red packet is no longer offered for this showtime.
    for (const auto& r : again["redPacketList"])
        for (const auto& id : r["combineRedPackIdList"])
            EXPECT_NE(id.get<std::int64_t>(), rp);
}

TEST(DevServerOrders, PricesOrdersByTheCardsAndRedPacketsTheUserHolds)
{
    Client c, signedOut;
    // signedOut shares the backend but has no credential, to see prices with no cards held.
    signedOut.backend = c.backend;
    ASSERT_TRUE(c.login());
    Pick p = pickSeats(c, 3);
    ASSERT_EQ(p.seats.size(), 3u);
    // Reads the price list of the picked showtime as the given client sees it.
    auto seatMap = [&](Client& who) {
        return who.api("/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", p.showtimeId }, { "deviceWidth", 750 } })["showtime"]["priceList"];
    };
    // Only the member and count cards held valid are priced: not the package, not the expired card.
    Json prices = seatMap(c);
    // The service fee is added to each ticket whatever its price.
    const int fee = prices["priceService"];
    std::map<std::string, Json> entries;
    // The two valid cards held appear by name, the count card with cardType 1; the package and the
    // expired card are left out.
    for (const auto& e : prices["memberPriceList"])
        entries[e["cinemaCardName"]] = e;
    ASSERT_EQ(entries.size(), 2u) << prices.dump();
    ASSERT_TRUE(entries.count("金卡") && entries.count("十次卡"));
    EXPECT_EQ(entries["十次卡"]["cardType"], 1);
    // Without a login no member prices are listed.
    EXPECT_TRUE(seatMap(signedOut)["memberPriceList"].empty());
    const std::int64_t memberEntry = entries["金卡"]["id"], countEntry = entries["十次卡"]["id"];
    const int member = entries["金卡"]["memberPrice"], count = entries["十次卡"]["memberPrice"];

    std::int64_t package = 0, countItem = 0;
    Json usable = c.api("/cinemaCard/getOrderCanUseCinemaCardList", { { "showtimeId", p.showtimeId }, { "ticketCount", 3 } });
    // An item of cardType 2 is kept as the package, any other as the count-card item.
    for (const auto& item : usable["cinemaCardItemList"])
        (item["cardType"] == 2 ? package : countItem) = item["id"];
    ASSERT_NE(package, 0) << "the demo account holds a package card";
    ASSERT_NE(countItem, 0);
    std::map<int, std::vector<std::int64_t>> packets; // worth -> ids
    // Red packets for three tickets and one popcorn, grouped by worth; ones worth 500, 1000 and
    // 300 must all be offered.
    Json rp = c.api("/activity/getValidCombineRedPacket", { { "showtimeId", p.showtimeId }, { "cinemaId", "101" }, { "cardItemId", 0 },
                                                           { "goodsIdAndCountList", { "10101-1" } }, { "ticketCount", 3 } });
    for (const auto& kind : rp["redPacketList"])
        for (const auto& id : kind["combineRedPackIdList"])
            packets[kind["worth"]].push_back(id);
    ASSERT_TRUE(packets.count(500) && packets.count(1000) && packets.count(300)) << rp.dump();
    // With the member card goods cost 90 %: 3200 * 90 / 100 = 2880.
    const int popcorn = 3200, memberPopcorn = 3200 * 90 / 100, cola = 1200;

    struct Case {
        const char* what;
        size_t seats;
        Json extra;
        int total;
    };
    // Expected totals: package tickets cost nothing, leaving p.unit when 2 of 3 are covered;
    // ticket red packets are cut to the ticket's price, never below 0, while the 300 one comes off
    // the cola; red packets covering everything leave one fen.
    const Case cases[] = {
        { "no card", 3, Json::object(), 3 * p.unit },
        { "member price, goods at the card's price", 3, { { "cikaOrCardItemId", memberEntry }, { "goodsIdAndCountList", { "10101-1" } } },
          3 * (member + fee) + memberPopcorn },
        { "count card, goods at their own price", 3, { { "cikaOrCardItemId", countEntry }, { "goodsIdAndCountList", { "10101-1" } } },
          3 * (count + fee) + popcorn },
        { "package covering 2 of 3", 3, { { "taopiaoItemId", package }, { "useTaopiaoTicketCount", 2 } }, p.unit },
        { "package and member price", 3, { { "cikaOrCardItemId", memberEntry }, { "taopiaoItemId", package }, { "useTaopiaoTicketCount", 1 } },
          2 * (member + fee) },
        { "ticket red packets capped at the tickets, goods paid less theirs", 1,
          { { "cikaOrCardItemId", countEntry }, { "goodsIdAndCountList", { "10102-1" } },
            { "redPacketIds", { packets[1000][0], packets[500][0], packets[300][0] } } },
          std::max(0, count + fee - 1500) + cola - 300 },
        { "red packets covering the whole order", 1,
          { { "cikaOrCardItemId", countEntry }, { "redPacketIds", { packets[1000][0], packets[500][0] } } }, 1 },
    };
    for (const auto& k : cases) {
        // A copy keeping only the first k.seats seats, so the one-seat cases use the first seat.
        Pick part = p;
        part.seats.resize(k.seats);
        Json body = orderBody(part, k.extra);
        // A total 100 fen off is refused with -46 before the exact total is accepted, so the
        // server holds to its own price.
        body["clientCalculationTotalPrice"] = double(k.total + 100);
        Json refused = c.api("/order/CreateOrder", body);
        EXPECT_EQ(refused.value("respStatus", 0), -46) << k.what << " " << refused.dump();
        body["clientCalculationTotalPrice"] = double(k.total);
        Json created = c.api("/order/CreateOrder", body);
        ASSERT_EQ(created.value("respStatus", 0), 1) << k.what << " " << created.dump();
        Json info = c.api("/order/GetOrderInfo", { { "orderId", created["orderId"] }, { "deviceWith", 375 } });
        EXPECT_EQ(info.value("totalPrice", -1), k.total) << k.what;
        // Cancelled at once, as an unpaid order would make the next case's order -37.
        c.api("/order/CancelOrder", { { "orderId", created["orderId"] } });
    }

    struct Refusal {
        const char* what;
        Json extra;
    };
    // Each refusal answers -44: a price entry of a card not held, a package for more tickets than
    // ordered, a count card named as the package.
    const Refusal refusals[] = {
        { "a price entry of a card not held", { { "cikaOrCardItemId", 99990 } } },
        { "the package for more tickets than the order has", { { "taopiaoItemId", package }, { "useTaopiaoTicketCount", 4 } } },
        { "a count card as a package", { { "taopiaoItemId", countItem }, { "useTaopiaoTicketCount", 1 } } },
    };
    for (const auto& r : refusals)
        EXPECT_EQ(c.api("/order/CreateOrder", orderBody(p, r.extra)).value("respStatus", 0), -44) << r.what;
}

TEST(DevServerOrders, NextOrderScriptsTheSeatLock)
{
    Client c;
    ASSERT_TRUE(c.login());
    struct Case {
        Json lock;
        int outcome;
    };
    // The lock "ok" ends at 10, while 20 and 40 end at themselves.
    for (const Case& k : { Case { "ok", 10 }, Case { 20, 20 }, Case { 40, 40 } }) {
        // Scripts only the next order: its status reads 0 on the first two polls, seats held, then
        // turns to the given outcome and stays there.
        devserver::Reply scripted = c.raw("/dev/nextOrder", Json { { "lockAfterPolls", 2 }, { "lock", k.lock } }.dump());
        ASSERT_EQ(scripted.status, 200);
        Pick p = pickSeats(c, 1);
        Json created = c.api("/order/CreateOrder", orderBody(p));
        ASSERT_EQ(created.value("respStatus", 0), 1) << created.dump();
        const Json id = { { "orderId", created["orderId"] } };
        EXPECT_EQ(seatStatus(c, p.showtimeId, p.seats[0]), 3) << "seats held while locking";
        EXPECT_EQ(c.api("/order/GetOrderStatus", id).value("orderStatus", -1), 0);
        EXPECT_EQ(c.api("/order/GetOrderStatus", id).value("orderStatus", -1), 0);
        EXPECT_EQ(c.api("/order/GetOrderStatus", id).value("orderStatus", -1), k.outcome) << k.lock;
        EXPECT_EQ(c.api("/order/GetOrderStatus", id).value("orderStatus", -1), k.outcome) << k.lock;
        // Only a successful lock keeps the seats held; a failed one frees them.
        EXPECT_EQ(seatStatus(c, p.showtimeId, p.seats[0]), k.outcome == 10 ? 3 : 2) << k.lock;
        // Cancelled so the next round's order is not refused for an unpaid one.
        c.api("/order/CancelOrder", id);
    }
    // Unscripted orders lock at once; a lock the app does not know is refused.
    Pick p = pickSeats(c, 1);
    Json created = c.api("/order/CreateOrder", orderBody(p));
    // With no script the first poll already shows 10.
    EXPECT_EQ(c.api("/order/GetOrderStatus", { { "orderId", created["orderId"] } }).value("orderStatus", -1), 10);
    // 30 is not an outcome the script accepts, so 400.
    EXPECT_EQ(c.raw("/dev/nextOrder", Json { { "lock", 30 } }.dump()).status, 400);
}

TEST(DevServerCardPack, StaffCodesRedeemCouponsAndGoods)
{
    Client c;
    ASSERT_TRUE(c.login());
    std::vector<Json> items;
    Json page = c.api("/cardPack/getCardPackList", { { "orderType", 1 }, { "nextSeq", "" }, { "includeGift", true }, { "includeGoods", true } });
    // Gathers every page of the valid list until nextSeq is empty.
    while (true) {
        for (const auto& i : page["commonList"])
            items.push_back(i);
        if (page.value("nextSeq", "").empty())
            break;
        page = c.api("/cardPack/getCardPackList", { { "orderType", 1 }, { "nextSeq", page["nextSeq"] }, { "includeGift", true }, { "includeGoods", true } });
    }
    Json coupon, goods;
    // Takes the first coupon (dataType 2) and the first goods item (dataType 4).
    for (const auto& i : items) {
        if (i["dataType"] == 2 && coupon.is_null())
            coupon = i["couponInfo"];
        if (i["dataType"] == 4 && goods.is_null())
            goods = i["goodsInfo"];
    }
    ASSERT_FALSE(coupon.is_null());
    ASSERT_FALSE(goods.is_null());
    EXPECT_EQ(coupon.value("exchangeType", 0), 1);
    Json use = { { "couponId", coupon["couponId"] }, { "couponType", 2 }, { "userCode", "9999" } };
    // A wrong staff code is -35; 1234 redeems the coupon, a second redemption is -33, and the
    // coupon then reads as used.
    EXPECT_EQ(c.api("/cardPack/useCoupon", use).value("respStatus", 0), -35);
    use["userCode"] = "1234"; // the staff code of cinema 101
    EXPECT_EQ(c.api("/cardPack/useCoupon", use).value("respStatus", 0), 1);
    EXPECT_EQ(c.api("/cardPack/useCoupon", use).value("respStatus", 0), -33);
    EXPECT_EQ(c.api("/cardPack/getCouponInfo", { { "couponId", coupon["couponId"] }, { "couponType", 2 } })["couponInfo"]
                  .value("couponStatus", 0), 1);

    Json exchange = { { "subGoodsOrderId", goods["goodsOrderId"] }, { "userCode", "" } };
    // An exchange without a code is -35; with the code it succeeds and the goods read as used.
    EXPECT_EQ(c.api("/cardPack/exchangeGoods", exchange).value("respStatus", 0), -35);
    exchange["userCode"] = "1234";
    EXPECT_EQ(c.api("/cardPack/exchangeGoods", exchange).value("respStatus", 0), 1);
    EXPECT_EQ(c.api("/cardPack/getGoodsOrderInfo", { { "subGoodsOrderId", goods["goodsOrderId"] } })["goodsOrder"]
                  .value("useStatus", 0), 1);

    // The past list holds the seeded orders in every refund state and the two refunds under way.
    std::set<int> refundStates;
    Json past = c.api("/cardPack/getCardPackList", { { "orderType", 2 }, { "nextSeq", "" }, { "includeGift", true }, { "includeGoods", true } });
    // The past list (orderType 2) carries the two refunds under way in refundOrders, apart from
    // commonList.
    EXPECT_EQ(past["refundOrders"].size(), 2u);
    for (int guard = 0; guard < 10; ++guard) {
        for (const auto& i : past["commonList"])
            if (i["dataType"] == 1)
                refundStates.insert(i["orderInfo"]["refundStatus"].get<int>());
        if (past.value("nextSeq", "").empty())
            break;
        past = c.api("/cardPack/getCardPackList", { { "orderType", 2 }, { "nextSeq", past["nextSeq"] }, { "includeGift", true }, { "includeGoods", true } });
    }
    // The refund states seen over all pages; 4 is not among them.
    EXPECT_EQ(refundStates, (std::set<int> { 0, 1, 2, 3, 5 }));
}

TEST(DevServerCardPack, DevUnpaidMakesOneUnpaidOrderThatEndsOnTime)
{
    Client c;
    ASSERT_TRUE(c.login());
    // Reads the account's unpaid order from the valid card pack; null when there is none.
    auto notPaid = [&] {
        Json valid = c.api("/cardPack/getCardPackList", { { "orderType", 1 }, { "nextSeq", "" }, { "includeGift", true } });
        return valid.value("notPayOrder", Json());
    };
    // Makes an unpaid order ending in 30 s.
    Json first = c.raw("/dev/unpaid", Json { { "seconds", 30 } }.dump()).json();
    ASSERT_TRUE(first.value("ok", false)) << first;
    // A second one takes the place of the first: the account keeps one unpaid order.
    Json second = c.raw("/dev/unpaid", "{}").json();
    ASSERT_TRUE(second.value("ok", false)) << second;
    // The second order takes the place of the first, which ends at 100.
    EXPECT_NE(second["orderId"], first["orderId"]);
    EXPECT_EQ(notPaid().value("orderId", ""), second["orderId"]);
    // Without seconds the order lasts 900 s: its payEndTime lies 900 000 ms after the virtual now.
    EXPECT_EQ(notPaid().value("payEndTime", std::int64_t(0)) - RunLoop::main().wallClockMillis(), 900 * 1000);
    EXPECT_EQ(c.api("/order/GetOrderStatus", { { "orderId", first["orderId"] } }).value("orderStatus", 0), 100);

    // A 5-second unpaid order holding two seats.
    std::string short_ = c.raw("/dev/unpaid", Json { { "seconds", 5 } }.dump()).json().value("orderId", "");
    Json info = c.api("/order/GetOrderInfo", { { "orderId", short_ }, { "deviceWith", 375 } });
    EXPECT_EQ(info.value("orderStatus", 0), 10);
    EXPECT_EQ(info["onlineTickets"]["seateNames"].size(), 2u);
    // Moving only the wall clock 6 s on is enough: read after that, the order is past its end and
    // shows as ended.
    RunLoop::main().setWallClockMillis(RunLoop::main().wallClockMillis() + 6000);
    EXPECT_TRUE(notPaid().is_null());
    EXPECT_EQ(c.api("/order/GetOrderStatus", { { "orderId", short_ } }).value("orderStatus", 0), 100);
}

TEST(DevServerMembership, ABoughtCardChangesThePrices)
{
    Client c;
    // This account holds no card at cinema 102, so the first display price carries cinemaCardId
    // -1.
    ASSERT_TRUE(c.login("13900000002", "movie2016"));
    auto firstPrice = [&] {
        Json list = c.api("/showtime/ShowtimesByCinemaIdAndMovieId", { { "movieId", 1 }, { "cinemaId", 102 }, { "deviceWidth", 750 } });
        return list["showtimes"][0]["showtimes"][0]["displayPriceList"][0];
    };
    EXPECT_EQ(firstPrice().value("cinemaCardId", 0), -1);
    // Card item 10211 of cinema 102 is bought and marked paid directly on the backend; the order
    // ends at 30 and the first display price then uses card 1021.
    Json created = c.api("/order/createCinemaCardOrder", { { "cinemaId", 102 }, { "cinemaCardItemId", 10211 }, { "supplierId", 1 } });
    ASSERT_EQ(created.value("respStatus", 0), 1);
    std::string orderId = created.value("orderId", "");
    EXPECT_TRUE(c.backend->markPaid(orderId));
    EXPECT_EQ(c.api("/order/GetOrderStatus", { { "orderId", orderId } }).value("orderStatus", 0), 30);
    EXPECT_EQ(firstPrice().value("cinemaCardId", 0), 1021);
    Json cards = c.api("/cinemaCard/getCinemaCardCollectionByCinemaId", { { "cinemaId", 102 } });
    // The bought card stays valid past the server's current time.
    EXPECT_GT(cards["cinemaCardList"][0].value("cardValidEndTime", std::int64_t(0)), cards.value("currSysTime", std::int64_t(0)));
}

// Member-card orders are priced as ticket orders are: red packets covering the whole card item
// leave one fen to pay, as the app's confirmation shows; without red packets the item's price.
TEST(DevServerMembership, CardOrdersCostOneFenWhenRedPacketsCoverThem)
{
    Client c;
    ASSERT_TRUE(c.login());
    const std::int64_t monthCard = 10112; // 金卡 of cinema 101, 19 yuan
    // Red packets for a card order: no showtime, no goods, no tickets, only the card item.
    Json rp = c.api("/activity/getValidCombineRedPacket", { { "showtimeId", 0 }, { "cinemaId", "101" }, { "cardItemId", monthCard },
                                                           { "goodsIdAndCountList", Json::array() }, { "ticketCount", 0 } });
    std::int64_t opening = 0;
    // The 2000 red packet is worth more than the card's 1900.
    for (const auto& kind : rp["redPacketList"])
        if (kind.value("worth", 0) == 2000)
            opening = kind["combineRedPackIdList"][0];
    ASSERT_NE(opening, 0) << rp.dump();
    struct Case {
        const char* what;
        Json redPackets;
        int total;
        int notNeedPay;
    } cases[] = {
        { "no red packet", Json::array(), 1900, 0 },
        { "a red packet worth more than the card", Json::array({ opening }), 1, 0 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Json body = { { "cinemaId", 101 }, { "cinemaCardItemId", monthCard }, { "supplierId", 1 } };
        if (!k.redPackets.empty())
            body["redPacketIds"] = k.redPackets;
        Json created = c.api("/order/createCinemaCardOrder", body);
        ASSERT_EQ(created.value("respStatus", 0), 1) << created.dump();
        const std::string id = created.value("orderId", "");
        // Read straight from the backend, the total is 1900 without a red packet and 1 with one;
        // notNeedPay stays 0 because one fen is still paid.
        EXPECT_EQ(c.backend->orderInfo(id).value("totalPrice", -1), k.total);
        Json types = c.api("/pay/OnlineTicketPayTypeList", { { "orderId", id } });
        EXPECT_EQ(types.value("notNeedPay", -1), k.notNeedPay) << types.dump();
    }
}

TEST(DevServerFaults, InjectedFaultsBecomeTheTransportsFaults)
{
    Client c;
    // A request as the app's transport sends it; its 30 s timeout is what the timeout fault
    // reports back.
    HttpRequest request;
    request.url = "http://127.0.0.1:10080/api/cinema/HotMoviesByCinemaId";
    request.contentType = "application/json";
    request.json = { { "h", devtest::header("") }, { "b", { { "cinemaId", 101 } } } };
    request.timeout = 30;
    // Sends one request through the backend and turns its answer into the transport's fake reply,
    // with no network.
    auto once = [&] { return devserver::toFakeReply(c.backend->handle(devserver::toBackendRequest(request)), request); };

    // A fault given a count serves that many requests; after them the normal answer returns.
    c.backend->injectFault("/api/cinema/HotMoviesByCinemaId", devserver::Fault::ServerError, 2);
    EXPECT_EQ(once().status, 500);
    EXPECT_EQ(once().status, 500);
    EXPECT_EQ(once().status, 200); // used up
    c.backend->injectFault("/api/cinema/HotMoviesByCinemaId", devserver::Fault::Drop);
    EXPECT_TRUE(once().drop);
    // A timeout answers -1001 after the request's own 30 s.
    c.backend->injectFault("/api/cinema/HotMoviesByCinemaId", devserver::Fault::Timeout);
    FakeReply timedOut = once();
    EXPECT_EQ(timedOut.errorCode, -1001);
    EXPECT_EQ(timedOut.delay, 30);
    // A malformed answer is not JSON at all.
    c.backend->injectFault("/api/cinema/HotMoviesByCinemaId", devserver::Fault::Malformed);
    EXPECT_TRUE(Json::parse(once().body, nullptr, false).is_discarded());
    // A slow answer is the normal one, 4.5 s late.
    c.backend->injectFault("/api/cinema/HotMoviesByCinemaId", devserver::Fault::Slow, 1, 4.5);
    FakeReply slow = once();
    EXPECT_EQ(slow.delay, 4.5);
    EXPECT_EQ(Json::parse(slow.body).value("respStatus", 0), 1);
    // Carried out, its answer lost on the way: a gateway's 502, late.
    c.backend->injectFault("/api/cinema/HotMoviesByCinemaId", devserver::Fault::Lost, 1, 2);
    // The call is carried out but its answer lost: 502 after 2 s.
    FakeReply lost = once();
    EXPECT_EQ(lost.status, 502);
    EXPECT_EQ(lost.delay, 2);
    // The same faults can be asked for over the dev call.
    c.raw("/dev/fault", Json { { "path", "/content/topic" }, { "kind", "500" } }.dump());
    // Kind "500" set through /dev/fault makes the next call to that content path answer 500.
    EXPECT_EQ(c.raw("/content/topic", Json { { "h", devtest::header("") }, { "b", { { "id", "0" } } } }.dump()).status, 500);
}

TEST(DevServerWeb, ActivityPagesCheckTheirSign)
{
    Client c;
    ASSERT_TRUE(c.login());
    std::string page = "http://127.0.0.1:10080/web/activity/10101.html";
    std::string reqTime = "1700000000000";
    // The sign the server checks: upper-case MD5 of cinema id, credential, request time and page
    // address, in that order.
    std::string sign = devserver::md5Upper("101" + c.credential + reqTime + page);
    auto open = [&](const std::string& s) {
        // The page address goes percent-escaped in the query; the call is a GET with no body.
        return c.raw("/act/api/appInvoke?loginToken=" + c.credential + "&sign=" + s + "&activityUrl="
                         + QUrl::toPercentEncoding(QString::fromStdString(page)).toStdString() + "&cinemaId=101&reqTime=" + reqTime,
                     "", "GET");
    };
    devserver::Reply good = open(sign);
    EXPECT_EQ(good.status, 200);
    EXPECT_NE(good.body.find("新人领5元观影红包"), std::string::npos);
    EXPECT_NE(good.body.find("zentiqjump://activitycenterview"), std::string::npos);
    EXPECT_NE(good.body.find("jsbridge://weixinShare?"), std::string::npos);
    EXPECT_NE(good.body.find("影迷小张"), std::string::npos);
    // A made-up sign of 32 characters and the right sign shifted by one place are both refused
    // with 403.
    EXPECT_EQ(open(std::string(32, '0')).status, 403);
    EXPECT_EQ(open(sign.substr(1) + "0").status, 403);
}

TEST(DevServerWeb, PicturesAnswerAnySizeSuffix)
{
    Client c;
    // Any size suffix after !, or none, still gives a PNG.
    for (const std::string path : { "/img/poster/1.png!388", "/img/poster/1.png!750", "/img/poster/1.png", "/img/seat/love-sale.png!s100" }) {
        devserver::Reply r = c.raw(path, "", "GET");
        ASSERT_EQ(r.status, 200) << path;
        EXPECT_EQ(r.contentType, "image/png") << path;
        EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(r.body)).isNull()) << path;
    }
    // The GIF answers with more than one frame and a readable first frame.
    devserver::Reply gif = c.raw("/img/article/503-2.gif!388", "", "GET");
    ASSERT_EQ(gif.contentType, "image/gif");
    QByteArray bytes = QByteArray::fromStdString(gif.body);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    EXPECT_GT(reader.imageCount(), 1);
    EXPECT_FALSE(reader.read().isNull());
    // An unknown folder answers 404.
    EXPECT_EQ(c.raw("/img/nothing/1.png!388", "", "GET").status, 404);
}

TEST(DevServerContent, UploadGrantsFeedArticlePublishing)
{
    Client c;
    ASSERT_TRUE(c.login());
    // A grant for type video is refused with 400.
    EXPECT_EQ(c.post("/content/upload/require", { { "count", "1" }, { "format", "png" }, { "type", "video" } })["h"].value("s", 0), 400);
    Json grant = c.post("/content/upload/require", { { "count", "1" }, { "format", "png" }, { "type", "article" } });
    ASSERT_EQ(grant["h"].value("s", 0), 200);
    // The grant's first item: form_data holds two key/value pairs, the second being the signature,
    // and path is where the stored file will be.
    const Json& item = grant["b"]["image_params"][0];
    std::string png = c.raw("/img/still/1-1.png!640", "", "GET").body;
    auto upload = [&](const std::string& signature) {
        devserver::Request r;
        r.path = "/storage/upload";
        r.multipart = true;
        r.headers["host"] = "127.0.0.1:10080";
        // A multipart upload made of the grant's first pair, a signature and the file.
        r.parts = { { item["form_data"][0]["key"].get<std::string>(), "", "", item["form_data"][0]["value"].get<std::string>() },
                    { item["form_data"][1]["key"].get<std::string>(), "", "", signature },
                    { "file", "file.png", "multipart/form-data", png } };
        return c.backend->handle(r).json();
    };
    // A forged signature is 401; the real one stores the file at the grant's path, and using the
    // grant again is 401.
    EXPECT_EQ(upload("forged").value("code", 0), 401);
    Json stored = upload(item["form_data"][1]["value"].get<std::string>());
    ASSERT_EQ(stored.value("code", 0), 200);
    EXPECT_EQ(stored.value("url", ""), item.value("path", ""));
    EXPECT_EQ(upload(item["form_data"][1]["value"].get<std::string>()).value("code", 0), 401); // a grant serves once
    // The stored address without its host serves the same bytes back.
    EXPECT_EQ(c.raw(stored.value("url", "").substr(std::string("http://127.0.0.1:10080").size()), "", "GET").body, png);

    devserver::Request publish;
    publish.path = "/content/article/publish/v1.2";
    publish.multipart = true;
    publish.headers["authorization"] = c.credential;
    // One article with two text parts, one before and one after the picture and its aside.
    publish.parts = { { "title", "", "", "二刷流浪星河" }, { "text", "", "", "还是那么震撼。" }, { "movie_id", "", "", "1" },
                      { "activity_id", "", "", "" }, { "image_url", "", "", stored["url"].get<std::string>() }, { "aside", "", "", "推进器" },
                      { "text", "", "", "图一" } };
    Json published = c.backend->handle(publish).json();
    ASSERT_EQ(published["h"].value("s", 0), 200);
    // The new article comes first in the film's list, with the uploaded picture.
    Json byMovie = c.post("/content/by_movie", { { "movie_id", 1 }, { "page_no", 1 }, { "width", 750 } });
    const Json& first = byMovie["b"]["content_list"][0]["article"];
    EXPECT_EQ(first.value("title", ""), "二刷流浪星河");
    EXPECT_EQ(first["image_list"][0].value("value", ""), stored.value("url", ""));

    // A repeat under the key of an accepted article (its answer was lost) gets that article's
    // answer and publishes nothing; a new key publishes again.
    auto publishedTitled = [&] {
        int n = 0;
        Json page = c.post("/content/by_movie", { { "movie_id", 1 }, { "page_no", 1 } });
        for (const auto& item : page["b"]["content_list"])
            n += item["article"].value("title", "") == "二刷流浪星河";
        return n;
    };
    // The first keyed publish makes a second article; repeating its key answers with the same
    // article id and adds none, so two are listed, and a new key makes a third.
    publish.headers["idempotency-key"] = "key-1";
    Json keyed = c.backend->handle(publish).json();
    ASSERT_EQ(keyed["h"].value("s", 0), 200);
    Json repeated = c.backend->handle(publish).json();
    EXPECT_EQ(repeated["h"].value("s", 0), 200);
    EXPECT_EQ(repeated["b"]["article_id"], keyed["b"]["article_id"]);
    EXPECT_EQ(publishedTitled(), 2);
    publish.headers["idempotency-key"] = "key-2";
    EXPECT_NE(c.backend->handle(publish).json()["b"]["article_id"], keyed["b"]["article_id"]);
    EXPECT_EQ(publishedTitled(), 3);
    // Without authorization publishing is refused with 403.
    publish.headers.erase("authorization");
    EXPECT_EQ(c.backend->handle(publish).json()["h"].value("s", 0), 403);
}

TEST(DevServerContent, ProfileBirthdayTakesBothFormsAndReadsBackWithItsTime)
{
    Client c;
    ASSERT_TRUE(c.login());
    struct Case {
        std::string sent, stored;
        int status;
    };
    // Date-only and date-time texts are both accepted and read back with a 00:00:00 time; an
    // unpadded date is refused and the earlier birthday stays.
    const std::vector<Case> cases = {
        { "1988-08-18", "1988-08-18 00:00:00", 200 },          // as loaded, wheels untouched
        { "1990-03-05 00:00:00", "1990-03-05 00:00:00", 200 }, // after the wheels moved
        { "1990-3-5", "1990-03-05 00:00:00", 400 },            // refused, the last one stays
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sent);
        Json set = c.post("/user/info/set", { { "mobileno", "13800138000" }, { "nickname", "影迷小张" }, { "gender", "1" },
                                              { "birthday", k.sent }, { "name", "" }, { "signature", "" } });
        EXPECT_EQ(set["h"].value("s", 0), k.status);
        EXPECT_EQ(c.post("/user/info/get", { { "width", 750 } })["b"].value("birthday", ""), k.stored);
    }
}

TEST(DevServerContent, CommentsQuoteTheirFloorsAndMutedUsersAreRefused)
{
    Client c;
    ASSERT_TRUE(c.login());
    // A reply to 7006 quotes its chain of floors, oldest first.
    Json reply = c.post("/content/comment/publish", { { "article_id", 501 }, { "comment_id", 7006 }, { "emotion", 1 }, { "content", "楼上说得对" } });
    ASSERT_EQ(reply["h"].value("s", 0), 200);
    Json page = c.post("/content/comment/list", { { "article_id", 501 }, { "page_no", 1 } });
    const Json& newest = page["b"]["comment_list"][0];
    EXPECT_EQ(newest.value("content", ""), "楼上说得对");
    ASSERT_EQ(newest["parent"].size(), 3u); // 7002, 7003, then 7006
    EXPECT_EQ(newest["parent"][2].value("comment_id", 0), 7006);
    // At least one quoted comment shows the deleted marker in place of its text.
    bool deletedQuote = false;
    for (const auto& cm : page["b"]["comment_list"])
        for (const auto& p : cm["parent"])
            deletedQuote = deletedQuote || p.value("status", "") == "该评论已被删除";
    EXPECT_TRUE(deletedQuote);
    // Removing another user's comment is 400; removing one's own is 200.
    EXPECT_EQ(c.post("/content/comment/remove", { { "comment_id", "7001" } })["h"].value("s", 0), 400);
    EXPECT_EQ(c.post("/content/comment/remove", { { "comment_id", std::to_string(reply["b"].value("comment_id", 0)) } })["h"].value("s", 0), 200);
    // Liking article 501 answers the new state and a count of 357.
    Json liked = c.post("/content/like", { { "id", "501" }, { "content_type", "article" }, { "is_like", 1 } });
    EXPECT_EQ(liked["b"].value("is_like", false), true);
    EXPECT_EQ(liked["b"].value("like_count", 0), 357);

    Client muted;
    // This account is muted, so publishing a comment answers 446.
    ASSERT_TRUE(muted.login("13900000005", "travel2016"));
    EXPECT_EQ(muted.post("/content/comment/publish", { { "article_id", 501 }, { "comment_id", 0 }, { "emotion", 0 }, { "content", "hi" } })["h"]
                  .value("s", 0), 446);
}

TEST(DevServerSwitches, VersionOfferAndReset)
{
    Client c;
    // By default the offered version is the app's own, so no update dialog appears.
    Json none = c.post("/version/check");
    EXPECT_EQ(none["b"]["available"].value("version", ""), "3.2.0"); // the app's own: no dialog
    // setOfferedVersion offers a forced 3.3.0; /dev/version then offers 3.4.0 unforced.
    c.backend->setOfferedVersion("3.3.0", true);
    Json offered = c.post("/version/check");
    EXPECT_EQ(offered["b"]["available"].value("version", ""), "3.3.0");
    EXPECT_EQ(offered["b"]["available"].value("update_must", 0), 1);
    c.raw("/dev/version", Json { { "version", "3.4.0" }, { "forced", false } }.dump());
    EXPECT_EQ(c.post("/version/check")["b"]["available"].value("update_must", 1), 0);

    ASSERT_TRUE(c.login());
    Pick p = pickSeats(c, 1);
    ASSERT_EQ(c.api("/order/CreateOrder", orderBody(p)).value("respStatus", 0), 1);
    // reset frees held seats, ends sessions and restores the default version.
    c.backend->reset();
    EXPECT_EQ(seatStatus(c, p.showtimeId, p.seats[0]), 2);
    EXPECT_EQ(c.api("/account/keepalive").value("respStatus", 0), -3); // sessions are state too
    EXPECT_EQ(c.post("/version/check")["b"]["available"].value("version", ""), "3.2.0");
}

TEST(DevServerPush, PushesQueueAsRemoteNotifications)
{
    Client c;
    // Pushes are queued in order; nid and jt may come as texts or as numbers.
    c.raw("/dev/push", Json { { "title", "周二会员日" }, { "nid", "2" }, { "ju", "" }, { "jt", "1" } }.dump());
    // Without "ju" (and with numbers given as numbers).
    c.raw("/dev/push", Json { { "nid", 5 }, { "jt", 3 } }.dump());
    Json polled = c.raw("/dev/push?after=0", "", "GET").json();
    ASSERT_EQ(polled["pushes"].size(), 2u);
    // category is a JSON text whose content member is itself JSON text, so a push's fields take
    // two parses.
    auto content = [&](size_t i) {
        const Json& aps = polled["pushes"][i]["payload"]["aps"];
        return Json::parse(Json::parse(aps.value("category", "")).value("content", ""));
    };
    // "nid" and "jt" travel as numbers, "ju" as text; a member not given is left out.
    EXPECT_EQ(content(0), (Json { { "nid", 2 }, { "jt", 1 }, { "ju", "" } }));
    EXPECT_EQ(content(1), (Json { { "nid", 5 }, { "jt", 3 } }));
    EXPECT_EQ(polled["pushes"][0]["payload"]["aps"].value("alert", ""), "周二会员日");
    // after counts the pushes already seen, so after 2 none are left; pushesAfter reads the same
    // queue directly.
    EXPECT_TRUE(c.raw("/dev/push?after=2", "", "GET").json()["pushes"].empty());
    EXPECT_EQ(c.backend->pushesAfter(0).size(), 2u);
}

TEST(DevServerSamples, CinemasCoverTheHomesCases)
{
    Client c;
    struct Case {
        int cinemaId;
        bool cards, gifts, activities, picture;
    };
    // Each sample cinema gives a different mix of cards, growing-up gifts, activities and
    // background picture for the home page.
    for (const auto& k : std::vector<Case> { { 101, true, true, true, true }, { 103, true, true, false, true },
                                             { 104, false, false, true, false }, { 204, false, true, true, true } }) {
        SCOPED_TRACE(k.cinemaId);
        Json body = { { "cinemaId", k.cinemaId } };
        EXPECT_EQ(!c.api("/cinemaCard/getCinemaCardCollectionByCinemaId", body)["cinemaCardList"].empty(), k.cards);
        Json growth = c.api("/growingUp/getNextGrowingUpGiftByCinemaId", { { "cinemaId", std::to_string(k.cinemaId) } });
        EXPECT_EQ(growth.value("respStatus", 0), 1);
        EXPECT_EQ(growth.contains("nextGift") && !growth["nextGift"]["giftDesc"].empty(), k.gifts);
        EXPECT_EQ(!c.api("/activity/getActivityListByCinemaId", body)["activityList"].empty(), k.activities);
        Json cinema = c.api("/cinema/getCinemaList", { { "cinemaIds", { k.cinemaId } } })["cinemas"][0];
        EXPECT_EQ(!cinema.value("defaultBackgroundImgUrl", "").empty(), k.picture);
    }
    // The app asks for cinema 0's films when it has no cinema: no films, no failure.
    Json none = c.api("/cinema/HotMoviesByCinemaId", { { "cinemaId", 0 }, { "deviceWidth", 750 } });
    // Cinema 0 answers success with an empty film list.
    EXPECT_EQ(none.value("respStatus", 0), 1);
    EXPECT_TRUE(none["movies"].empty());
    // A film not on sale yet, counted 99, at the first cinema.
    bool found = false;
    Json films = c.api("/cinema/HotMoviesByCinemaId", { { "cinemaId", 101 } });
    // followCount 99 together with buyTicketStatus 0 marks the film not yet on sale.
    for (const auto& m : films["movies"])
        if (m.value("followCount", 0) == 99 && m.value("buyTicketStatus", 1) == 0)
            found = true;
    EXPECT_TRUE(found) << films.dump();
}
