// The road of a purchase: showtimes, seats, goods, cards and red packets, orders and their
// payment; the card pack; member cards, growth, activities and notices.
#include "Impl.h"
#include <algorithm>
#include <initializer_list>
#include <optional>

namespace devserver {

// Ticket sales for a show stop this many minutes before it starts. A show starting at 20:00 is
// sold until 19:45. From 19:45 exactly, the `<= now()` tests in the listing, the seat map, order
// creation and the unpaid-order helper all treat it as closed.
static const int kSaleEndMinutes = 15;
// Used only to pick a show's listing day. The start time is moved back this many hours before its
// local midnight is taken. A 01:30 show is moved to 19:30 of the day before and is listed under
// that date.
static const int kLateShowHours = 6;

// Lists the coming showtimes of one film at one cinema, grouped by local listing day and sorted by
// start time within each day. Each showtime carries a price list whose first entry is the price
// that applies to the caller. The cinema is checked first, so one that is unknown and shows a film
// that is also unknown gets the cinema error.
Reply Backend::Impl::showtimeList(Ctx& c)
{
    int cid = static_cast<int>(num(c.b, "cinemaId"));
    int mid = static_cast<int>(num(c.b, "movieId"));
    if (!cinemas.count(cid))
        return tFail(c, -140, "影院不存在");
    if (!films.count(mid))
        return tFail(c, -20, "影片不存在");
    // Stays null for anonymous callers and for users without a valid membership at this cinema. It
    // decides which price comes first and whether the card advertisement is shown.
    const HeldCard* member = c.user ? validMembership(*c.user, cid) : nullptr;
    std::map<std::int64_t, Json> byDay;
    for (const auto& [id, s] : showtimes) {
        // Skips showtimes of other cinemas or films, and those whose sale has already ended.
        if (s.cinemaId != cid || s.movieId != mid || s.start - kSaleEndMinutes * kMinuteMs <= now())
            continue;
        // The plain price carries card id -1 and an empty card name, which mark it as having no
        // card.
        Json basic = { { "priceBasic", s.priceBasic }, { "priceService", s.priceService }, { "cinemaCardId", -1 }, { "cinemaCardName", "" } };
        Json prices = Json::array();
        // The price that applies first; the other one for comparison.
        for (const auto& [cardId, card] : cards) {
            // Only cards of this cinema with a positive `ticketRate` produce a card price.
            if (card.value("cinemaId", 0) != cid || card.value("ticketRate", 0) <= 0)
                continue;
            Json cardPrice = { { "priceBasic", cardTicketPrice(card, s) }, { "priceService", s.priceService },
                               { "cinemaCardId", cardId }, { "cinemaCardName", card.value("cinemaCardName", "") } };
            // The held card's price always goes first, even if an earlier card already filled the
            // list. Any other card only fills an empty list, so at most two entries result.
            // Example: cards 5 and 7 both qualify and the member holds 7. Card 5 sets {basic,
            // card5}, then card 7 replaces it with {card7, basic}.
            if (member && member->cinemaCardId == cardId)
                prices = { cardPrice, basic };
            else if (prices.empty())
                prices = { basic, cardPrice };
        }
        // With no qualifying card the list holds only the plain price.
        if (prices.empty())
            prices.push_back(basic);
        // Sale opens seven days before the start, and its end matches the cut-off used by the
        // filter above.
        Json row = { { "showtimeId", s.id }, { "startPlayTime", s.start }, { "endPlayTime", s.end },
                     { "startSaleTime", s.start - 7 * kDayMs }, { "endSaleTime", s.start - kSaleEndMinutes * kMinuteMs },
                     { "isTicket", 1 }, { "language", s.language }, { "versionDesc", s.version }, { "hall", hallModel(s) },
                     { "displayPriceList", prices } };
        // A show before six in the morning belongs to the evening before, as cinemas list it.
        byDay[localMidnight(s.start - kLateShowHours * kHourMs)].push_back(row);
    }
    // `byDay` is ordered by midnight, so `dates` and `days` come out in the same ascending day
    // order and stay index-aligned.
    Json dates = Json::array(), days = Json::array();
    for (auto& [day, rows] : byDay) {
        // Showtimes are gathered in showtime-id order, not time order, so each day is sorted by
        // start time here.
        std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) { return a["startPlayTime"] < b["startPlayTime"]; });
        // Each listed date is given as noon of its local day rather than its midnight.
        dates.push_back(day + 12 * kHourMs);
        days.push_back({ { "showDate", formatLocal(day, "yyyy-MM-dd") }, { "showtimes", rows } });
    }
    // Becomes true when this cinema offers any card at all. The advertisement is shown only then,
    // and only to callers without a valid membership here, anonymous ones included.
    bool anyCard = false;
    for (const auto& [cardId, card] : cards)
        anyCard = anyCard || card.value("cinemaId", 0) == cid;
    return tOk(c, { { "cinema", cinemaInfo(cid) }, { "movie", movieInfo(mid) }, { "showDates", dates }, { "showtimes", days },
                    { "ad", { { "needShow", anyCard && !member ? 1 : 0 }, { "adText", "开通金卡，购票享8折优惠" } } } });
}

// Builds the seat map of one showtime: rows, areas and every grid cell, including aisle
// placeholders. It also returns the prices, the remaining free seats and the caller's unpaid order
// for this showtime, if any.
Reply Backend::Impl::showtimeSeats(Ctx& c)
{
    auto it = showtimes.find(num(c.b, "showtimeId"));
    if (it == showtimes.end())
        return tFail(c, -50, "场次不存在");
    const Showtime& s = it->second;
    // Same sale cut-off as the listing, so a closed showtime has no seat map.
    if (s.start - kSaleEndMinutes * kMinuteMs <= now())
        return tFail(c, -51, "该场次已停止售票");
    // The layout is dereferenced directly, so every showtime that reaches this point must resolve
    // to a layout.
    const Layout& l = *layoutOf(s);
    Json seats = Json::array(), rows = Json::array(), areas = Json::array();
    int remain = 0;
    for (int y = 0; y < l.rows; ++y) {
        // `rowId` is zero-based while the displayed row name starts at 1.
        rows.push_back({ { "rowId", y }, { "rowName", std::to_string(y + 1) } });
        std::string areaId;
        // When areas overlap, the last area whose row range covers this row wins. A row outside
        // every area gets an empty area id.
        for (const auto& a : l.areas)
            if (y >= a.fromRow && y <= a.toRow)
                areaId = a.id;
        bool couple = l.coupleRows.count(y);
        // Marks the first column after the latest aisle. Couple seats pair up counting from here,
        // so an aisle restarts the left/right alternation.
        int blockStart = 0;
        for (int x = 0; x < l.columns; ++x) {
            // Seat ids encode row and column, for example row 3, column 4 gives 305. Ids stay
            // distinct only while a row has fewer than 100 columns.
            int seatId = y * 100 + x + 1;
            // An aisle column still produces a cell, with seat id 0 and status 4, so the grid
            // keeps its shape. It also moves the pairing start past itself.
            if (l.aisles.count(x)) {
                blockStart = x + 1;
                seats.push_back({ { "seatId", 0 }, { "x", x }, { "y", y }, { "seatName", "" }, { "seatNumber", "" },
                                  { "seatType", 0 }, { "status", 4 }, { "areaId", areaId } });
                continue;
            }
            int type = 0;
            if (couple) {
                // In a couple row, an even offset from the block start is a left seat (type 2) and
                // an odd offset is a right seat (type 3). A left seat whose partner would be an
                // aisle or past the last column stays an ordinary seat (0). Example: aisle at
                // column 5, and a row ending at column 8. Columns 6 and 7 become 2 and 3, and
                // column 8 becomes 0.
                bool left = (x - blockStart) % 2 == 0;
                bool partnerOk = left ? x + 1 < l.columns && !l.aisles.count(x + 1) : true;
                type = partnerOk ? (left ? 2 : 3) : 0;
            }
            // Status 2 is the free status; order creation also requires it. Only such seats count
            // toward `remainSeat`.
            int status = seatStatus(s, seatId);
            if (status == 2)
                ++remain;
            seats.push_back({ { "seatId", seatId }, { "x", x }, { "y", y }, { "seatName", seatName(s, seatId) },
                              { "seatNumber", std::to_string(seatId) }, { "seatType", type }, { "status", status },
                              { "areaId", areaId } });
        }
    }
    for (const auto& a : l.areas)
        areas.push_back({ { "areaId", a.id }, { "areaName", a.name } });
    // Anonymous callers get empty ids. For a user, the match is a locked, unpaid, uncancelled
    // order for this showtime. If several match, the last one in order-id order is returned.
    std::string unpaid, unpaidSub;
    if (c.user)
        for (const auto& [id, o] : orders)
            if (o.userId == c.user->id && o.showtimeId == s.id && o.orderStatus == 10 && o.payStatus == 0 && !o.cancelled) {
                unpaid = id;
                unpaidSub = o.subId;
            }
    // Image entries in this copy are prefixed with the literal "{base}" marker, whether a single
    // string or each element of an array. Array elements must be strings, because
    // `get<std::string>` throws on anything else.
    Json images = filesHalls.value("seatImages", Json::object());
    for (auto& [k, v] : images.items()) {
        if (v.is_string())
            v = "{base}" + v.get<std::string>();
        else if (v.is_array())
            for (auto& e : v)
                e = "{base}" + e.get<std::string>();
    }
    const Json& film = films[s.movieId];
    // `cinemaPrice` is shown as the basic price plus 1000, so a basic price of 3500 shows 4500.
    // The member price list depends on the caller, which may be null.
    return tOk(c, { { "cinema", cinemaInfo(s.cinemaId) }, { "hall", hallModel(s) },
                    { "movie", { { "movieId", s.movieId }, { "movieTitle", film.value("title", "") },
                                 { "movieLogoUrl", pictureUrl("poster", std::to_string(s.movieId), "png", "!388") },
                                 { "rate", film.value("rate", "") }, { "duration", film.value("duration", "") } } },
                    { "showtime", { { "showtimeId", s.id }, { "startPlayTime", s.start }, { "language", s.language },
                                    { "version", s.version },
                                    { "priceList", { { "showtimeId", s.id }, { "priceBasic", s.priceBasic },
                                                     { "priceService", s.priceService }, { "cinemaPrice", s.priceBasic + 1000 },
                                                     { "memberPriceList", memberPriceList(s, c.user) } } } } },
                    { "seats", seats }, { "areaList", areas }, { "rowList", rows }, { "specialSeatImage", images },
                    { "orderId", unpaid }, { "subOrderId", unpaidSub }, { "remainSeat", remain }, { "isSale", 1 } });
}

