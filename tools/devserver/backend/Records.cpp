// The reply records built from the state: the shapes the app's records map.
#include "Impl.h"
#include "Lunar.h"
#include <QDateTime>
#include <cmath>

namespace devserver {

std::string Backend::Impl::pictureUrl(const std::string& kind, const std::string& name, const std::string& ext,
                                      const std::string& suffix) const
{
    // Builds a relative picture address that keeps the {base} token literal; suffix carries the
    // size marker. For example, kind avatar, name 7, ext png and suffix !200 give
    // {base}/img/avatar/7.png!200.
    return "{base}/img/" + kind + "/" + name + "." + ext + suffix;
}

std::string Backend::Impl::portraitOf(const User& u) const
{
    // A portrait_url stored in the profile wins; otherwise the user gets a generated avatar keyed
    // by their id.
    return u.profile.value("portrait_url", pictureUrl("avatar", std::to_string(u.id), "png", "!200"));
}

Json Backend::Impl::userModel(const User& u, const User* viewer) const
{
    Json j = { { "id", u.id }, { "user_id", u.id }, { "portrait_url", portraitOf(u) } };
    // Missing profile keys come back as empty strings, so the record always carries these fields.
    for (const char* key : { "name", "nickname", "gender", "signature", "constellation", "user_type" })
        j[key] = u.profile.value(key, "");
    std::string birthday = u.profile.value("birthday", "");
    if (!birthday.empty())
        j["birthday"] = birthday;
    // The phone number is included only when the viewer is the same user.
    if (viewer && viewer->id == u.id)
        j["mobileno"] = u.mobileno;
    // With no viewer, the user counts as not followed.
    j["is_follow"] = viewer && viewer->follows.count(u.id) ? 1 : 0;
    return j;
}

Json Backend::Impl::browseUser(const User& u) const
{
    return { { "id", u.id }, { "nickname", u.profile.value("nickname", "") }, { "portrait_url", portraitOf(u) },
             { "user_type", u.profile.value("user_type", "") }, { "org_desc", u.profile.value("org_desc", "") } };
}

Json Backend::Impl::publishUser(std::int64_t userId) const
{
    auto it = users.find(userId);
    if (it == users.end())
        return { { "id", userId }, { "nickname", "已注销用户" }, { "portrait_url", "" }, { "user_type", "" }, { "org_desc", "" } };
    return browseUser(it->second);
}

static double degrees(const Json& position, const char* key)
{
    // Accepts the value only when the whole text parses as a number; empty text or trailing
    // characters give NaN, which cinemaModel treats as no position.
    std::string t = text(position, key);
    if (t.empty())
        return NAN;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    return end && *end == 0 ? v : NAN;
}

Json Backend::Impl::cinemaModel(int cinemaId, const User* u, const Json& position) const
{
    auto it = cinemas.find(cinemaId);
    if (it == cinemas.end())
        return Json();
    const Json& c = it->second;
    Json j = Json::object();
    // Copies only the keys that are present; a cinema lacking one simply omits it.
    for (const char* key : { "cinemaId", "cinemaName", "service_intro", "longitude", "latitude", "dlongitude", "dlatitude",
                             "address", "max", "joinCount", "businessStartTime", "businessEndTime", "canBuyTicket",
                             "canBuyGoods", "featureList", "phoneNumberList", "cinemaNotice" })
        if (c.contains(key))
            j[key] = c[key];
    j["logoUrl"] = pictureUrl("cinema-logo", std::to_string(cinemaId), "png", "!120");
    j["defaultBackgroundImgUrl"] =
        c.value("backgroundPicture", true) ? pictureUrl("cinema-bg", std::to_string(cinemaId), "png", "!750") : "";
    int seats = 0;
    // Sellable seats per hall are rows times columns minus aisle columns. Unknown layouts add
    // nothing, and a hall without a layout falls back to small. For example, 10 rows, 20 columns
    // and 2 aisles give 180.
    for (const auto& hall : c["halls"]) {
        auto l = layouts.find(hall.value("layout", "small"));
        if (l != layouts.end())
            seats += l->second.rows * (l->second.columns - static_cast<int>(l->second.aisles.size()));
    }
    j["hallCount"] = c["halls"].size();
    j["seatCount"] = seats;
    j["defaultCinema"] = u && u->defaultCinema == cinemaId ? 1 : 0;
    j["isChecked"] = 0;
    // Distance in metres is the great-circle distance by the haversine formula on a sphere of
    // radius 6371 km. It is computed only for a usable viewer position with latitude within ±90;
    // otherwise it stays 0.
    double lon = degrees(position, "longitude"), lat = degrees(position, "latitude");
    double clon = degrees(c, "longitude"), clat = degrees(c, "latitude");
    int distance = 0;
    // "161" / "41" is the app's stand-in for an unknown position.
    if (!std::isnan(lon) && !std::isnan(lat) && !(lon == 161 && lat == 41) && std::fabs(lat) <= 90) {
        const double r = 6371000, rad = M_PI / 180;
        double dlat = (clat - lat) * rad, dlon = (clon - lon) * rad;
        double a = std::sin(dlat / 2) * std::sin(dlat / 2)
                   + std::cos(lat * rad) * std::cos(clat * rad) * std::sin(dlon / 2) * std::sin(dlon / 2);
        distance = static_cast<int>(2 * r * std::atan2(std::sqrt(a), std::sqrt(1 - a)));
    }
    j["distance"] = distance;
    return j;
}

Json Backend::Impl::cinemaInfo(int cinemaId) const
{
    auto it = cinemas.find(cinemaId);
    if (it == cinemas.end())
        return Json::object();
    return { { "cinemaId", cinemaId }, { "cinemaName", it->second.value("cinemaName", "") },
             { "cinemaAddress", it->second.value("address", "") } };
}

Json Backend::Impl::movieInfo(int movieId) const
{
    auto it = films.find(movieId);
    if (it == films.end())
        return Json::object();
    const Json& f = it->second;
    return { { "movieId", movieId }, { "movieTitle", f.value("title", "") }, { "duration", f.value("duration", "") },
             { "rate", f.value("rate", "") }, { "movieLogoUrl", pictureUrl("poster", std::to_string(movieId), "png", "!388") },
             { "movieHorizontalLogoUrl", pictureUrl("landscape", std::to_string(movieId), "png", "!750") } };
}

const Layout* Backend::Impl::layoutOf(const Showtime& s) const
{
    auto it = layouts.find(s.layout);
    // Returns null when the showtime names a layout that is not loaded; callers must check.
    return it == layouts.end() ? nullptr : &it->second;
}

Json Backend::Impl::hallModel(const Showtime& s) const
{
    const Layout* l = layoutOf(s);
    // Without a layout, the size falls back to an empty string and the counts to 0.
    return { { "hallId", s.hall.value("hallId", 0) }, { "hallName", s.hall.value("hallName", "") },
             { "hallSizeDesc", l ? l->sizeDesc : "" }, { "hallFeatureCode", s.hall.value("hallFeatureCode", "") },
             { "seatRowCount", l ? l->rows : 0 }, { "seatColumnCount", l ? l->columns : 0 } };
}

bool Backend::Impl::seatExists(const Showtime& s, int seatId) const
{
    const Layout* l = layoutOf(s);
    if (!l || seatId <= 0)
        return false;
    // Seat ids encode row*100 + column+1 with a zero-based row: 305 is row index 3, column index
    // 4. Columns that are aisles are not seats.
    int y = seatId / 100, x = seatId % 100 - 1;
    return y >= 0 && y < l->rows && x >= 0 && x < l->columns && !l->aisles.count(x);
}

// The partner of a couple seat (0 for a normal seat).
int couplePartner(const Layout& l, int seatId)
{
    int y = seatId / 100, x = seatId % 100 - 1;
    if (!l.coupleRows.count(y))
        return 0;
    // Couples pair the seats of each block between aisles, left to right.
    int blockStart = 0;
    // blockStart becomes one past the last aisle to the left of x. For example, with aisles {4}
    // and x 6, blockStart is 5 and offset 1, so the partner is column 5, seat id y*100+6.
    for (int a : l.aisles)
        if (a < x)
            blockStart = a + 1;
    int offset = x - blockStart;
    int partnerX = offset % 2 == 0 ? x + 1 : x - 1;
    // In a block of odd width, the last seat has no partner, because its neighbour is an aisle or
    // beyond the row.
    if (partnerX < 0 || partnerX >= l.columns || l.aisles.count(partnerX))
        return 0;
    return y * 100 + partnerX + 1;
}

std::set<int> Backend::Impl::lockedSeats(std::int64_t showtimeId, const std::string& exceptOrder) const
{
    std::set<int> out;
    for (const auto& [id, o] : orders) {
        // exceptOrder lets an order check seats without counting itself; cancelled orders never
        // lock seats.
        if (o.showtimeId != showtimeId || o.cancelled || id == exceptOrder)
            continue;
        // Seats being locked (0), locked for payment or paid and awaiting their tickets (10), or
        // sold (30).
        if (o.orderStatus == 0 || o.orderStatus == 10 || o.orderStatus == 30)
            out.insert(o.seats.begin(), o.seats.end());
    }
    return out;
}

int Backend::Impl::seatStatus(const Showtime& s, int seatId, const std::string& exceptOrder) const
{
    const Layout* l = layoutOf(s);
    if (!l || !seatExists(s, seatId))
        return 4;
    int partner = couplePartner(*l, seatId);
    // Both halves of a couple hash the lower seat id, so their pseudo-random sold state always
    // matches.
    int key = partner && partner < seatId ? partner : seatId;
    std::uint64_t h = static_cast<std::uint64_t>(s.id) * 2654435761u + static_cast<std::uint64_t>(key) * 40503u;
    h ^= h >> 13;
    // The result is fixed for each showtime and seat: h mod 100 below the layout's soldPercent
    // marks the seat sold. Roughly that share of seats shows as taken, and they are the same seats
    // on every request.
    if (static_cast<int>(h % 100) < l->soldPercent)
        return 3;
    // Seats held by other live orders count as taken too.
    if (lockedSeats(s.id, exceptOrder).count(seatId))
        return 3;
    return 2;
}

std::string Backend::Impl::seatName(const Showtime& s, int seatId) const
{
    const Layout* l = layoutOf(s);
    int y = seatId / 100, x = seatId % 100 - 1;
    int number = 0;
    // The seat number counts only non-aisle columns up to x: with an aisle at column index 2,
    // column index 4 is seat 4. Without a layout, every column counts.
    for (int i = 0; i <= x; ++i)
        if (!l || !l->aisles.count(i))
            ++number;
    std::string prefix;
    if (l)
        for (const auto& a : l->areas)
            if (a.nameInSeats && y >= a.fromRow && y <= a.toRow)
                prefix = a.name;
    // The row is shown one-based: seat 305 with no aisles reads 4排5座.
    return prefix + std::to_string(y + 1) + "排" + std::to_string(number) + "座";
}

int Backend::Impl::cardTicketPrice(const Json& card, const Showtime& s) const
{
    int rate = card.value("ticketRate", 0);
    if (rate <= 0)
        return 0;
    // Discounts the basic price by rate percent and rounds down to a multiple of 10. For example,
    // 3990 at rate 85 gives 339150/100 = 3391, then 3390. The service price is not included.
    return s.priceBasic * rate / 100 / 10 * 10;
}

const HeldCard* Backend::Impl::validCard(const User& u, int cinemaCardId) const
{
    for (const auto& h : u.cards)
        if (h.cinemaCardId == cinemaCardId && h.validEnd > now())
            return &h;
    return nullptr;
}

const HeldCard* Backend::Impl::validMembership(const User& u, int cinemaId) const
{
    for (const auto& h : u.cards) {
        auto c = cards.find(h.cinemaCardId);
        if (c == cards.end() || c->second.value("cinemaId", 0) != cinemaId || h.validEnd <= now())
            continue;
        int type = c->second.value("cardType", 0);
        // Only card types 0 and 4 count as a membership at this cinema.
        if (type == 0 || type == 4)
            return &h;
    }
    return nullptr;
}

Json Backend::Impl::memberPriceList(const Showtime& s, const User* u) const
{
    Json list = Json::array();
    if (!u)
        return list;
    for (const auto& [id, card] : cards) {
        if (card.value("cinemaId", 0) != s.cinemaId)
            continue;
        // A package covers tickets instead of pricing them: it has no price entry.
        int type = card.value("cardType", 0);
        // Type 1 cards price tickets at a fixed ticketPrice and need uses left; other types need a
        // positive ticketRate.
        bool count = type == 1;
        if (!count && card.value("ticketRate", 0) <= 0)
            continue;
        const HeldCard* held = validCard(*u, id);
        if (!held || (count && held->left <= 0))
            continue;
        // The entry id is the card id times ten.
        list.push_back({ { "id", id * 10 }, { "cinemaCardId", id }, { "cinemaCardName", card.value("cinemaCardName", "") },
                         { "cardType", type }, { "memberPrice", count ? card.value("ticketPrice", 0) : cardTicketPrice(card, s) },
                         { "servicePrice", s.priceService } });
    }
    return list;
}

int Backend::Impl::goodsUnitPrice(const Json& g, int cinemaCardId, std::string* cardName) const
{
    // The full price is basic plus service. It applies whenever the card is unknown, belongs to
    // another cinema or has no goods discount (rate 100 or more).
    int basic = g.value("priceBasic", 0) + g.value("priceService", 0);
    auto c = cards.find(cinemaCardId);
    if (c == cards.end() || c->second.value("cinemaId", 0) != g.value("cinemaId", 0))
        return basic;
    int rate = c->second.value("goodsRate", 100);
    if (rate >= 100)
        return basic;
    // cardName is set only when a discount actually applies, so callers can tell whether the card
    // was used.
    if (cardName)
        *cardName = c->second.value("cinemaCardName", "");
    // The rate applies to the basic price only: basic 2000, service 200 and rate 80 give 1600 +
    // 200 = 1800.
    return g.value("priceBasic", 0) * rate / 100 + g.value("priceService", 0);
}

Json Backend::Impl::goodsModel(const Json& g, int cinemaCardId) const
{
    int cid = g.value("cinemaId", 0);
    Json members = Json::array();
    for (const auto& [id, card] : cards) {
        // Lists each card of the goods' cinema that has a goods discount, regardless of which
        // cards the viewer holds; memberPrice leaves out the service price.
        if (card.value("cinemaId", 0) != cid || card.value("goodsRate", 100) >= 100)
            continue;
        members.push_back({ { "cinemaCardId", id }, { "cinemaCardName", card.value("cinemaCardName", "") },
                            { "memberPrice", g.value("priceBasic", 0) * card.value("goodsRate", 100) / 100 },
                            { "servicePrice", g.value("priceService", 0) } });
    }
    auto cinema = cinemas.find(cid);
    // validEndTime is the last millisecond of the day validDays after today: validDays 30 gives
    // today0 + 31 days - 1 ms. The logo is keyed by the goods' k field, not its id.
    return { { "goodsId", g.value("goodsId", 0) }, { "goodsName", g.value("goodsName", "") },
             { "goodsDesc", g.value("goodsDesc", "") },
             { "goodsLogoUrl", pictureUrl("goods", std::to_string(g.value("k", 0)), "png", "!200") },
             { "cinemaId", cid }, { "cinemaName", cinema == cinemas.end() ? "" : cinema->second.value("cinemaName", "") },
             { "maxSelectCount", g.value("maxSelectCount", 1) },
             { "validEndTime", today0 + (g.value("validDays", 30) + 1) * kDayMs - 1 }, { "unit", g.value("unit", "份") },
             { "priceData", { { "goodsId", g.value("goodsId", 0) }, { "priceBasic", g.value("priceBasic", 0) },
                              { "priceService", g.value("priceService", 0) }, { "originalPrice", g.value("originalPrice", 0) },
                              { "memberPriceList", members } } } };
}

Json Backend::Impl::goodsOrderModel(const GoodsOrder& go, bool detail) const
{
    auto g = goods.find(go.goodsId);
    Json gd = g == goods.end() ? Json::object() : g->second;
    auto cinema = cinemas.find(go.cinemaId);
    int useStatus = go.useStatus;
    // An unused order past its end is reported as status 2; the stored order is not changed.
    if (useStatus == 0 && go.validEnd < now())
        useStatus = 2;
    Json j = { { "goodsOrderId", go.id }, { "goodsName", gd.value("goodsName", "") }, { "goodsDesc", gd.value("goodsDesc", "") },
               { "goodsLogoUrl", pictureUrl("goods", std::to_string(gd.value("k", 0)), "png", "!200") },
               { "unit", gd.value("unit", "份") }, { "sellCount", go.count }, { "totalPrice", go.totalPrice },
               { "servicePrice", go.servicePrice }, { "useStatus", useStatus }, { "validEndTime", go.validEnd },
               { "exchangeTime", go.exchangeTime }, { "cinemaId", go.cinemaId },
               { "cinemaName", cinema == cinemas.end() ? "" : cinema->second.value("cinemaName", "") },
               { "cinemaAddress", cinema == cinemas.end() ? "" : cinema->second.value("address", "") } };
    if (detail) {
        j["subOrderStatus"] = go.subOrderStatus;
        j["refundStatus"] = go.refundStatus;
        // A goods record without exchangeType counts as type 1; byButton only picks which of two
        // redemption instructions is shown.
        const bool byButton = gd.value("exchangeType", 1) == 0;
        j["exchangeType"] = byButton ? "0" : "1";
        j["exchangeDesc"] = byButton ? "请到卖品柜台出示本页面，在工作人员面前点击领取。"
                                     : "请到卖品柜台出示本页面，由工作人员输入四位验证码。";
    }
    return j;
}

Json Backend::Impl::orderInfoModel(const Order& o) const
{
    Json j = { { "orderId", o.id }, { "payStatus", o.payStatus }, { "payEndTime", o.payEndTime },
               { "totalPrice", o.totalPrice }, { "notDiscountTotalPrice", o.notDiscountTotalPrice },
               { "discountPrice", o.discountPrice }, { "createTime", o.createTime }, { "orderStatus", o.orderStatus } };
    // Kind 1 is a ticket order and adds a tickets block; any other kind is treated as a card
    // purchase.
    if (o.kind == 1) {
        auto s = showtimes.find(o.showtimeId);
        if (s != showtimes.end()) {
            Json names = Json::array();
            for (int seat : o.seats)
                names.push_back(seatName(s->second, seat));
            // The ticket key is exposed only once the order is issued (30) or has a refund status.
            j["onlineTickets"] = {
                { "movie", movieInfo(s->second.movieId) },
                { "showtime", { { "showtimeId", s->second.id }, { "startPlayTime", s->second.start },
                                { "language", s->second.language }, { "versionDesc", s->second.version }, { "isTicket", 1 } } },
                { "hall", hallModel(s->second) }, { "cinema", cinemaInfo(o.cinemaId) }, { "subOrderId", o.subId },
                { "subOrderStatus", o.subOrderStatus }, { "refundStatus", o.refundStatus },
                { "ticketKey", o.orderStatus == 30 || o.refundStatus ? o.ticketKey : "" },
                { "exchangeInfo", "请于开场前凭取票码到影城自助取票机取票。" }, { "seateNames", names },
                { "totalPrice", o.ticketTotal }, { "serviceFee", o.serviceFee } };
        }
    } else {
        auto item = cardItems.find(o.cardItemId);
        if (item != cardItems.end()) {
            const Json& it = item->second;
            auto card = cards.find(it.value("cardId", 0));
            j["cardOrder"] = { { "cinemaId", o.cinemaId }, { "cinemaName", cinemaInfo(o.cinemaId).value("cinemaName", "") },
                               { "cardItemId", o.cardItemId }, { "cinemaCardId", it.value("cardId", 0) },
                               { "cardName", it.value("cardName", "") }, { "activeTime", it.value("validDayCount", 0) },
                               { "cardDesc", card == cards.end() ? "" : card->second.value("cardDesc", "") },
                               { "totalPrice", o.totalPrice }, { "cardType", it.value("cardType", 0) },
                               { "orderUseCount", it.value("orderUseCount", 0) },
                               { "exchangeTicketCount", it.value("exchangeTicketCount", 0) } };
        }
    }
    Json goodsList = Json::array();
    // Goods orders no longer in the map are skipped without notice.
    for (const auto& gid : o.goodsOrders) {
        auto g = goodsOrders.find(gid);
        if (g != goodsOrders.end())
            goodsList.push_back(goodsOrderModel(g->second, false));
    }
    j["goodsOrderList"] = goodsList;
    return j;
}

Json Backend::Impl::orderListItem(const Order& o) const
{
    // quantity is the seat count, so it is 0 for card orders.
    Json j = { { "orderId", o.id }, { "subOrderId", o.subId }, { "orderType", o.kind }, { "quantity", o.seats.size() },
               { "createTime", o.createTime }, { "orderStatus", o.orderStatus }, { "subOrderStatus", o.subOrderStatus },
               { "payStatus", o.payStatus }, { "refundStatus", o.refundStatus }, { "payEndTime", o.payEndTime },
               { "totalPrice", o.totalPrice }, { "notDiscountTotalPrice", o.notDiscountTotalPrice },
               { "discountPrice", o.discountPrice }, { "cinemaName", cinemaInfo(o.cinemaId).value("cinemaName", "") } };
    auto s = showtimes.find(o.showtimeId);
    if (s != showtimes.end()) {
        // films.at is reached only after count has confirmed the film exists.
        j["movieTitle"] = films.count(s->second.movieId) ? films.at(s->second.movieId).value("title", "") : "";
        j["startPlayTime"] = s->second.start;
    } else {
        j["movieTitle"] = "";
        j["startPlayTime"] = 0;
    }
    return j;
}

Json Backend::Impl::couponModel(const Coupon& c) const
{
    auto t = couponTypes.find(c.typeId);
    Json ct = t == couponTypes.end() ? Json::object() : t->second;
    // A coupon in status 2 whose end has passed is shown as 3; the stored status is untouched.
    int status = c.status == 2 && c.validEnd < now() ? 3 : c.status;
    Json info = cinemaInfo(c.cinemaId);
    return { { "couponId", c.id }, { "couponName", ct.value("couponName", "") }, { "quantity", 1 },
             { "validStartDate", c.validStart }, { "validEndDate", c.validEnd }, { "common", 0 }, { "worth", 0 },
             { "movieLimitCount", 0 }, { "couponStatus", status }, { "useDate", c.useDate },
             { "exchangeType", ct.value("exchangeType", 0) }, { "exchangeDesc", ct.value("exchangeDesc", "") },
             { "couponDesc", ct.value("couponDesc", "") }, { "cinemaName", info.value("cinemaName", "") },
             { "cinemaAddress", info.value("cinemaAddress", "") }, { "unit", ct.value("unit", "张") },
             { "totalPrice", ct.value("totalPrice", 0) }, { "servicePrice", ct.value("servicePrice", 0) },
             { "status", status }, { "couponImgUrl", pictureUrl("coupon", std::to_string(c.typeId), "png", "!200") },
             { "useTip", ct.value("useTip", "") }, { "uniqueId", "QJ" + std::to_string(c.id) } };
}

static int redPacketStatus(const RedPacket& r, std::int64_t now)
{
    // Uses the same derived expiry as coupons: status 2 past validEnd reads as 3, which
    // redPacketModel reports through isExpired.
    if (r.status == 2 && r.validEnd < now)
        return 3;
    return r.status;
}

Json Backend::Impl::redPacketGroupModel(const User& u, const RedPacket& first) const
{
    auto t = rpTypes.find(first.typeId);
    Json rt = t == rpTypes.end() ? Json::object() : t->second;
    int status = redPacketStatus(first, now());
    int quantity = 0;
    // Counts the user's packets that would display identically: same type, same end time and same
    // derived status, not deleted and not held by an order.
    for (const auto& r : u.redPackets)
        if (!r.deleted && r.typeId == first.typeId && r.validEnd == first.validEnd && redPacketStatus(r, now()) == status
            && r.heldBy.empty())
            ++quantity;
    return { { "couponId", first.id }, { "couponName", rt.value("redPacketName", "") }, { "quantity", quantity },
             { "validStartDate", first.validStart }, { "validEndDate", first.validEnd }, { "common", rt.value("common", 0) },
             { "worth", rt.value("worth", 0) }, { "movieLimitCount", rt.value("movieLimitCount", 0) },
             { "couponStatus", status }, { "useDate", 0 }, { "exchangeType", 0 }, { "exchangeDesc", "" },
             { "couponDesc", rt.value("redPacketDescription", "") }, { "cinemaName", "" }, { "cinemaAddress", "" },
             { "unit", "个" }, { "totalPrice", 0 }, { "servicePrice", 0 }, { "status", status },
             { "couponImgUrl", "" }, { "useTip", "" }, { "uniqueId", "HB" + std::to_string(first.id) } };
}

Json Backend::Impl::redPacketModel(const User& u, const RedPacket& rp) const
{
    Json group = redPacketGroupModel(u, rp);
    auto t = rpTypes.find(rp.typeId);
    Json rt = t == rpTypes.end() ? Json::object() : t->second;
    Json names = Json::array();
    // Every cinema is listed, whatever limits the packet has.
    for (const auto& [id, c] : cinemas)
        names.push_back(c.value("cinemaName", ""));
    // hasUseLimit is 1 whenever limitList is non-empty.
    Json limits = rt.value("limitList", Json::array());
    int status = redPacketStatus(rp, now());
    return { { "unitName", "个" }, { "redPacketId", rp.id }, { "redPacketName", rt.value("redPacketName", "") },
             { "validEndTime", rp.validEnd }, { "validStartTime", rp.validStart },
             { "redPacketDescription", rt.value("redPacketDescription", "") }, { "useStatus", std::to_string(status) },
             { "cinemaNameList", names }, { "redPacketType", rt.value("redPacketType", 0) },
             { "useLimit", rt.value("useLimit", 0) }, { "otherUseLimitList", limits }, { "hasUseLimit", limits.empty() ? 0 : 1 },
             { "quantity", group["quantity"] }, { "common", rt.value("common", 0) }, { "isExpired", status == 3 ? 1 : 0 },
             { "movieLimitCount", rt.value("movieLimitCount", 0) } };
}

Json Backend::Impl::activityModel(const Json& a) const
{
    int id = a.value("activityId", 0);
    // Links are built only when buttonLink or detail is true, and they keep the {web} token for
    // the page address; the image is keyed by k.
    Json j = { { "activityId", id }, { "activityTitle", a.value("activityTitle", "") },
               { "activityDescription", a.value("activityDescription", "") },
               { "activityImageUrl", pictureUrl("activity", std::to_string(a.value("k", 0)), "png", "!600") },
               { "activityCategory", a.value("activityCategory", 0) }, { "joinType", a.value("joinType", 0) },
               { "joinCount", a.value("joinCount", 0) }, { "receiveCount", a.value("receiveCount", 0) },
               { "startValidTime", a.value("startValidTime", std::int64_t(0)) },
               { "endValidTime", a.value("endValidTime", std::int64_t(0)) }, { "joinStatus", 1 },
               { "buttonLink", a.value("buttonLink", false) ? "{web}web/activity/" + std::to_string(id) + "/game.html" : "" },
               { "detailUrl", a.value("detail", false) ? "{web}web/activity/" + std::to_string(id) + ".html" : "" } };
    return j;
}

Json Backend::Impl::notifyModel(const Json& n) const
{
    int id = n.value("notifyId", 0);
    Json j = Json::object();
    for (const char* key : { "notifyId", "cinemaId", "title", "notifyContent", "notifyType", "jumpType", "jumpUrl",
                             "imageJumpUrlType", "validStartTime", "validEndTime", "activityEndTime", "lastUpdateTime", "status" })
        if (n.contains(key))
            j[key] = n[key];
    // A web-page notice (display form 4) gives its page's address here; the others a picture.
    j["notifyImageUrl"] = n.value("notifyType", 0) == 4 ? "{web}web/notice/" + std::to_string(id) + ".html"
                                                         : pictureUrl("notice", std::to_string(id), "png", "!600");
    return j;
}

bool Backend::Impl::userLikes(const User* u, const std::string& type, std::int64_t id) const
{
    // Likes are keyed by user id, type and target id; with no viewer, nothing counts as liked.
    return u && likes.count({ u->id, type, id });
}

Json Backend::Impl::articleModel(const Json& a, const User* viewer) const
{
    int id = a.value("id", 0);
    Json images = Json::array();
    int pid = 0;
    for (const auto& p : a.value("paragraphs", Json::array())) {
        // pid counts every paragraph, not only images, so paragraph_id is the one-based position
        // in the whole article.
        ++pid;
        if (p.value("type", "") != "image")
            continue;
        std::string url = p.value("value", "");
        // An image paragraph without its own URL gets a generated one keyed by article id and
        // paragraph position, with a gif extension when flagged.
        if (url.empty())
            url = pictureUrl("article", std::to_string(id) + "-" + std::to_string(pid), p.value("gif", false) ? "gif" : "png", "!388");
        images.push_back({ { "paragraph_id", pid }, { "value", url }, { "content_type", "image" }, { "aside", p.value("aside", "") } });
    }
    int commentCount = 0;
    // Counts live comments by scanning all comments, so the cost grows with the total number of
    // comments.
    for (const auto& [cid, c] : comments)
        if (c.value("articleId", 0) == id && !c.value("deleted", false))
            ++commentCount;
    return { { "id", id }, { "title", a.value("title", "") }, { "abstract", a.value("abstract", "") },
             { "article_url", "{web}web/article/" + std::to_string(id) + ".html?id=" + std::to_string(id) },
             { "published_at", formatLocal(a.value("publishedAt", std::int64_t(0)), "yyyy-MM-dd HH:mm") },
             { "published_by", publishUser(a.value("authorId", 0)) }, { "image_list", images },
             { "like_count", a.value("like_count", 0) }, { "comment_count", commentCount },
             { "is_like", userLikes(viewer, "article", id) ? 1 : 0 }, { "is_activity", 0 } };
}

Json Backend::Impl::commentModel(const Json& c, const User* viewer, bool asParent) const
{
    std::int64_t id = c.value("id", 0);
    bool deleted = c.value("deleted", false);
    // A deleted comment keeps its record but loses its content.
    Json j = { { "comment_id", id }, { "content", deleted ? "" : c.value("content", "") },
               { "published_at", formatLocal(c.value("publishedAt", std::int64_t(0)), "yyyy-MM-dd HH:mm") },
               { "published_by", publishUser(c.value("authorId", 0)) }, { "like_count", c.value("like_count", 0) },
               { "is_like", userLikes(viewer, "comment", id) }, { "emotion", c.value("emotion", 0) },
               { "floor", c.value("floor", 0) } };
    // Parents are rendered with asParent true, which stops recursion after one level and adds the
    // deletion status instead of a parent list.
    if (asParent) {
        j["status"] = deleted ? "该评论已被删除" : "";
    } else {
        Json parents = Json::array();
        for (std::int64_t pid : c.value("parents", std::vector<std::int64_t>())) {
            // Parent ids missing from comments are dropped.
            auto p = comments.find(static_cast<int>(pid));
            if (p != comments.end())
                parents.push_back(commentModel(p->second, viewer, true));
        }
        j["parent"] = parents;
    }
    return j;
}

Json Backend::Impl::topicModel(const Json& t, const User* viewer, bool full) const
{
    int id = t.value("id", 0);
    // Both date fields are taken from the local midnight of the publish time.
    std::int64_t day = localMidnight(t.value("publishAt", std::int64_t(0)));
    Json j = { { "id", id }, { "label", t.value("label", "") }, { "name", t.value("name", "") },
               { "logo_url", pictureUrl("topic", std::to_string(id), "png", "!200") },
               { "date", formatLocal(day, "yyyy-M-d") } };
    // The short list form returns here, without content, lunar date or likes.
    if (!full) {
        // The past-issue list writes its dates in full; the calendar matches the issue on screen by it.
        j["date"] = formatLocal(day, "yyyy-MM-dd");
        // is_view is a string here, unlike the numeric flags elsewhere.
        j["is_view"] = viewer && viewer->viewedTopics.count(id) ? "1" : "0";
        return j;
    }
    Json list = Json::array();
    // An activity flag puts a bare activity entry before the articles.
    if (t.value("activityItem", false))
        list.push_back({ { "content_type", "activity" } });
    for (int aid : t.value("articles", std::vector<int>())) {
        auto a = articles.find(aid);
        // Removed or unknown articles are left out of the content list.
        if (a != articles.end() && !a->second.value("removed", false))
            list.push_back({ { "content_type", "article" }, { "article", articleModel(a->second, viewer) } });
    }
    j["content"] = t.value("content", "");
    j["bandage_url"] = pictureUrl("topic-band", std::to_string(id), "png", "!750");
    j["bandage_desc1"] = t.value("bandage_desc1", "");
    j["bandage_desc2"] = t.value("bandage_desc2", "");
    j["topic_url"] = "{web}web/topic/" + std::to_string(id) + ".html";
    const QDate date = QDateTime::fromMSecsSinceEpoch(day).date();
    // This is empty when the day lies outside the lunar table.
    j["lunar_date"] = lunarDate(date.year(), date.month(), date.day());
    j["like_count"] = t.value("like_count", 0);
    j["is_like"] = userLikes(viewer, "topic", id) ? 1 : 0;
    j["version"] = 1;
    j["content_list"] = list;
    return j;
}

int Backend::Impl::activeTopicIndex() const
{
    // The newest issue already published.
    int best = -1;
    std::int64_t bestAt = 0;
    for (size_t i = 0; i < topics.size(); ++i) {
        std::int64_t at = topics[i].value("publishAt", std::int64_t(0));
        // On equal publishAt the earlier index is kept; -1 means no topic is published yet.
        if (at <= now() && (best < 0 || at > bestAt)) {
            best = static_cast<int>(i);
            bestAt = at;
        }
    }
    return best;
}

// ---- payment -------------------------------------------------------------------------------

void Backend::Impl::releaseOrder(Order& o)
{
    // Undoes the order's holds: red packets held by it return to the user, and its goods orders
    // get sub-status 40 and are marked deleted.
    User* u = userById(o.userId);
    if (u)
        for (auto& r : u->redPackets)
            if (r.heldBy == o.id)
                r.heldBy.clear();
    for (const auto& gid : o.goodsOrders)
        if (auto g = goodsOrders.find(gid); g != goodsOrders.end()) {
            g->second.subOrderStatus = 40;
            g->second.deleted = true;
        }
}

void Backend::Impl::applyPaymentSwitches(Order& o)
{
    // These switches apply once: they shape the next order and are then cleared. Later orders get
    // the defaults of no poll delays, issue status 30 and awards on.
    const Json& sw = nextOrderPayment;
    o.payAfterPolls = sw.value("payAfterPolls", 0);
    o.issueAfterPolls = sw.value("issueAfterPolls", 0);
    o.issueStatus = sw.value("issue", 30);
    o.withAwards = sw.value("awards", true);
    nextOrderPayment = Json::object();
}

void Backend::Impl::completePayment(Order& o)
{
    o.payStatus = 1;
    o.payTime = now();
    o.paymentArrived = true;
    // advancePayment issues the order later, once issueAfterPolls has counted down.
    if (o.issueAfterPolls > 0)
        return; // paid, the tickets still to come
    issueOrder(o);
}

void Backend::Impl::advancePayment(Order& o)
{
    // Each status poll steps one counter. For example, payAfterPolls 2 completes payment on the
    // second poll after the money arrived. issueAfterPolls then counts down the same way while the
    // order stays at 10.
    if (o.paymentArrived && o.payStatus == 0 && --o.payAfterPolls <= 0)
        completePayment(o);
    else if (o.payStatus == 1 && o.orderStatus == 10 && --o.issueAfterPolls <= 0)
        issueOrder(o);
}

void Backend::Impl::issueOrder(Order& o)
{
    std::int64_t t = now();
    // Any issueStatus other than 30 becomes the order's failure status, with a refund and the
    // order's holds released.
    if (o.issueStatus != 30) {
        // The cinema could not issue: the money goes back.
        o.orderStatus = o.issueStatus;
        o.subOrderStatus = o.issueStatus;
        o.refundStatus = 1;
        releaseOrder(o);
        log("order " + o.id + " failed at the cinema (" + std::to_string(o.issueStatus) + "); refund under way");
        return;
    }
    o.orderStatus = 30;
    o.subOrderStatus = 30;
    User* u = userById(o.userId);
    if (o.kind == 1) {
        // Ticket and verification codes come from the current time and nextId; bumping nextId
        // makes the next order's codes differ.
        o.ticketKey = "取票码:" + std::to_string(10000000 + (t / 1000 + nextId * 7919) % 90000000)
                      + "|验证码:" + std::to_string(100000 + (t / 7 + nextId * 31) % 900000);
        ++nextId;
    }
    for (const auto& gid : o.goodsOrders)
        if (auto g = goodsOrders.find(gid); g != goodsOrders.end())
            g->second.subOrderStatus = 30;
    if (!u)
        return;
    // Held red packets are consumed: their hold is cleared and their status set to 1.
    for (auto& r : u->redPackets)
        if (r.heldBy == o.id) {
            r.heldBy.clear();
            r.status = 1;
        }
    if (o.taopiaoId)
        for (auto& h : u->cards)
            if (h.id == o.taopiaoId)
                h.left = std::max(0, h.left - o.taopiaoCount);
    if (o.cikaId)
        for (auto& h : u->cards)
            if (h.id == o.cikaId)
                h.left = std::max(0, h.left - 1);
    Json grantList = Json::array();
    if (o.kind == 1) {
        const Json& growth = filesCommerce.value("growth", Json::object());
        // Growth counts ticket orders per cinema. At finishedStep (default 5) it resets to 0 and
        // grants the gift coupon type (default 13).
        int& steps = u->growth[o.cinemaId];
        ++steps;
        if (steps >= growth.value("finishedStep", 5)) {
            steps = 0;
            grantCoupon(*u, growth.value("giftCouponTypeId", 13), o.cinemaId, 30);
        }
        const Json& award = filesCommerce.value("purchaseAward", Json::object());
        // Grants apply only when the order's awards switch is on. Red packet grants are actually
        // given; other grants are only listed.
        for (const auto& g : o.withAwards ? award.value("grants", Json::array()) : Json::array()) {
            if (g.contains("redPacketTypeId")) {
                grantRedPacket(*u, g.value("redPacketTypeId", 0), g.value("count", 1), 30);
                grantList.push_back({ { "name", rpTypes[g.value("redPacketTypeId", 0)].value("redPacketName", "") },
                                      { "grantCount", g.value("count", 1) }, { "grantType", g.value("grantType", 4) },
                                      { "unitName", g.value("unitName", "个") }, { "grantId", g.value("redPacketTypeId", 0) } });
            } else {
                grantList.push_back({ { "name", g.value("name", "") }, { "grantCount", g.value("growth", 1) },
                                      { "grantType", g.value("grantType", 2) }, { "unitName", g.value("unitName", "") },
                                      { "grantId", 0 } });
            }
        }
        // The award record wraps all grants in one synthetic activity valid for 30 days from
        // today.
        o.awards = { { "grantSuccess", 1 }, { "hasActivityGrant", grantList.empty() ? 0 : 1 },
                     { "activityGrantList", Json::array({ { { "activity", { { "activityTitle", award.value("activityTitle", "") },
                                                                            { "activityId", 0 }, { "activityCategory", 4 },
                                                                            { "joinType", 0 }, { "joinCount", 0 },
                                                                            { "receiveCount", 0 }, { "canJoin", 1 },
                                                                            { "startValidTime", today0 },
                                                                            { "endValidTime", today0 + 30 * kDayMs } } },
                                                            { "grantList", grantList } } }) } };
    } else {
        auto item = cardItems.find(o.cardItemId);
        if (item != cardItems.end()) {
            const Json& it = item->second;
            int cardId = it.value("cardId", 0);
            std::int64_t days = it.value("validDayCount", 30);
            // Uses come from orderUseCount, falling back to exchangeTicketCount.
            int uses = it.value("orderUseCount", it.value("exchangeTicketCount", 0));
            HeldCard* held = nullptr;
            // If the user holds the card more than once, the last match is renewed.
            for (auto& h : u->cards)
                if (h.cinemaCardId == cardId)
                    held = &h;
            if (held) {
                // Renewal extends from the later of the current end and now, so unused time is
                // kept: an end 5 days ahead plus 30 days leaves 35 days.
                held->validEnd = std::max(held->validEnd, t) + days * kDayMs;
                held->left += uses;
                held->total += uses;
                held->itemId = o.cardItemId;
            } else {
                // A new holding gets the id 500000 plus nextId.
                u->cards.push_back({ 500000 + nextId++, cardId, o.cardItemId, t + days * kDayMs, uses, uses });
            }
        }
        o.awards = { { "grantSuccess", 1 }, { "hasActivityGrant", 0 }, { "activityGrantList", Json::array() } };
    }
}

bool Backend::Impl::markPaidLocked(const std::string& id)
{
    std::string orderId = id;
    // Accepts an order id, a payment id mapped in payments, or a mapped payment id prefixed with
    // wx.
    if (auto p = payments.find(id); p != payments.end())
        orderId = p->second;
    else if (id.rfind("wx", 0) == 0 && payments.count(id.substr(2)))
        orderId = payments[id.substr(2)];
    auto it = orders.find(orderId);
    if (it == orders.end())
        return false;
    Order& o = it->second;
    // Repeated notices for the same payment succeed without changing anything.
    if (o.payStatus == 1 || o.paymentArrived)
        return true;
    // Only a live order awaiting payment (orderStatus 10) can be paid.
    if (o.cancelled || o.orderStatus != 10)
        return false;
    o.paymentArrived = true;
    // With payAfterPolls pending, only the arrival is recorded; advancePayment completes the
    // payment on later polls.
    if (o.payAfterPolls > 0) {
        log("payment arrived for order " + o.id + "; it counts after " + std::to_string(o.payAfterPolls) + " status polls");
        return true;
    }
    completePayment(o);
    log("payment arrived for order " + o.id);
    return true;
}

} // namespace devserver
