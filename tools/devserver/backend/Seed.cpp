// Loading the data files and seeding the state, with every date relative to the clock's today.
#include "Impl.h"
#include <fstream>
#include <sstream>

namespace devserver {

// Builds the dev server's in-memory state from JSON data files. readJson loads each file, and seed
// clears every store and then rebuilds films, hall layouts, per-cinema cards, goods and
// activities, notices, showtimes, users with their held cards, red packets and coupons, the demo
// user's ticket and goods orders, and content. seed sets seededAt and today0 before building
// anything, and every timestamp is derived from them, so grantRedPacket and grantCoupon depend on
// those being set. Record ids are built arithmetically from the cinema id and template keys, while
// nextId, reset to 1, numbers held cards, red packets and coupons and feeds the ticket keys.
static Json readJson(const std::string& dir, const std::string& name, const std::function<void(const std::string&)>& log)
{
    std::ifstream in(dir + "/" + name);
    if (!in) {
        log("cannot read data file " + dir + "/" + name);
        return Json::object();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Parsing with exceptions off returns a discarded value instead of throwing. A missing file
    // and bad JSON both come back as an empty object, so seed's value() lookups quietly fall back
    // to their defaults.
    auto j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) {
        log("data file is not JSON: " + dir + "/" + name);
        return Json::object();
    }
    return j;
}

static int minutesOf(const std::string& hhmm)
{
    // Fields sscanf cannot read stay 0: "19:30" gives 1170, "7" gives 420.
    int h = 0, m = 0;
    std::sscanf(hhmm.c_str(), "%d:%d", &h, &m);
    return h * 60 + m;
}

void Backend::Impl::seed()
{
    // Adapts the member log so the static readJson can report through it.
    auto logFn = [this](const std::string& l) { log(l); };
    filesCinemas = readJson(opt.dataDir, "cinemas.json", logFn);
    filesFilms = readJson(opt.dataDir, "films.json", logFn);
    filesHalls = readJson(opt.dataDir, "halls.json", logFn);
    filesCommerce = readJson(opt.dataDir, "commerce.json", logFn);
    filesUsers = readJson(opt.dataDir, "users.json", logFn);
    filesContent = readJson(opt.dataDir, "content.json", logFn);
    filesConfig = readJson(opt.dataDir, "config.json", logFn);

    // seededAt is read once, and today0 is that moment's local midnight, so every relative date
    // below shares one "today".
    seededAt = now();
    nextOrderPayment = Json::object();
    today0 = localMidnight(seededAt);
    nextId = 1;
    // Every store is emptied first, so the data comes only from the files just read.
    cinemas.clear(); films.clear(); layouts.clear(); showtimes.clear(); cards.clear(); cardItems.clear();
    goods.clear(); rpTypes.clear(); couponTypes.clear(); activities.clear(); notices.clear();
    articles.clear(); comments.clear(); topics.clear();
    users.clear(); sessions.clear(); loginNonces.clear(); userNonces.clear(); smsSent.clear();
    orders.clear(); goodsOrders.clear(); payments.clear(); activityJoins.clear(); activityStock.clear();
    nextOrderLock.reset();
    likes.clear(); counters.clear(); pushes.clear(); pushSeq = 0; grants.clear(); uploads.clear(); publishKeys.clear();
    faults.clear(); offeredVersion.clear(); offeredForced = false;

    // Films are keyed by id. A film without an id lands on 0, and a repeated id keeps the later
    // entry.
    for (const auto& f : filesFilms.value("films", Json::array()))
        films[f.value("id", 0)] = f;

    const Json layoutData = filesHalls.value("layouts", Json::object());
    // Layouts are keyed by the object's member name, which showtimes later refer to through a
    // hall's "layout".
    for (auto& [name, l] : layoutData.items()) {
        Layout layout;
        layout.name = name;
        layout.sizeDesc = l.value("hallSizeDesc", "");
        layout.rows = l.value("rows", 0);
        layout.columns = l.value("columns", 0);
        for (int a : l.value("aisleColumns", std::vector<int>())) layout.aisles.insert(a);
        for (int r : l.value("coupleRows", std::vector<int>())) layout.coupleRows.insert(r);
        for (const auto& a : l.value("areas", Json::array()))
            layout.areas.push_back({ a.value("areaId", ""), a.value("areaName", ""), a.value("fromRow", 0), a.value("toRow", 0),
                                     a.value("nameInSeats", false) });
        layout.soldPercent = l.value("soldPercent", 0);
        layouts[name] = layout;
    }

    const Json& commerce = filesCommerce;
    for (const auto& c : filesCinemas.value("cinemas", Json::array())) {
        int cid = c.value("cinemaId", 0);
        cinemas[cid] = c;
        const Json noTemplates = Json::array();
        // memberCards defaults to true; false swaps in the empty list. Ids nest: cinema 12 with
        // card k 3 gives card 123, and its item j 1 gives item 1231.
        for (const auto& card : c.value("memberCards", true) ? commerce.value("cards", Json::array()) : noTemplates) {
            Json k = card;
            int cardId = cid * 10 + card.value("k", 0);
            k["cinemaCardId"] = cardId;
            k["cinemaId"] = cid;
            for (const auto& item : card.value("items", Json::array())) {
                Json it = item;
                it["id"] = cardId * 10 + item.value("j", 0);
                it["cardId"] = cardId;
                it["cinemaId"] = cid;
                it["cardName"] = card.value("cinemaCardName", "");
                it["cardType"] = card.value("cardType", 0);
                cardItems[it["id"].get<int>()] = it;
            }
            cards[cardId] = k;
        }
        // Goods templates are copied into every cinema with no opt-out: cinema 12, k 4 gives
        // goodsId 1204.
        for (const auto& g : commerce.value("goods", Json::array())) {
            Json k = g;
            int gid = cid * 100 + g.value("k", 0);
            k["goodsId"] = gid;
            k["cinemaId"] = cid;
            goods[gid] = k;
        }
        // An activity ends endInDays days plus one hour after seeding and started a week before
        // today0. Its stock defaults to -1.
        for (const auto& a : c.value("activities", true) ? commerce.value("activities", Json::array()) : noTemplates) {
            Json k = a;
            int aid = cid * 100 + a.value("k", 0);
            k["activityId"] = aid;
            k["cinemaId"] = cid;
            k["endValidTime"] = seededAt + a.value("endInDays", 1) * kDayMs + kHourMs;
            k["startValidTime"] = today0 - 7 * kDayMs;
            activities[aid] = k;
            activityStock[aid] = a.value("stock", -1);
        }
    }
    // Red packet and coupon types are global rather than per cinema, keyed by typeId.
    for (const auto& r : commerce.value("redPackets", Json::array()))
        rpTypes[r.value("typeId", 0)] = r;
    for (const auto& c : commerce.value("coupons", Json::array()))
        couponTypes[c.value("typeId", 0)] = c;
    int noticeIndex = 0;
    for (const auto& n : commerce.value("notices", Json::array())) {
        Json k = n;
        k["validStartTime"] = today0 - kDayMs;
        // With validDays 7, a notice runs from yesterday's midnight to the last millisecond of the
        // day seven days ahead (today0 + 8 days - 1).
        k["validEndTime"] = today0 + (n.value("validDays", 7) + 1) * kDayMs - 1;
        k["activityEndTime"] = today0 + (n.value("validDays", 7) + 1) * kDayMs - 1;
        // Each notice's update time is one hour older than the one before it, in file order.
        k["lastUpdateTime"] = seededAt - (++noticeIndex) * kHourMs;
        notices.push_back(k);
    }

    // Showtimes: from two weeks back (for the seeded orders) to the last day on sale.
    const Json& st = filesHalls.value("showtimes", Json::object());
    std::vector<std::string> slots = st.value("slots", std::vector<std::string>());
    int days = st.value("days", 7);
    for (const auto& [cid, c] : cinemas) {
        std::vector<int> onShow;
        // Only films that are both loaded and have a nonzero buyTicketStatus are scheduled. A
        // cinema with none gets no showtimes.
        for (int m : c.value("movies", std::vector<int>()))
            if (films.count(m) && films[m].value("buyTicketStatus", 0))
                onShow.push_back(m);
        if (onShow.empty())
            continue;
        const Json& halls = c["halls"];
        // Covers days -14 up to days - 1 relative to today.
        for (int day = -14; day < days; ++day) {
            for (size_t hi = 0; hi < halls.size(); ++hi) {
                const Json& hall = halls[hi];
                std::string layout = hall.value("layout", "small");
                bool imax = hall.value("hallFeatureCode", "") == "IMAX";
                std::vector<std::string> hallSlots = slots;
                // Only the first hall gets the late slot appended, so si >= slots.size() marks it
                // below.
                if (hi == 0 && st.contains("lateSlot"))
                    hallSlots.push_back(st.value("lateSlot", ""));
                for (size_t si = 0; si < hallSlots.size(); ++si) {
                    Showtime s;
                    // For cinema 12, day 0, hall 1, slot 2: 12*100000 + 14*1000 + 1*10 + 2 =
                    // 1214012.
                    s.id = static_cast<std::int64_t>(cid) * 100000 + (day + 14) * 1000 + static_cast<int>(hi) * 10 + static_cast<int>(si);
                    s.cinemaId = cid;
                    // Rotates films across halls, slots and days. For hall 1, slot 2, day 0, the
                    // index is (7 + 6 + 14) % onShow.size().
                    s.movieId = onShow[(hi * 7 + si * 3 + static_cast<size_t>(day + 14)) % onShow.size()];
                    // The midnight show is the cinema's headline film.
                    if (si >= slots.size())
                        s.movieId = onShow[0];
                    s.hall = hall;
                    s.layout = layout;
                    // The start is midnight of the target day plus the slot's minutes.
                    s.start = today0 + day * kDayMs + minutesOf(hallSlots[si]) * kMinuteMs;
                    const Json& f = films[s.movieId];
                    // duration is read as a string and parsed with atoi, defaulting to "120". The
                    // end adds ten minutes, so a 120-minute film gives 130.
                    int duration = std::atoi(f.value("duration", "120").c_str());
                    s.end = s.start + (duration + 10) * kMinuteMs;
                    bool chinese = f.value("originName", "") == "中国大陆";
                    // A film whose originName matches the fixed value gets one fixed language.
                    // Otherwise odd slots and even slots alternate between two values.
                    s.language = chinese ? "国语" : (si % 2 ? "英语" : "原版");
                    std::string version = f.value("version", "2D");
                    // Halls without the IMAX feature code drop the "IMAX " part of the film's
                    // version.
                    if (!imax)
                        version = replaceAll(version, "IMAX ", "");
                    s.version = version;
                    // The base price is looked up per layout name, defaulting to 4000, with 2000
                    // added in IMAX halls.
                    s.priceBasic = st["priceBasic"].value(layout, 4000) + (imax ? 2000 : 0);
                    s.priceService = st.value("priceService", 300);
                    showtimes[s.id] = s;
                }
            }
        }
    }

    // Users and what they hold.
    for (const auto& j : filesUsers.value("users", Json::array())) {
        User u;
        u.id = j.value("id", 0);
        u.mobileno = j.value("mobileno", "");
        // Entries flagged demo get the configured demo password instead of their own.
        setPassword(u, j.value("demo", false) ? opt.demoPassword : j.value("password", ""));
        // Only these keys are copied, and only when present.
        for (const char* key : { "nickname", "name", "gender", "birthday", "signature", "constellation", "user_type", "org_desc" })
            if (j.contains(key))
                u.profile[key] = j[key];
        // The portrait URL is always generated from the user id, whatever the file holds.
        u.profile["portrait_url"] = pictureUrl("avatar", std::to_string(u.id), "png", "!200");
        u.followCinemas = j.value("followCinemaIds", std::vector<int>());
        u.defaultCinema = j.value("defaultCinemaId", 0);
        for (int m : j.value("wantMovies", std::vector<int>())) u.wantMovies.insert(m);
        for (std::int64_t f : j.value("follows", std::vector<std::int64_t>())) u.follows.insert(f);
        for (const auto& un : j.value("unionIds", std::vector<std::string>())) u.unionIds.insert(un);
        u.muted = j.value("muted", false);
        for (const auto& c : j.value("cards", Json::array())) {
            HeldCard h;
            h.id = nextId++;
            h.cinemaCardId = c.value("cinemaCardId", 0);
            h.itemId = c.value("itemId", 0);
            h.validEnd = seededAt + c.value("validDays", 30) * kDayMs;
            const Json& item = cardItems[h.itemId];
            // The total count prefers the item's orderUseCount, then exchangeTicketCount, then 0.
            // left defaults to that total.
            h.total = item.value("orderUseCount", item.value("exchangeTicketCount", 0));
            h.left = c.value("left", h.total);
            u.cards.push_back(h);
        }
        for (const auto& r : j.value("redPackets", Json::array()))
            grantRedPacket(u, r.value("typeId", 0), r.value("count", 1), r.value("validDays", 30));
        for (const auto& c : j.value("coupons", Json::array())) {
            grantCoupon(u, c.value("typeId", 0), c.value("cinemaId", 0), c.value("validDays", 30));
            // grantCoupon appends exactly one coupon, so back() is the one just granted. Its
            // status is then overridden from the file, defaulting to 2.
            Coupon& cp = u.coupons.back();
            cp.status = c.value("status", 2);
            if (cp.status == 1)
                cp.useDate = seededAt - c.value("usedDaysAgo", 1) * kDayMs;
        }
        const Json growthSteps = j.value("growthSteps", Json::object());
        for (auto& [cid, steps] : growthSteps.items())
            u.growth[std::atoi(cid.c_str())] = steps.get<int>();
        users[u.id] = u;
    }

    // The demo user's orders: one in every refund state, and goods orders in every collection state.
    User* demo = nullptr;
    // The demo user is the one with a fixed mobile number. If none matches, the ticket loop stops
    // on its first entry.
    for (auto& [id, u] : users)
        if (u.mobileno == "13800138000")
            demo = &u;
    for (const auto& t : filesUsers.value("orders", Json::object()).value("tickets", Json::array())) {
        if (!demo)
            break;
        const Showtime* found = nullptr;
        // First choice is the earliest-iterated showtime at that cinema, on today plus dayOffset,
        // showing the requested movie.
        for (const auto& [id, s] : showtimes) {
            if (s.cinemaId != t.value("cinemaId", 0) || localMidnight(s.start) != today0 + t.value("dayOffset", 0) * kDayMs)
                continue;
            if (s.movieId == t.value("movieId", 0) && !found)
                found = &s;
        }
        // Failing that, any showtime at that cinema on that day is used. If there is none, the
        // order is skipped.
        if (!found) {
            for (const auto& [id, s] : showtimes)
                if (s.cinemaId == t.value("cinemaId", 0) && localMidnight(s.start) == today0 + t.value("dayOffset", 0) * kDayMs) {
                    found = &s;
                    break;
                }
        }
        if (!found)
            continue;
        const Showtime& s = *found;
        const Layout* l = layoutOf(s);
        Order o;
        o.id = newId("ZQTKT");
        o.subId = newId("ZQSUB");
        o.userId = demo->id;
        o.cinemaId = s.cinemaId;
        o.showtimeId = s.id;
        int want = t.value("seats", 1);
        // Seats come from the middle row, starting two left of the centre column. With 10 rows and
        // 20 columns, x starts at 8 and the first seat id is 5*100 + 9 = 509. Only existing seats
        // with status 2 are taken, so an order can end up with fewer than wanted.
        int row = l->rows / 2;
        for (int x = l->columns / 2 - 2; x < l->columns && static_cast<int>(o.seats.size()) < want; ++x) {
            int seatId = row * 100 + x + 1;
            if (seatExists(s, seatId) && seatStatus(s, seatId) == 2)
                o.seats.push_back(seatId);
        }
        o.orderStatus = t.value("orderStatus", 30);
        o.payStatus = 1;
        o.refundStatus = t.value("refundStatus", 0);
        o.subOrderStatus = o.orderStatus;
        // The earlier of two days before the show and an hour before seeding, so orders for future
        // shows are still created in the past.
        o.createTime = std::min(s.start - 2 * kDayMs, seededAt - kHourMs);
        o.payTime = o.createTime + 2 * kMinuteMs;
        o.payEndTime = o.createTime + 15 * kMinuteMs;
        o.serviceFee = s.priceService;
        o.ticketTotal = static_cast<int>(o.seats.size()) * (s.priceBasic + s.priceService);
        o.totalPrice = o.notDiscountTotalPrice = o.ticketTotal;
        o.cinemaCardId = -1;
        // Both codes derive from nextId. With nextId 5: 80000000 + 39595 = 80039595 and 100000 +
        // 155 = 100155.
        o.ticketKey = "取票码:" + std::to_string(80000000 + nextId * 7919 % 10000000) + "|验证码:" + std::to_string(100000 + nextId * 31 % 900000);
        for (const auto& g : t.value("goods", Json::array())) {
            GoodsOrder go;
            go.id = newId("ZQGDS");
            go.parentId = o.id;
            go.userId = demo->id;
            go.cinemaId = s.cinemaId;
            // Matches the cid*100 + k goods id scheme used when seeding goods.
            go.goodsId = s.cinemaId * 100 + g.value("k", 1);
            go.count = g.value("count", 1);
            const Json& gd = goods[go.goodsId];
            go.unitPrice = gd.value("priceBasic", 0);
            go.servicePrice = gd.value("priceService", 0);
            go.totalPrice = go.count * (go.unitPrice + go.servicePrice);
            go.useStatus = g.value("useStatus", 0);
            go.subOrderStatus = 30;
            go.createTime = o.createTime;
            // useStatus 2 gets an expiry two days ago. Other statuses expire validDays after
            // seeding. Only status 1 records an exchange time, twenty minutes before the show.
            go.validEnd = go.useStatus == 2 ? seededAt - 2 * kDayMs : seededAt + gd.value("validDays", 30) * kDayMs;
            go.exchangeTime = go.useStatus == 1 ? s.start - 20 * kMinuteMs : 0;
            // Goods totals are added to both the order's price and its undiscounted price.
            o.totalPrice += go.totalPrice;
            o.notDiscountTotalPrice += go.totalPrice;
            o.goodsOrders.push_back(go.id);
            goodsOrders[go.id] = go;
        }
        orders[o.id] = o;
    }

    const Json& content = filesContent;
    for (const auto& a : content.value("articles", Json::array())) {
        Json k = a;
        k["publishedAt"] = seededAt - a.value("hoursAgo", 1) * kHourMs;
        articles[a.value("id", 0)] = k;
    }
    for (const auto& c : content.value("comments", Json::array())) {
        Json k = c;
        // The comment id is also subtracted in milliseconds, so comments with the same hoursAgo
        // get distinct times, with higher ids earlier.
        k["publishedAt"] = seededAt - c.value("hoursAgo", 1) * kHourMs - c.value("id", 0);
        comments[c.value("id", 0)] = k;
    }
    for (const auto& t : content.value("topics", Json::array())) {
        Json k = t;
        bool morning = t.value("label", "") == "晨钟";
        std::int64_t day = today0 + t.value("dayOffset", 0) * kDayMs;
        // Topics with the fixed label publish at 07:00 on their day; all others publish at 19:00.
        k["publishAt"] = day + (morning ? 7 : 19) * kHourMs;
        topics.push_back(k);
    }
    log("seeded: " + std::to_string(cinemas.size()) + " cinemas, " + std::to_string(films.size()) + " films, "
        + std::to_string(showtimes.size()) + " showtimes, " + std::to_string(users.size()) + " users, "
        + std::to_string(orders.size()) + " orders, " + std::to_string(articles.size()) + " articles");
}

// Appends count packets; zero or a negative count adds none. Each id is 900000 + nextId. A packet
// is valid from ten days before today0 to the end of the day days ahead. A negative days gives
// status 3 and an end already passed (days -1 ends at today0 - 1); otherwise the status is 2.
void Backend::Impl::grantRedPacket(User& u, int typeId, int count, int days)
{
    for (int i = 0; i < count; ++i) {
        RedPacket r;
        r.id = 900000 + nextId++;
        r.typeId = typeId;
        r.validStart = today0 - 10 * kDayMs;
        r.validEnd = today0 + (days + 1) * kDayMs - 1;
        r.status = days < 0 ? 3 : 2;
        u.redPackets.push_back(r);
    }
}

// Same validity rules as grantRedPacket but always exactly one coupon, with ids based at 700000
// and drawn from the same nextId sequence.
void Backend::Impl::grantCoupon(User& u, int typeId, int cinemaId, int days)
{
    Coupon c;
    c.id = 700000 + nextId++;
    c.typeId = typeId;
    c.cinemaId = cinemaId;
    c.validStart = today0 - 10 * kDayMs;
    c.validEnd = today0 + (days + 1) * kDayMs - 1;
    c.status = days < 0 ? 3 : 2;
    u.coupons.push_back(c);
}

} // namespace devserver