// Lists a cinema's goods priced for the card id named in the request. A cinema not flagged
// `canBuyGoods` answers with an empty list rather than an error.
Reply Backend::Impl::goodsList(Ctx& c)
{
    int cid = static_cast<int>(num(c.b, "cinemaId"));
    auto cinema = cinemas.find(cid);
    if (cinema == cinemas.end())
        return tFail(c, -140, "影院不存在");
    Json list = Json::array();
    if (cinema->second.value("canBuyGoods", 0))
        for (const auto& [id, g] : goods)
            if (g.value("cinemaId", 0) == cid)
                list.push_back(goodsModel(g, static_cast<int>(num(c.b, "cinemaCardId"))));
    return tOk(c, { { "goodsList", list } });
}

// Lists the caller's held cards that can pay for tickets of this showtime, with how many tickets
// each may still cover. This needs a signed-in user, because `c.user` is dereferenced.
Reply Backend::Impl::cardUsableList(Ctx& c)
{
    auto it = showtimes.find(num(c.b, "showtimeId"));
    if (it == showtimes.end())
        return tFail(c, -50, "场次不存在");
    const Showtime& s = it->second;
    int tickets = static_cast<int>(num(c.b, "ticketCount"));
    Json list = Json::array();
    for (const auto& h : c.user->cards) {
        auto card = cards.find(h.cinemaCardId);
        // A holding is skipped when its card is unknown, belongs to another cinema, has expired or
        // has no uses left.
        if (card == cards.end() || card->second.value("cinemaId", 0) != s.cinemaId || h.validEnd <= now() || h.left <= 0)
            continue;
        int type = card->second.value("cardType", 0);
        // Only card types 1 and 2 can cover tickets. Other types, such as the time cards of type
        // 0, are left out.
        if (type != 1 && type != 2)
            continue;
        int used = 0;
        // Counts this holding's uses on completed orders (status 30) for the same film, over every
        // showtime of that film.
        for (const auto& [id, o] : orders) {
            auto os = showtimes.find(o.showtimeId);
            if (o.taopiaoId == h.id && o.orderStatus == 30 && os != showtimes.end() && os->second.movieId == s.movieId)
                used += o.taopiaoCount;
        }
        // `canUseMaxCount` is the smallest of uses left, tickets asked and 4: 10 left and 3
        // tickets gives 3. Type 1 reports -1 for the per-film limit. Type 2 reports 4 minus the
        // film's uses, never below 0: 3 used gives 1.
        list.push_back({ { "id", h.id }, { "cardType", type }, { "cardItemName", card->second.value("cinemaCardName", "") },
                         { "cardId", h.cinemaCardId }, { "canUseMaxCount", std::min({ h.left, tickets, 4 }) },
                         { "totalUseCount", h.total }, { "validEndTime", h.validEnd },
                         { "currMovieCanUseMaxCount", type == 1 ? -1 : std::max(0, 4 - used) },
                         { "currMovieUsedCount", used }, { "leftUseCount", h.left } });
    }
    return tOk(c, { { "cinemaCardItemList", list } });
}

// Groups the caller's usable red packets by type, for an order still being composed, and tells how
// many of each group may be applied at once.
Reply Backend::Impl::redPacketCombine(Ctx& c)
{
    // A request without a showtime is taken to be a member-card order.
    bool cardOrder = num(c.b, "showtimeId") == 0;
    bool hasGoods = c.b.contains("goodsIdAndCountList") && c.b["goodsIdAndCountList"].is_array() && !c.b["goodsIdAndCountList"].empty();
    std::map<int, std::vector<const RedPacket*>> byType;
    // Usable means not deleted, status 2, not expired and not already held by an order.
    // `holdRedPackets` applies the same test.
    for (const auto& r : c.user->redPackets)
        if (!r.deleted && r.status == 2 && r.validEnd > now() && r.heldBy.empty())
            byType[r.typeId].push_back(&r);
    int tickets = static_cast<int>(num(c.b, "ticketCount"));
    Json list = Json::array();
    for (const auto& [typeId, held] : byType) {
        const Json& t = rpTypes[typeId];
        int kind = t.value("redPacketType", 0);
        // Card orders accept only kind 3. Ticket orders accept kind 0, and kind 4 only when the
        // request also carries goods.
        if (cardOrder ? kind != 3 : !(kind == 0 || (kind == 4 && hasGoods)))
            continue;
        int limit = t.value("useLimit", 0);
        // A use limit of 2 allows one packet. A limit of 1 allows the ticket count (at least 1)
        // for kind 0, or 4 for other kinds. Any other limit allows the whole group. The result is
        // then capped by the group size: limit 1, kind 0 and 3 tickets allows 3 from a group of 5,
        // but only 2 from a group of 2.
        int maxCount = limit == 2 ? 1 : limit == 1 ? (kind == 0 ? std::max(1, tickets) : 4) : static_cast<int>(held.size());
        Json ids = Json::array();
        for (const auto* r : held)
            ids.push_back(r->id);
        // The group's dates and `redPacketId` come from its first packet in the user's list.
        // `combineRedPackIdList` carries every packet id of the group.
        list.push_back({ { "redPacketName", t.value("redPacketName", "") }, { "validEndTime", held.front()->validEnd },
                         { "validStartTime", held.front()->validStart }, { "redPacketType", kind },
                         { "redPacketId", held.front()->id }, { "useStatus", 2 }, { "useLimit", limit },
                         { "worth", t.value("worth", 0) }, { "useMaxCount", std::min<int>(maxCount, static_cast<int>(held.size())) },
                         { "movieLimitCount", t.value("movieLimitCount", 0) }, { "totalCount", held.size() },
                         { "combineRedPackIdList", ids }, { "activityId", 0 }, { "common", t.value("common", 0) } });
    }
    return tOk(c, { { "redPacketList", list } });
}

// Takes the held red packets named by `ids` for an order; an error text when one cannot be used.
// What an order costs, for ticket and member-card orders alike: each part (tickets, goods, the
// card item) less the red packets taken off it, never below nothing; one fen when red packets
// cover the whole order, so that a payment still takes place (the app shows "实付 ¥0.01" and the
// minimum-pay tip then). An order that costs nothing without red packets needs no payment.
struct PricedPart {
    // Amounts are in the smallest currency unit, fen, so one fen is 1.
    int price = 0;
    int deduction = 0; // the red packets' worth for this part
};
// Each part is reduced on its own, so a surplus deduction on one part never lowers another.
// Example: tickets 7000 less 2000 and goods 1500 less 3000 give 5000 + 0 = 5000. Tickets 1000 less
// 2000 alone give 0, which becomes 1 when red packets were used.
static int amountToPay(std::initializer_list<PricedPart> parts, bool redPacketsUsed)
{
    int total = 0;
    for (const auto& part : parts)
        total += std::max(0, part.price - part.deduction);
    return total == 0 && redPacketsUsed ? 1 : total;
}

// Checks every requested packet before holding any, so a refusal leaves none held. `worthByKind`
// may already hold partial sums by then. The caller passes the kinds that fit its order type and
// receives the summed worth per kind.
static std::string holdRedPackets(User& u, const std::vector<std::int64_t>& ids, const std::string& orderId,
                                  const std::map<int, Json>& types, std::set<int> allowedKinds, std::int64_t now,
                                  std::map<int, int>& worthByKind)
{
    std::vector<RedPacket*> taken;
    std::map<int, int> nonCommonKinds; // by part of the order (tickets, goods, card)
    std::set<int> typesUsed;
    for (auto id : ids) {
        RedPacket* found = nullptr;
        for (auto& r : u.redPackets)
            if (r.id == id)
                found = &r;
        // Same usability test as the combine list. A packet already held by another order, or an
        // unknown id, refuses the whole selection.
        if (!found || found->deleted || found->status != 2 || found->validEnd <= now || !found->heldBy.empty())
            return "红包不可用，请重新选择";
        // `at` throws when a packet's type is missing from the type table.
        const Json& t = types.at(found->typeId);
        int kind = t.value("redPacketType", 0);
        if (!allowedKinds.count(kind))
            return "红包不适用于本订单";
        // Counts distinct non-general types per kind, so several packets of one non-general type
        // count once. Example: two packets of non-general type 8 and one of general type 9, all
        // kind 0, pass. Adding non-general type 10 of kind 0 makes the count 2 and refuses the
        // selection.
        if (!typesUsed.count(found->typeId) && !t.value("common", 0))
            ++nonCommonKinds[kind];
        typesUsed.insert(found->typeId);
        // Every packet adds its full worth, so three packets worth 500 give 1500 for their kind.
        worthByKind[kind] += t.value("worth", 0);
        taken.push_back(found);
    }
    // A red packet that is not general combines only with general ones on its part of the order.
    for (const auto& [kind, n] : nonCommonKinds)
        if (n > 1)
            return "所选红包不能同时使用";
    // Packets are marked only after every check has passed. The mark keeps them out of combine
    // lists and other orders until released.
    for (auto* r : taken)
        r->heldBy = orderId;
    return {};
}

// Creates a ticket order for the signed-in user. It checks the showtime, the single-unpaid rule
// and the seats, then prices the tickets by card entry or count card, adds goods and holds red
// packets. Finally it compares the app's total and stores the order with its goods orders. Every
// refusal before storing leaves no order behind.
Reply Backend::Impl::orderCreate(Ctx& c)
{
    User& u = *c.user;
    auto it = showtimes.find(num(c.b, "showtimeId"));
    if (it == showtimes.end())
        return tFail(c, -50, "场次不存在");
    const Showtime& s = it->second;
    // Same sale cut-off as the listing and seat map.
    if (s.start - kSaleEndMinutes * kMinuteMs <= now())
        return tFail(c, -51, "该场次已停止售票");
    if (!cinemas[s.cinemaId].value("canBuyTicket", 0))
        return tFail(c, -52, "该影院暂不支持在线购票");
    // One unpaid ticket order at a time; the card pack shows it for paying or cancelling.
    for (const auto& [id, o] : orders)
        if (o.userId == u.id && o.kind == 1 && (o.orderStatus == 0 || (o.orderStatus == 10 && o.payStatus == 0)) && !o.cancelled)
            return tFail(c, -37, "您有一笔未支付的订单，请先支付或取消");

    // Seat ids use the row × 100 + column + 1 scheme of the seat map.
    std::vector<int> seats;
    for (auto id : numList(c.b, "seatIds"))
        seats.push_back(static_cast<int>(id));
    // An order has one to four seats.
    if (seats.empty() || seats.size() > 4)
        return tFail(c, -40, "请选择1至4个座位");
    // A repeated seat id makes the set smaller than the list, and the order is refused.
    std::set<int> unique(seats.begin(), seats.end());
    if (unique.size() != seats.size())
        return tFail(c, -40, "座位重复");
    const Layout& l = *layoutOf(s);
    // Each seat must exist and be free (status 2). A couple seat also needs its partner in the
    // same order: choosing 305 without its partner 306 is refused.
    for (int seat : seats) {
        if (!seatExists(s, seat))
            return tFail(c, -41, "座位不存在");
        if (seatStatus(s, seat) != 2)
            return tFail(c, -42, "座位已被占用，请重新选座");
        int partner = couplePartner(l, seat);
        if (partner && !unique.count(partner))
            return tFail(c, -43, "情侣座需两个座位一起购买");
    }

    // The order is built locally and stored only at the end, so every early return leaves `orders`
    // unchanged.
    Order o;
    o.id = newId("ZQTKT");
    o.subId = newId("ZQSUB");
    o.userId = u.id;
    o.cinemaId = s.cinemaId;
    o.showtimeId = s.id;
    o.seats = seats;
    o.createTime = now();
    // The payment deadline comes from the commerce settings, 15 minutes when unset.
    o.payEndTime = o.createTime + filesCommerce.value("orderLockMinutes", 15) * kMinuteMs;
    // Tickets are priced by the price entry the app names (0: no card); a count card's entry takes
    // one use of the card.
    int unit = s.priceBasic;
    // -1 means no card, as in the listing's price entries.
    o.cinemaCardId = -1;
    // The entry must be one of the member prices offered to this user for this showtime. Any other
    // id is refused.
    if (std::int64_t entryId = num(c.b, "cikaOrCardItemId")) {
        const Json entries = memberPriceList(s, &u);
        const Json* entry = nullptr;
        for (const auto& e : entries)
            if (e.value("id", std::int64_t(0)) == entryId)
                entry = &e;
        if (!entry)
            return tFail(c, -44, "会员卡不可用，请重新选择");
        unit = entry->value("memberPrice", 0);
        o.cinemaCardId = entry->value("cinemaCardId", 0);
        // A card entry of type 1 records the user's holding of that card in `cikaId`.
        if (entry->value("cardType", 0) == 1)
            o.cikaId = validCard(u, o.cinemaCardId)->id;
    }
    o.serviceFee = s.priceService;
    int covered = 0;
    // A count card paying for tickets is named by holding id. It must be known, unexpired, belong
    // to this cinema and not be of type 1.
    if (std::int64_t item = num(c.b, "taopiaoItemId")) {
        const HeldCard* held = nullptr;
        for (const auto& h : u.cards)
            if (h.id == item)
                held = &h;
        auto card = held ? cards.find(held->cinemaCardId) : cards.end();
        if (card == cards.end() || held->validEnd <= now())
            return tFail(c, -44, "会员卡余额不足或已过期");
        if (card->second.value("cinemaId", 0) != s.cinemaId || card->second.value("cardType", 0) == 1)
            return tFail(c, -44, "该卡不能在本影院使用");
        // The number of covered tickets must lie between 1 and the smallest of uses left, seats
        // and 4. With 2 uses left and 3 seats, at most 2 can be covered.
        covered = static_cast<int>(num(c.b, "useTaopiaoTicketCount"));
        if (covered < 1 || covered > std::min({ held->left, static_cast<int>(seats.size()), 4 }))
            return tFail(c, -44, "会员卡余额不足或已过期");
        o.taopiaoId = item;
        o.taopiaoCount = covered;
    }
    // Covered seats cost nothing here. Example: 3 seats, 2 covered, unit 3000, service 300 gives 1
    // × 3300 = 3300.
    o.ticketTotal = (static_cast<int>(seats.size()) - covered) * (unit + s.priceService);
    // The undiscounted total prices every seat at basic plus service: 3 × (3500 + 300) = 11400.
    int notDiscount = static_cast<int>(seats.size()) * (s.priceBasic + s.priceService);

    // Goods, priced for the card of the ticket price entry.
    int goodsTotal = 0;
    std::vector<GoodsOrder> newGoods;
    // An empty goods array is still refused at a cinema that sells no goods.
    if (c.b.contains("goodsIdAndCountList") && c.b["goodsIdAndCountList"].is_array()) {
        if (!cinemas[s.cinemaId].value("canBuyGoods", 0))
            return tFail(c, -601, "影院暂停卖品销售，可只购买影票");
        for (const auto& e : c.b["goodsIdAndCountList"]) {
            int gid = 0, count = 0;
            // Each entry is a "goodsId-count" string: "12-2" asks for two of goods 12. A count
            // below 1 or an unparsable entry is refused.
            if (!e.is_string() || std::sscanf(e.get<std::string>().c_str(), "%d-%d", &gid, &count) != 2 || count < 1)
                return tFail(c, -600, "卖品信息有误，请重新选择");
            auto g = goods.find(gid);
            if (g == goods.end() || g->second.value("cinemaId", 0) != s.cinemaId)
                return tFail(c, -600, "卖品已下架，请重新选择");
            // A count above `maxSelectCount` is refused; the limit is 1 when the goods give none.
            if (count > g->second.value("maxSelectCount", 1))
                return tFail(c, -600, "卖品库存不足，请重新选择");
            GoodsOrder go;
            go.id = newId("ZQGDS");
            go.parentId = o.id;
            go.userId = u.id;
            go.cinemaId = s.cinemaId;
            go.goodsId = gid;
            go.count = count;
            std::string cardName;
            // The returned price includes the service part. The goods are priced for the card of
            // the ticket price entry, or -1 for no card. Example: price 2500, service 200, count 2
            // gives unit 2300 and total 5000.
            int price = goodsUnitPrice(g->second, o.cinemaCardId, &cardName);
            go.servicePrice = g->second.value("priceService", 0);
            go.unitPrice = price - go.servicePrice;
            go.totalPrice = price * count;
            go.createTime = o.createTime;
            // Valid until the last millisecond of the day `validDays` after today. With 30 days
            // that is today's midnight plus 31 days minus 1 ms.
            go.validEnd = today0 + (g->second.value("validDays", 30) + 1) * kDayMs - 1;
            goodsTotal += go.totalPrice;
            // The undiscounted total adds goods at basic price plus service.
            notDiscount += (g->second.value("priceBasic", 0) + go.servicePrice) * count;
            newGoods.push_back(go);
        }
    }

    std::map<int, int> worth;
    // Ticket orders take kind 0 packets for tickets and kind 4 packets for goods. Their worth goes
    // to the matching part below.
    std::string rpError = holdRedPackets(u, numList(c.b, "redPacketIds"), o.id, rpTypes, { 0, 4 }, now(), worth);
    if (!rpError.empty())
        return tFail(c, -45, rpError);
    o.redPackets = numList(c.b, "redPacketIds");
    // A missing kind reads as 0, so parts without packets keep their full price.
    o.totalPrice = amountToPay({ { o.ticketTotal, worth[0] }, { goodsTotal, worth[4] } }, !o.redPackets.empty());
    o.notDiscountTotalPrice = notDiscount;
    // The discount is never reported below zero.
    o.discountPrice = std::max(0, notDiscount - o.totalPrice);
    // A check on the app's pricing: an order it priced differently is refused.
    if (c.b.contains("clientCalculationTotalPrice")) {
        const Json& v = c.b["clientCalculationTotalPrice"];
        // The app's value is rounded, so 5000.4 matches 5000. A non-number becomes -1, which can
        // never equal a total because totals are never negative.
        long client = v.is_number() ? std::lround(v.get<double>()) : -1;
        if (client != o.totalPrice) {
            log("order refused: the app computed " + std::to_string(client) + ", the server " + std::to_string(o.totalPrice));
            // No order will be stored, so the packets this order just took are released.
            for (auto& r : u.redPackets)
                if (r.heldBy == o.id)
                    r.heldBy.clear();
            return tFail(c, -46, "订单金额有误，请重新下单");
        }
    }
    // A scripted lock applies to this one order and is then cleared. The order starts in locking
    // status 0, and `orderStatus` reports its outcome after the given number of polls.
    if (nextOrderLock) {
        std::tie(o.lockPolls, o.lockOutcome) = *nextOrderLock;
        nextOrderLock.reset();
        o.orderStatus = 0;
    }
    // Goods orders are stored only now, each linked to the ticket order by id.
    for (auto& go : newGoods) {
        o.goodsOrders.push_back(go.id);
        goodsOrders[go.id] = go;
    }
    // The payment switches act on the local copy before it is stored.
    applyPaymentSwitches(o);
    orders[o.id] = o;
    log("order " + o.id + " created, seats locked for 15 minutes");
    return tOk(c, { { "orderId", o.id }, { "subOrderId", o.subId }, { "orderStatus", o.orderStatus } });
}

// Returns null for an unknown id or another user's order. Cancelled and deleted orders are still
// returned; callers decide about those.
static Order* ownOrder(std::map<std::string, Order>& orders, const std::string& id, const User& u)
{
    auto it = orders.find(id);
    if (it == orders.end() || it->second.userId != u.id)
        return nullptr;
    return &it->second;
}

// Reports an order's lock and payment state. Each call can advance it: a scripted lock counts
// down, a free verified order is completed, and any other order goes through `advancePayment`.
Reply Backend::Impl::orderStatus(Ctx& c)
{
    Order* o = ownOrder(orders, text(c.b, "orderId"), *c.user);
    if (!o)
        return tFail(c, -21, "订单不存在");
    // A scripted lock: "locking" (0) for the given polls, then its outcome.
    if (o->orderStatus == 0 && !o->cancelled) {
        // With two polls scripted, the first two calls report 0 and the third applies the outcome.
        if (o->lockPolls > 0) {
            --o->lockPolls;
            return tOk(c, { { "orderId", o->id }, { "orderStatus", 0 }, { "payStatus", o->payStatus } });
        }
        // The scripted outcome replaces the locking status. Any outcome other than 10 cancels the
        // order and releases it.
        o->orderStatus = o->lockOutcome;
        if (o->orderStatus != 10) {
            o->cancelled = true;
            releaseOrder(*o);
        }
        return tOk(c, { { "orderId", o->id }, { "orderStatus", o->orderStatus }, { "payStatus", o->payStatus } });
    }
    // An order that needs no payment completes as soon as it is verified.
    if (o->orderStatus == 10 && o->payStatus == 0 && o->totalPrice == 0 && !o->cancelled && !o->paymentArrived)
        markPaidLocked(o->id);
    else
        advancePayment(*o);
    return tOk(c, { { "orderId", o->id }, { "orderStatus", o->orderStatus }, { "payStatus", o->payStatus } });
}

// Deleted orders are hidden, but cancelled ones can still be read.
Reply Backend::Impl::orderInfo(Ctx& c)
{
    Order* o = ownOrder(orders, text(c.b, "orderId"), *c.user);
    if (!o || o->deleted)
        return tFail(c, -21, "订单不存在");
    return tOk(c, orderInfoModel(*o));
}

// An order counts as past when its showtime has ended, when it is not completed (status 30), or
// when it has any refund. A missing showtime counts as not ended.
static bool orderIsPast(const Backend::Impl& d, const Order& o)
{
    auto s = d.showtimes.find(o.showtimeId);
    bool ended = s != d.showtimes.end() && s->second.end < d.now();
    return ended || o.orderStatus != 30 || o.refundStatus != 0;
}

// Lists the caller's ticket orders, newest first. Order type "2" asks for the history; anything
// else asks for the current list. Cancelled and deleted orders never appear.
Reply Backend::Impl::orderTicketList(Ctx& c)
{
    bool valid = text(c.b, "orderType") != "2";
    Json common = Json::array(), refunds = Json::array();
    Json notPay;
    std::vector<const Order*> mine;
    for (const auto& [id, o] : orders)
        if (o.userId == c.user->id && o.kind == 1 && !o.cancelled && !o.deleted)
            mine.push_back(&o);
    // Newest first by creation time.
    std::sort(mine.begin(), mine.end(), [](const Order* a, const Order* b) { return a->createTime > b->createTime; });
    for (const Order* o : mine) {
        // An unpaid order stays out of both lists and is offered as `notPayOrder`, which only the
        // current list carries. With several, the oldest wins because it is assigned last.
        if (o->orderStatus == 10 && o->payStatus == 0) {
            notPay = orderListItem(*o);
            continue;
        }
        // The current list keeps orders that are not past, and the history keeps past ones.
        if (orderIsPast(*this, *o) == valid)
            continue;
        common.push_back(orderListItem(*o));
        // In the history, an order with any refund status also appears in `refundOrders`.
        if (!valid && o->refundStatus)
            refunds.push_back(orderListItem(*o));
    }
    Json payload = { { "commonOrders", common }, { "nextSeq", "" }, { "orderType", valid ? 1 : 2 } };
    if (valid && !notPay.is_null())
        payload["notPayOrder"] = notPay;
    if (!valid)
        payload["refundOrders"] = refunds;
    return tOk(c, payload);
}

// Cancels an unpaid order of the caller and releases it. An order whose payment has arrived or is
// marked paid cannot be cancelled.
Reply Backend::Impl::orderCancel(Ctx& c)
{
    Order* o = ownOrder(orders, text(c.b, "orderId"), *c.user);
    if (!o || o->cancelled)
        return tFail(c, -21, "订单不存在");
    if (o->payStatus == 1 || o->paymentArrived)
        return tFail(c, -22, "订单已支付，不能取消");
    o->cancelled = true;
    o->orderStatus = 100;
    releaseOrder(*o);
    // The reply lists the seats as a comma-separated string, such as "305,306".
    std::string numbers;
    for (int seat : o->seats)
        numbers += (numbers.empty() ? "" : ",") + std::to_string(seat);
    return tOk(c, { { "seatNumbers", numbers }, { "respMsg", "订单已取消" } });
}

Reply Backend::Impl::orderDeleteSub(Ctx& c)
{
    // This call answers success with status 0.
    std::string id = text(c.b, "subOrderId");
    int type = static_cast<int>(num(c.b, "subOrderType"));
    // Success is built with `jsonReply` directly instead of `tOk`, so its fields are fixed here.
    auto ok = [&] { return jsonReply({ { "respStatus", 0 }, { "respMsg", "删除成功" }, { "isSuccess", 1 }, { "status", 1 }, { "seq", randomHex(4) } }); };
    // Type 4 names a goods order. It can be deleted only once claimed or expired.
    if (type == 4) {
        auto g = goodsOrders.find(id);
        if (g == goodsOrders.end() || g->second.userId != c.user->id || g->second.deleted)
            return tFail(c, -21, "订单不存在");
        if (g->second.useStatus == 0 && g->second.validEnd > now())
            return tFail(c, -23, "卖品尚未领取，不能删除");
        g->second.deleted = true;
        return ok();
    }
    // Otherwise the sub-order id is looked up among ticket and card orders. Unpaid orders already
    // count as past, which is why the second test refuses them separately. Cancelled orders
    // (status 100) can be deleted.
    for (auto& [oid, o] : orders) {
        if (o.subId != id || o.userId != c.user->id || o.deleted)
            continue;
        if (!orderIsPast(*this, o) || (o.orderStatus == 10 && o.payStatus == 0))
            return tFail(c, -23, "订单尚未完成，不能删除");
        o.deleted = true;
        return ok();
    }
    return tFail(c, -21, "订单不存在");
}

// Creates a member-card order for the signed-in user. Any unpaid card order is replaced first,
// then the card validity limit is checked, red packets of kind 3 are held and the price is set.
Reply Backend::Impl::orderCreateCard(Ctx& c)
{
    User& u = *c.user;
    auto item = cardItems.find(static_cast<int>(num(c.b, "cinemaCardItemId")));
    // The item must belong to the cinema named in the request.
    if (item == cardItems.end() || item->second.value("cinemaId", 0) != num(c.b, "cinemaId"))
        return tFail(c, -30, "会员卡不存在");
    // An earlier unpaid card order gives way to the new one (the app cannot show it to pay).
    for (auto& [id, o] : orders)
        if (o.userId == u.id && o.kind == 2 && o.orderStatus == 10 && o.payStatus == 0 && !o.cancelled) {
            o.cancelled = true;
            o.orderStatus = 100;
            releaseOrder(o);
        }
    const Json& it = item->second;
    auto card = cards.find(it.value("cardId", 0));
    // A time card (type 0) still valid more than 400 days from now cannot be extended. Example:
    // 410 days left is refused, 390 days is not.
    if (const HeldCard* held = validCard(u, it.value("cardId", 0)); held && card != cards.end()
        && card->second.value("cardType", 0) == 0 && held->validEnd > now() + 400 * kDayMs)
        return tFail(c, -31, "会员卡有效期已达上限");
    Order o;
    o.id = newId("ZQCRD");
    o.subId = newId("ZQSUB");
    o.userId = u.id;
    o.kind = 2;
    o.cinemaId = it.value("cinemaId", 0);
    o.cardItemId = it.value("id", 0);
    o.createTime = now();
    o.payEndTime = o.createTime + filesCommerce.value("orderLockMinutes", 15) * kMinuteMs;
    // A nonzero discount price replaces the list price.
    int price = it.value("discountPrice", 0) ? it.value("discountPrice", 0) : it.value("price", 0);
    std::map<int, int> worth;
    // Card orders accept only kind 3 red packets.
    std::string rpError = holdRedPackets(u, numList(c.b, "redPacketIds"), o.id, rpTypes, { 3 }, now(), worth);
    if (!rpError.empty())
        return tFail(c, -45, rpError);
    o.redPackets = numList(c.b, "redPacketIds");
    o.totalPrice = amountToPay({ { price, worth[3] } }, !o.redPackets.empty());
    o.notDiscountTotalPrice = it.value("price", 0);
    // The discount is measured from the item's list price, so any discount price counts as part of
    // it.
    o.discountPrice = o.notDiscountTotalPrice - o.totalPrice;
    applyPaymentSwitches(o);
    orders[o.id] = o;
    return tOk(c, { { "orderId", o.id }, { "subCinemaCardOrderId", o.subId } });
}

// Returns the awards recorded for a paid order. Before payment, or with nothing recorded, it
// answers with an empty grant instead of an error.
Reply Backend::Impl::orderAwards(Ctx& c)
{
    Order* o = ownOrder(orders, text(c.b, "orderId"), *c.user);
    if (!o)
        return tFail(c, -21, "订单不存在");
    if (o->payStatus != 1 || o->awards.is_null())
        return tOk(c, { { "grantSuccess", 0 }, { "hasActivityGrant", 0 }, { "activityGrantList", Json::array() } });
    return tOk(c, o->awards);
}

// ---- card pack -----------------------------------------------------------------------------

Reply Backend::Impl::cardPackList(Ctx& c)
{
    User& u = *c.user;
    // Order type 2 is the history; when the field is missing it defaults to 1, the current view.
    bool valid = num(c.b, "orderType", 1) != 2;
    // Goods and gifts are included unless the request explicitly says otherwise.
    bool withGoods = !c.b.contains("includeGoods") || truthy(c.b, "includeGoods");
    bool withGifts = !c.b.contains("includeGift") || truthy(c.b, "includeGift");
    // `at` is the sort key. Orders and goods use their creation time, while coupons and red
    // packets use their end of validity.
    struct Item { std::int64_t at; Json json; };
    std::vector<Item> items;
    Json notPay, refunds = Json::array();
    // Ticket orders are split as in `orderTicketList`. Here, though, only refund status 1 goes
    // into `refundOrders`.
    for (const auto& [id, o] : orders) {
        if (o.userId != u.id || o.kind != 1 || o.cancelled || o.deleted)
            continue;
        if (o.orderStatus == 10 && o.payStatus == 0) {
            notPay = orderListItem(o);
            continue;
        }
        if (orderIsPast(*this, o) == valid)
            continue;
        items.push_back({ o.createTime, { { "dataType", 1 }, { "orderInfo", orderListItem(o) } } });
        if (!valid && o.refundStatus == 1)
            refunds.push_back(orderListItem(o));
    }
    if (withGoods)
        for (const auto& [id, g] : goodsOrders) {
            if (g.userId != u.id || g.deleted || g.subOrderStatus != 30)
                continue;
            // Completed goods orders (status 30) are current while unclaimed and unexpired, and
            // history otherwise.
            bool usable = g.useStatus == 0 && g.validEnd > now();
            if (usable != valid)
                continue;
            items.push_back({ g.createTime, { { "dataType", 4 }, { "goodsInfo", goodsOrderModel(g, false) } } });
        }
    if (withGifts) {
        for (const auto& cp : u.coupons) {
            if (cp.deleted)
                continue;
            Json m = couponModel(cp);
            // Coupons with status 2 are current; all others go to the history.
            if ((m["couponStatus"] == 2) != valid)
                continue;
            items.push_back({ cp.validEnd, { { "dataType", couponTypes[cp.typeId].value("dataType", 2) }, { "couponInfo", m } } });
        }
        // Red packets are shown one per group of type, end time and status. Held packets are not
        // shown, and status 2 past its end is treated as 3.
        std::set<std::tuple<int, std::int64_t, int>> groups;
        for (const auto& r : u.redPackets) {
            if (r.deleted || !r.heldBy.empty())
                continue;
            int status = r.status == 2 && r.validEnd < now() ? 3 : r.status;
            if ((status == 2) != valid || !groups.insert({ r.typeId, r.validEnd, status }).second)
                continue;
            items.push_back({ r.validEnd, { { "dataType", rpTypes[r.typeId].value("dataType", 5) },
                                            { "couponInfo", redPacketGroupModel(u, r) } } });
        }
    }
    // Newest first. Stable sorting keeps equal keys in gathering order: orders, goods, coupons,
    // then red packets.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at > b.at; });
    const size_t pageSize = 10;
    // `nextSeq` is an offset into the sorted items; negative values read as 0. With 23 items,
    // offset 10 returns items 10–19 with next "20", and offset 20 returns 20–22 with an empty
    // next.
    size_t from = static_cast<size_t>(std::max<std::int64_t>(0, num(c.b, "nextSeq", 0)));
    Json list = Json::array();
    for (size_t i = from; i < items.size() && i < from + pageSize; ++i)
        list.push_back(items[i].json);
    std::string next = from + pageSize < items.size() ? std::to_string(from + pageSize) : "";
    Json payload = { { "commonList", list }, { "nextSeq", next }, { "orderType", valid ? 1 : 2 } };
    if (valid && !notPay.is_null())
        payload["notPayOrder"] = notPay;
    if (!valid)
        payload["refundOrders"] = refunds;
    return tOk(c, payload);
}

// Returns the first undeleted coupon with this id, or null.
static Coupon* ownCoupon(User& u, std::int64_t id)
{
    for (auto& cp : u.coupons)
        if (cp.id == id && !cp.deleted)
            return &cp;
    return nullptr;
}

Reply Backend::Impl::cardPackCouponInfo(Ctx& c)
{
    Coupon* cp = ownCoupon(*c.user, num(c.b, "couponId"));
    if (!cp)
        return tFail(c, -32, "券不存在");
    return tOk(c, { { "couponInfo", couponModel(*cp) } });
}

// Marks a coupon as used. It must be neither used nor expired, and a code-exchange coupon
// (`exchangeType` 1) also needs the cinema staff code.
Reply Backend::Impl::cardPackUseCoupon(Ctx& c)
{
    Coupon* cp = ownCoupon(*c.user, num(c.b, "couponId"));
    if (!cp)
        return tFail(c, -32, "券不存在");
    if (cp->status == 1)
        return tFail(c, -33, "该券已使用");
    // Status 3 and a passed end date are both treated as expired.
    if (cp->status == 3 || cp->validEnd < now())
        return tFail(c, -34, "该券已过期");
    const Json& t = couponTypes[cp->typeId];
    if (t.value("exchangeType", 0) == 1) {
        std::string code = text(c.b, "userCode");
        std::string staff = cinemas.count(cp->cinemaId) ? cinemas[cp->cinemaId].value("staffCode", "") : "";
        // An empty code is always refused, whatever the cinema's staff code.
        if (code.empty() || code != staff)
            return tFail(c, -35, "验证码错误，请联系影城工作人员");
    }
    cp->status = 1;
    cp->useDate = now();
    return tOk(c, { { "respMsg", "领取成功" } });
}

// Deletes a used or expired coupon or red packet group by id, trying coupons first. Current ones
// are refused.
Reply Backend::Impl::cardPackDeleteCoupon(Ctx& c)
{
    std::int64_t id = num(c.b, "couponId");
    if (Coupon* cp = ownCoupon(*c.user, id)) {
        if (cp->status == 2 && cp->validEnd > now())
            return tFail(c, -36, "未使用的券不能删除");
        cp->deleted = true;
        return tOk(c, { { "isSuccess", 1 }, { "status", 1 } });
    }
    for (auto& r : c.user->redPackets) {
        if (r.id != id || r.deleted)
            continue;
        // An unused packet past its end counts as expired (3), so it can be deleted.
        int status = r.status == 2 && r.validEnd < now() ? 3 : r.status;
        if (status == 2)
            return tFail(c, -36, "未使用的红包不能删除");
        // The card pack shows red packets of one kind and end together; they go together.
        for (auto& other : c.user->redPackets)
            if (other.typeId == r.typeId && other.validEnd == r.validEnd && other.status == r.status && other.heldBy.empty())
                other.deleted = true;
        return tOk(c, { { "isSuccess", 1 }, { "status", 1 } });
    }
    return tFail(c, -32, "券不存在");
}

// Shows one of the caller's goods orders in full detail; deleted ones are hidden.
Reply Backend::Impl::cardPackGoodsInfo(Ctx& c)
{
    auto g = goodsOrders.find(text(c.b, "subGoodsOrderId"));
    if (g == goodsOrders.end() || g->second.userId != c.user->id || g->second.deleted)
        return tFail(c, -21, "订单不存在");
    return tOk(c, { { "goodsOrder", goodsOrderModel(g->second, true) } });
}

// Hands over a completed goods order once. It must be unclaimed and unexpired, and it needs the
// staff code unless the goods are handed over by button.
Reply Backend::Impl::cardPackExchangeGoods(Ctx& c)
{
    auto g = goodsOrders.find(text(c.b, "subGoodsOrderId"));
    if (g == goodsOrders.end() || g->second.userId != c.user->id || g->second.deleted || g->second.subOrderStatus != 30)
        return tFail(c, -21, "订单不存在");
    GoodsOrder& go = g->second;
    if (go.useStatus == 1)
        return tFail(c, -33, "卖品已领取");
    if (go.validEnd < now())
        return tFail(c, -34, "卖品已过期");
    // Goods handed over by button need no staff code.
    auto gd = goods.find(go.goodsId);
    // Goods missing from the catalogue, or without an exchange type, count as needing the code,
    // because the default here is 1.
    const bool byButton = gd != goods.end() && gd->second.value("exchangeType", 1) == 0;
    std::string staff = cinemas.count(go.cinemaId) ? cinemas[go.cinemaId].value("staffCode", "") : "";
    if (!byButton && text(c.b, "userCode") != staff)
        return tFail(c, -35, "验证码错误，请联系影城工作人员");
    go.useStatus = 1;
    go.exchangeTime = now();
    return tOk(c, { { "respMsg", "领取成功" } });
}

// Held red packets can still be viewed; deleted ones cannot.
Reply Backend::Impl::cardPackRedPacketInfo(Ctx& c)
{
    std::int64_t id = num(c.b, "redPacketId");
    for (const auto& r : c.user->redPackets)
        if (r.id == id && !r.deleted)
            return tOk(c, { { "redPacket", redPacketModel(*c.user, r) } });
    return tFail(c, -32, "红包不存在");
}

// ---- payment -------------------------------------------------------------------------------

static std::optional<Reply> payableCheck(Backend::Impl& d, Ctx& c, Order* o)
{
    // An empty result means the order can be paid.
    if (!o)
        return d.tFail(c, -21, "订单不存在");
    if (o->payStatus == 1 || o->paymentArrived)
        return d.tFail(c, -37, "订单已支付");
    // A timed-out order (status 100, not cancelled) gets the timeout message. Cancelled orders,
    // and any other status than 10, get the cancelled message.
    if (o->cancelled || o->orderStatus != 10)
        return d.tFail(c, -38, o->orderStatus == 100 && !o->cancelled ? "订单已支付超时" : "订单已取消");
    return std::nullopt;
}

// `notNeedPay` is set when the order costs nothing. The configured pay types are returned whatever
// the amount.
Reply Backend::Impl::payTypeList(Ctx& c)
{
    Order* o = ownOrder(orders, text(c.b, "orderId"), *c.user);
    if (auto r = payableCheck(*this, c, o))
        return *r;
    return tOk(c, { { "list", filesCommerce.value("payTypes", Json::array()) }, { "payEndTime", o->payEndTime },
                    { "notNeedPay", o->totalPrice == 0 ? 1 : 0 } });
}

// Builds the payment form for the chosen pay type and records a new payment id for the order. Each
// call makes another payment id, so one order may have several.
Reply Backend::Impl::payThirdPartyData(Ctx& c)
{
    Order* o = ownOrder(orders, text(c.b, "orderId"), *c.user);
    if (auto r = payableCheck(*this, c, o))
        return *r;
    int payType = static_cast<int>(num(c.b, "payTypeId"));
    std::string code;
    // The pay type code comes from the commerce settings. An id that is not configured leaves the
    // code empty and is refused.
    for (const auto& t : filesCommerce.value("payTypes", Json::array()))
        if (t.value("payTypeId", 0) == payType)
            code = t.value("payTypeCode", "");
    if (code.empty())
        return tFail(c, -39, "不支持的支付方式");
    std::string payOrderId = newId("ZQPAY");
    payments[payOrderId] = o->id;
    char yuan[32];
    // The amount is written in yuan with two decimals: 1234 becomes "12.34" and 1 becomes "0.01".
    std::snprintf(yuan, sizeof yuan, "%d.%02d", o->totalPrice / 100, o->totalPrice % 100);
    std::string subject = o->kind == 1 ? "电影票" : "会员卡";
    std::string form;
    // Three form shapes: a quoted key=value string for ALIPAYCASH, JSON for WX_APP, and JSON of
    // another layout for every other code.
    if (code == "ALIPAYCASH") {
        std::string unsignedText = "partner=\"2088000000000001\"&seller_id=\"pay@devserver.local\"&out_trade_no=\"" + payOrderId
                                   + "\"&subject=\"" + subject + "\"&body=\"" + o->id + "\"&total_fee=\"" + yuan
                                   + "\"&notify_url=\"{base}/dev/pay\"&service=\"mobile.securitypay.pay\"&payment_type=\"1\""
                                   + "&_input_charset=\"utf-8\"&it_b_pay=\"15m\"";
        // The signature covers the whole unsigned text with the upload secret appended, and is
        // added at the end with its sign type.
        form = unsignedText + "&sign=\"" + md5Upper(unsignedText + opt.uploadSecret) + "\"&sign_type=\"MD5\"";
    } else if (code == "WX_APP") {
        std::string nonce = randomHex(8);
        // The WX_APP timestamp is in seconds, while `now()` is in milliseconds.
        std::int64_t ts = now() / 1000;
        std::string prepay = "wx" + payOrderId;
        Json wx = { { "appid", "wx5e0b7a19c3f6d248" }, { "partnerid", "1230000109" }, { "prepayid", prepay },
                    { "package", "Sign=WXPay" }, { "noncestr", nonce }, { "timestamp", ts },
                    { "sign", md5Upper(prepay + nonce + std::to_string(ts) + opt.uploadSecret) } };
        form = wx.dump();
    } else {
        Json ap = { { "v_mid", "110001" }, { "v_oid", payOrderId }, { "v_rcvname", "影迷" }, { "v_rcvaddr", "北京" },
                    { "v_rcvtel", "4008106666" }, { "v_rcvpost", "100000" }, { "v_amount", yuan },
                    { "v_ymd", formatLocal(now(), "yyyyMMdd") }, { "v_orderstatus", "1" }, { "v_ordername", subject + o->id },
                    { "v_moneytype", "0" }, { "v_url", "{base}/dev/pay" }, { "v_ordip", "127.0.0.1" }, { "v_pmode", "ApplePay" },
                    { "v_transtype", "0" } };
        // This signature covers only the payment id, the amount and the secret.
        ap["v_md5info"] = md5Upper(payOrderId + yuan + opt.uploadSecret);
        form = ap.dump();
    }
    // The log says how to complete the payment by hand through the local pay endpoint.
    log("payment " + payOrderId + " for order " + o->id + " (" + code + "); POST /dev/pay {\"orderId\": \"" + o->id + "\"} to pay");
    return tOk(c, { { "payOrderId", payOrderId }, { "formXml", form } });
}

// Answers the app's poll after it returns from payment. It lets the app continue once the order is
// paid; otherwise it tells the app whether to keep asking.
Reply Backend::Impl::payReturn(Ctx& c)
{
    std::string payOrderId = text(c.b, "payOrderId");
    std::int64_t polls = num(c.b, "requestTime");
    std::string orderId;
    if (auto p = payments.find(payOrderId); p != payments.end())
        orderId = p->second;
    auto o = orders.find(orderId);
    // The payment id "1" is answered as continuable without any lookup, as is any payment of a
    // paid order.
    if (payOrderId == "1" || (o != orders.end() && o->second.payStatus == 1))
        return tOk(c, { { "canContinue", 1 } });
    // Unknown payment ids and other users' orders get an error.
    if (o == orders.end() || o->second.userId != c.user->id)
        return tFail(c, -21, "支付记录不存在");
    // The payment has not arrived yet: the app may ask again for a while.
    bool more = polls < 20 && o->second.orderStatus == 10;
    // The pending reply is built directly, with status -119 and the caller's credential. Polling
    // may continue while `requestTime` is below 20 and the order is still locked: 19 continues, 20
    // stops.
    return jsonReply({ { "respStatus", -119 }, { "respMsg", "支付结果确认中" }, { "canContinue", more ? 1 : 0 }, { "credential", c.credential } });
}

// ---- member cards and growth ---------------------------------------------------------------

Reply Backend::Impl::memberCards(Ctx& c)
{
    // Lists the cinema's cards with their purchasable items and, for a signed-in caller, their
    // holding of each card.
    int cid = static_cast<int>(num(c.b, "cinemaId"));
    if (!cinemas.count(cid))
        return tFail(c, -140, "影院不存在");
    Json list = Json::array();
    for (const auto& [cardId, card] : cards) {
        if (card.value("cinemaId", 0) != cid)
            continue;
        // If the user holds the same card more than once, the last holding is used.
        const HeldCard* held = nullptr;
        if (c.user)
            for (const auto& h : c.user->cards)
                if (h.cinemaCardId == cardId)
                    held = &h;
        Json items = Json::array();
        for (const auto& [itemId, item] : cardItems) {
            if (item.value("cardId", 0) != cardId)
                continue;
            Json descs = Json::array();
            // Activity descriptions are numbered from 1 in the order given.
            int n = 0;
            for (const auto& d : item.value("activityDesc", Json::array()))
                descs.push_back({ { "activityId", ++n }, { "activityDesc", d } });
            items.push_back({ { "id", itemId }, { "cinemaCardItemId", itemId }, { "cardValidEndTme", 0 },
                              { "validDayCountDesc", std::to_string(item.value("validDayCount", 0)) + "天" },
                              { "memo", item.value("memo", "") }, { "validDayCount", item.value("validDayCount", 0) },
                              { "price", item.value("price", 0) }, { "discountPrice", item.value("discountPrice", 0) },
                              { "cardId", cardId }, { "continuedCardsPrice", item.value("price", 0) }, { "cinemaId", cid },
                              { "cardName", card.value("cinemaCardName", "") },
                              { "cinemaName", cinemas[cid].value("cinemaName", "") }, { "activityDescList", descs },
                              { "orderUseCount", item.value("orderUseCount", 0) },
                              { "exchangeTicketCount", item.value("exchangeTicketCount", 0) } });
        }
        // Time cards (type 0) can always be bought again. Other cards only when not held or used
        // up: a holding with 3 uses left gives 0.
        Json entry = { { "cinemaCardId", cardId }, { "cinemaCardName", card.value("cinemaCardName", "") },
                       { "cardDesc", card.value("cardDesc", "") },
                       { "canContinuCard", card.value("cardType", 0) == 0 ? 1 : (held && held->left > 0 ? 0 : 1) },
                       { "cardType", card.value("cardType", 0) }, { "totalUseCount", held ? held->total : 0 },
                       { "remainUseCount", held ? held->left : 0 }, { "cinemaCardItemList", items } };
        // A card the user does not hold has no end time at all.
        if (held)
            entry["cardValidEndTime"] = held->validEnd;
        list.push_back(std::move(entry));
    }
    return tOk(c, { { "cinemaCardList", list },
                    { "cinema", { { "cinemaId", cid }, { "cinemaName", cinemas[cid].value("cinemaName", "") } } },
                    { "currSysTime", now() } });
}

Reply Backend::Impl::growthNext(Ctx& c)
{
    int cid = static_cast<int>(num(c.b, "cinemaId"));
    if (!cinemas.count(cid))
        return tFail(c, -140, "影院不存在");
    // A cinema without growth gifts has no next gift to grow toward.
    if (!cinemas[cid].value("growthGifts", true))
        return tOk(c);
    const Json& g = filesCommerce.value("growth", Json::object());
    // Steps are counted per cinema, and anonymous callers have 0.
    int steps = c.user && c.user->growth.count(cid) ? c.user->growth[cid] : 0;
    int finished = g.value("finishedStep", 5);
    // With 5 steps to finish and 2 done, the second piece reads "3部". The highlighted pieces carry
    // `special` 1.
    Json desc = Json::array({ { { "special", 0 }, { "giftDesc", "再看" } },
                              { { "special", 1 }, { "giftDesc", std::to_string(finished - steps) + "部" } },
                              { { "special", 0 }, { "giftDesc", "电影，即可获得" } },
                              { { "special", 1 }, { "giftDesc", g.value("giftName", "") } },
                              { { "special", 0 }, { "giftDesc", "一张，领取后" } },
                              { { "special", 1 }, { "giftDesc", std::to_string(g.value("giftValidDays", 30)) + "天内有效" } } });
    // The "New" fields scale steps by 100, so 2 steps become 200.
    return tOk(c, { { "nextGift", { { "growType", g.value("growType", 1) }, { "giftType", g.value("giftType", 2) },
                                    { "finishedStep", finished }, { "giftName", g.value("giftName", "") },
                                    { "currGrowStep", steps }, { "currGrowStepNew", steps * 100 },
                                    { "finishedStepNew", finished * 100 }, { "giftDesc", desc } } } });
}

// Lists every undeleted growth gift coupon of the signed-in caller at this cinema, whatever its
// status. The coupon type comes from the growth settings, default 13.
Reply Backend::Impl::growthGifts(Ctx& c)
{
    int cid = static_cast<int>(num(c.b, "cinemaId"));
    int gift = filesCommerce.value("growth", Json::object()).value("giftCouponTypeId", 13);
    Json list = Json::array();
    for (const auto& cp : c.user->coupons)
        if (cp.typeId == gift && cp.cinemaId == cid && !cp.deleted)
            list.push_back({ { "giftType", 2 }, { "giftName", couponTypes[gift].value("couponName", "") }, { "giftId", cp.id },
                             { "validEndTime", cp.validEnd }, { "giftStatus", couponModel(cp)["couponStatus"] } });
    return tOk(c, { { "giftList", list }, { "nextSeq", "" } });
}

// Unlike `growthGifts`, anonymous callers get an empty list here.
Reply Backend::Impl::growthCoupons(Ctx& c)
{
    int cid = static_cast<int>(num(c.b, "cinemaId"));
    int gift = filesCommerce.value("growth", Json::object()).value("giftCouponTypeId", 13);
    Json list = Json::array();
    // Only the awards still to be used: used and expired ones are no longer listed.
    if (c.user)
        for (const auto& cp : c.user->coupons) {
            if (cp.typeId != gift || cp.cinemaId != cid || cp.deleted)
                continue;
            Json info = couponModel(cp);
            if (info.value("couponStatus", 0) == 2)
                list.push_back({ { "dataType", 8 }, { "couponInfo", info } });
        }
    return tOk(c, { { "commonList", list }, { "nextSeq", "" }, { "orderType", 1 } });
}

// ---- activities, notices, counters ---------------------------------------------------------

Reply Backend::Impl::activityList(Ctx& c)
{
    // Lists the activities of one cinema, in activity-id order.
    int cid = static_cast<int>(num(c.b, "cinemaId"));
    Json list = Json::array();
    for (const auto& [id, a] : activities)
        if (a.value("cinemaId", 0) == cid)
            list.push_back(activityModel(a));
    return tOk(c, { { "activityList", list }, { "currSysTime", now() } });
}

Reply Backend::Impl::notifyInfo(Ctx& c)
{
    // Returns the first notice with this id.
    std::int64_t id = num(c.b, "notifyId");
    for (const auto& n : notices)
        if (n.value("notifyId", 0) == id)
            return tOk(c, { { "notify", notifyModel(n) }, { "currSysTime", now() } });
    return tFail(c, -70, "通知不存在");
}

// Reports the caller's standing for each requested activity; unknown ids are skipped. Anonymous
// callers count as never having joined.
Reply Backend::Impl::activityJoinInfo(Ctx& c)
{
    Json list = Json::array();
    for (auto id : numList(c.b, "activityIds")) {
        auto a = activities.find(static_cast<int>(id));
        if (a == activities.end())
            continue;
        int joined = c.user ? activityJoins[{ c.user->id, static_cast<int>(id) }] : 0;
        int perUser = a->second.value("perUser", 1);
        int status = 1;
        // Uses left never go below zero: a limit of 3 with 1 taken leaves 2.
        int left = std::max(0, perUser - joined);
        // Checks run in order: ended gives 5, stock of exactly 0 gives 3, and a reached per-user
        // limit gives 6 for receive activities (join type 0) or 2 otherwise. A limit above 1 gives
        // 4, and anything else gives 1. Negative stock never reaches 0.
        if (a->second.value("endValidTime", std::int64_t(0)) < now())
            status = 5;
        else if (activityStock[static_cast<int>(id)] == 0)
            status = 3;
        else if (joined >= perUser)
            status = a->second.value("joinType", 0) == 0 ? 6 : 2;
        else if (perUser > 1)
            status = 4;
        Json m = activityModel(a->second);
        list.push_back({ { "activityId", id }, { "joinStatus", status }, { "validUseCount", left },
                         { "joinType", m["joinType"] }, { "activityCategory", m["activityCategory"] },
                         { "joinCount", m["joinCount"] }, { "receiveCount", m["receiveCount"] },
                         { "startValidTime", m["startValidTime"] }, { "endValidTime", m["endValidTime"] } });
    }
    return tOk(c, { { "activityList", list } });
}

// Joins or receives from an activity for the signed-in user; `receive` must match the activity's
// join type. It counts the take, lowers the stock and, for receive activities, grants the
// configured red packets and coupons.
static Reply takePart(Backend::Impl& d, Ctx& c, bool receive)
{
    int id = static_cast<int>(num(c.b, "activityId"));
    auto a = d.activities.find(id);
    if (a == d.activities.end() || a->second.value("cinemaId", 0) != num(c.b, "cinemaId"))
        return d.tFail(c, -60, "活动不存在");
    Json& act = a->second;
    int joinType = act.value("joinType", 0);
    if (receive != (joinType == 0))
        return d.tFail(c, -61, "该活动不支持此操作");
    if (act.value("endValidTime", std::int64_t(0)) < d.now())
        return d.tFail(c, -62, "活动已结束");
    // References into the join and stock tables, so the increments below change the stored counts
    // directly.
    int& joined = d.activityJoins[{ c.user->id, id }];
    if (joined >= act.value("perUser", 1))
        return d.tFail(c, -63, receive ? "您已领取过了" : "您已参加过了");
    int& stock = d.activityStock[id];
    // An exhausted receive activity answers success with no grants, while a join activity fails.
    if (stock == 0)
        return receive ? d.tOk(c, { { "activityGrantList", Json::array() } }) : d.tFail(c, -64, "已抢光");
    // Negative stock is never lowered, so it never sells out.
    if (stock > 0)
        --stock;
    ++joined;
    // Each take adds one to the activity's public receive or join counter.
    const char* counter = receive ? "receiveCount" : "joinCount";
    act[counter] = act.value(counter, 0) + 1;
    if (!receive)
        return d.tOk(c, { { "respMsg", "参加成功" } });
    Json grantList = Json::array();
    // Grants with a red packet type give `count` packets valid for 30 days. Grants with a coupon
    // type give a coupon at the activity's cinema. Entries with neither key are skipped.
    for (const auto& g : act.value("grants", Json::array())) {
        if (g.contains("redPacketTypeId")) {
            d.grantRedPacket(*c.user, g.value("redPacketTypeId", 0), g.value("count", 1), 30);
            grantList.push_back({ { "name", d.rpTypes[g.value("redPacketTypeId", 0)].value("redPacketName", "") },
                                  { "grantCount", g.value("count", 1) }, { "grantType", 4 }, { "unitName", "个" },
                                  { "grantId", g.value("redPacketTypeId", 0) } });
        } else if (g.contains("couponTypeId")) {
            d.grantCoupon(*c.user, g.value("couponTypeId", 0), act.value("cinemaId", 0), 30);
            grantList.push_back({ { "name", d.couponTypes[g.value("couponTypeId", 0)].value("couponName", "") },
                                  { "grantCount", g.value("count", 1) }, { "grantType", 1 }, { "unitName", "张" },
                                  { "grantId", g.value("couponTypeId", 0) } });
        }
    }
    // The returned activity model always reports `canJoin` 1.
    Json activity = d.activityModel(act);
    activity["canJoin"] = 1;
    return d.tOk(c, { { "activityGrantList", Json::array({ { { "activity", activity }, { "grantList", grantList } } }) } });
}

// Join activities use the shared path without receiving.
Reply Backend::Impl::activityJoin(Ctx& c) { return takePart(*this, c, false); }
// Receive activities are those with join type 0.
Reply Backend::Impl::activityReceive(Ctx& c) { return takePart(*this, c, true); }

// Lists the notices updated after `lastPullTime`: those of this cinema and those with cinema id 0,
// which apply everywhere. Each also gets a display condition unless `noCondition` is set.
Reply Backend::Impl::notifyList(Ctx& c)
{
    int cid = static_cast<int>(num(c.b, "cinemaId"));
    std::int64_t last = num(c.b, "lastPullTime");
    Json list = Json::array(), conditions = Json::array();
    for (const auto& n : notices) {
        int ncid = n.value("cinemaId", 0);
        if ((ncid && ncid != cid) || n.value("lastUpdateTime", std::int64_t(0)) <= last)
            continue;
        list.push_back(notifyModel(n));
        if (n.value("noCondition", false))
            continue;
        // Condition ids are the notice id plus 900, so notice 7 has condition 907.
        conditions.push_back({ { "notifyId", n.value("notifyId", 0) }, { "actionType", n.value("actionType", 1) },
                               { "conditionId", n.value("notifyId", 0) + 900 }, { "frequencyType", n.value("frequencyType", 1) },
                               { "validStartTime", n.value("validStartTime", std::int64_t(0)) },
                               { "validEndTime", n.value("validEndTime", std::int64_t(0)) } });
    }
    return tOk(c, { { "notifyList", list }, { "conditionList", conditions }, { "currSysTime", now() } });
}

// Counts events per source type and object. Type "x" and object "7" count under "x:7", and a
// missing object id gives "x:".
Reply Backend::Impl::counterAdd(Ctx& c)
{
    std::string type = text(c.b, "sourceType");
    if (type.empty())
        return tFail(c, -80, "缺少计数类型");
    ++counters[type + ":" + text(c.b, "countObjectId")];
    return tOk(c);
}

// Feedback is only logged; nothing is stored.
Reply Backend::Impl::feedbackAdd(Ctx& c)
{
    if (text(c.b, "feedbackContent").empty())
        return tFail(c, -81, "请填写反馈内容");
    log("feedback (" + text(c.b, "feedbackType") + ") from " + text(c.b, "deviceName") + ": " + text(c.b, "feedbackContent"));
    return tOk(c, { { "respMsg", "感谢您的反馈" } });
}

// Makes an unpaid ticket order for the demo user that stays payable for `seconds`. It returns an
// empty string when the demo user, a showtime on sale or two adjacent free seats cannot be found.
std::string Backend::Impl::makeUnpaidOrder(std::int64_t seconds)
{
    User* demo = nullptr;
    for (auto& [id, u] : users)
        if (u.mobileno == "13800138000")
            demo = &u;
    if (!demo)
        return {};
    // One unpaid ticket order at a time, as order creation keeps it.
    for (auto& [id, o] : orders)
        if (o.userId == demo->id && o.kind == 1 && o.orderStatus == 10 && o.payStatus == 0 && !o.cancelled) {
            o.cancelled = true;
            o.orderStatus = 100;
            releaseOrder(o);
        }
    // The first showtime still on sale at the demo user's first cinema, two free seats side by
    // side in its middle row.
    const Showtime* show = nullptr;
    for (const auto& [id, s] : showtimes)
        if (s.cinemaId == 101 && s.start - kSaleEndMinutes * kMinuteMs > now() && (!show || s.start < show->start))
            show = &s;
    if (!show)
        return {};
    const Layout& l = *layoutOf(*show);
    std::vector<int> seats;
    // Rows are searched from the middle row toward the last. A run of free, non-couple seats
    // restarts at every other seat and at every new row, and ends at two. In a row of free, taken,
    // free, free, the third and fourth seats are chosen.
    for (int row = l.rows / 2; row < l.rows && seats.size() < 2; ++row) {
        seats.clear();
        for (int x = 0; x < l.columns && seats.size() < 2; ++x) {
            int seatId = row * 100 + x + 1;
            bool free = seatExists(*show, seatId) && seatStatus(*show, seatId) == 2 && !couplePartner(l, seatId);
            if (!free)
                seats.clear();
            else
                seats.push_back(seatId);
        }
    }
    if (seats.size() < 2)
        return {};
    Order o;
    o.id = newId("ZQTKT");
    o.subId = newId("ZQSUB");
    o.userId = demo->id;
    o.cinemaId = show->cinemaId;
    o.showtimeId = show->id;
    o.seats = seats;
    o.createTime = now();
    // Negative seconds are clamped to 0, which gives a deadline of right now.
    o.payEndTime = o.createTime + std::max<std::int64_t>(0, seconds) * 1000;
    o.serviceFee = show->priceService;
    // Full price for two seats, with no card, goods or red packets, so the total equals the
    // undiscounted total.
    o.ticketTotal = static_cast<int>(seats.size()) * (show->priceBasic + show->priceService);
    o.totalPrice = o.notDiscountTotalPrice = o.ticketTotal;
    o.cinemaCardId = -1;
    applyPaymentSwitches(o);
    orders[o.id] = o;
    log("order " + o.id + " made unpaid for the demo account, payable for " + std::to_string(seconds) + " s");
    return o.id;
}

} // namespace devserver
