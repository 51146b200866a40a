#pragma once
// The backend's private state and handlers, shared by its source files.
#include "Backend.h"
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace devserver {

constexpr std::int64_t kDayMs = 86400000;
constexpr std::int64_t kHourMs = 3600000;
constexpr std::int64_t kMinuteMs = 60000;

struct Layout {
    std::string name;
    std::string sizeDesc;
    int rows = 0;
    int columns = 0;
    std::set<int> aisles;
    std::set<int> coupleRows;
    struct Area { std::string id, name; int fromRow, toRow; bool nameInSeats = false; }; // nameInSeats: "VIP区15排8座"
    std::vector<Area> areas;
    int soldPercent = 0;
};

struct Showtime {
    std::int64_t id = 0;
    int cinemaId = 0;
    int movieId = 0;
    Json hall;             // the cinema's hall entry
    std::string layout;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::string language;
    std::string version;
    int priceBasic = 0;
    int priceService = 0;
};

struct HeldCard {          // a member card, count card or ticket package a user holds
    std::int64_t id = 0;
    int cinemaCardId = 0;
    int itemId = 0;
    std::int64_t validEnd = 0;
    int left = 0;
    int total = 0;
};

struct RedPacket {
    std::int64_t id = 0;
    int typeId = 0;
    std::int64_t validStart = 0;
    std::int64_t validEnd = 0;
    int status = 2;        // 1 used, 2 not used, 3 expired
    std::string heldBy;    // the order that holds it until paid or cancelled
    bool deleted = false;
};

struct Coupon {
    std::int64_t id = 0;
    int typeId = 0;
    int cinemaId = 0;
    std::int64_t validStart = 0;
    std::int64_t validEnd = 0;
    int status = 2;        // 1 used, 2 valid, 3 expired
    std::int64_t useDate = 0;
    bool deleted = false;
};

struct User {
    std::int64_t id = 0;
    std::string mobileno;
    std::string salt;
    std::string passwordHash;
    Json profile = Json::object(); // nickname, name, gender, birthday, signature, user_type, org_desc, portrait_url
    std::vector<int> followCinemas;
    int defaultCinema = 0;
    std::set<int> wantMovies;
    std::set<std::int64_t> follows;
    std::set<std::string> unionIds;
    bool muted = false;
    std::vector<HeldCard> cards;
    std::vector<RedPacket> redPackets;
    std::vector<Coupon> coupons;
    std::map<int, int> growth;     // cinema id -> steps toward the next gift
    std::set<std::int64_t> viewedTopics;
};

struct GoodsOrder {
    std::string id;
    std::string parentId;
    std::int64_t userId = 0;
    int cinemaId = 0;
    int goodsId = 0;
    int count = 0;
    int unitPrice = 0;
    int servicePrice = 0;
    int totalPrice = 0;
    int useStatus = 0;     // 0 not collected, 1 collected, 2 expired
    int subOrderStatus = 10;
    int refundStatus = 0;
    std::int64_t createTime = 0;
    std::int64_t validEnd = 0;
    std::int64_t exchangeTime = 0;
    bool deleted = false;
};

struct Order {
    std::string id;
    std::string subId;
    std::int64_t userId = 0;
    int kind = 1;                  // 1 tickets (maybe with goods), 2 member card
    int cinemaId = 0;
    std::int64_t showtimeId = 0;
    std::vector<int> seats;
    int orderStatus = 10;
    int payStatus = 0;
    int refundStatus = 0;
    int subOrderStatus = 10;
    std::int64_t createTime = 0;
    std::int64_t payEndTime = 0;
    std::int64_t payTime = 0;
    int ticketTotal = 0;
    int serviceFee = 0;            // per ticket
    int totalPrice = 0;
    int notDiscountTotalPrice = 0;
    int discountPrice = 0;
    int cinemaCardId = 0;
    int cardItemId = 0;            // member-card orders: the offer bought
    std::int64_t taopiaoId = 0;    // held count card or ticket package used
    int taopiaoCount = 0;
    std::vector<std::string> goodsOrders;
    std::vector<std::int64_t> redPackets;
    std::string ticketKey;
    bool cancelled = false;
    bool deleted = false;
    int payPolls = 0;
    std::int64_t cikaId = 0;       // held count card taking one use
    int lockPolls = 0;             // status polls still answered "locking" (0)
    int lockOutcome = 10;          // status once they are over: 10 locked, 20 lock failed, 40 failed
    Json awards;                   // granted on payment
    // Payment test switches ("/dev/nextOrder"): the payment counts after this many status
    // polls once it arrived; the tickets come this many polls after payment, issued (30) or
    // failed (40, 100, 110: the money goes back, the order is under refund); no awards.
    int payAfterPolls = 0;
    int issueAfterPolls = 0;
    int issueStatus = 30;
    bool withAwards = true;
    bool paymentArrived = false;
};

struct Grant {                     // an upload grant of one picture
    std::string path;
    std::string type;
    std::int64_t userId = 0;
    std::int64_t expires = 0;
    bool used = false;
};

struct FaultRule {
    Fault fault = Fault::None;
    int times = 0;
    double delay = 0;
};

struct Ctx {
    const Request& req;
    std::string base;              // "http://host:port"
    Json h = Json::object();
    Json b = Json::object();
    bool hasB = false;
    std::string credential;
    User* user = nullptr;
};

struct Backend::Impl {
    Options opt;
    mutable std::mutex mutex;

    // Catalogue, read from the data files.
    Json filesCinemas, filesFilms, filesHalls, filesCommerce, filesUsers, filesContent, filesConfig;
    std::map<int, Json> cinemas;
    std::map<int, Json> films;
    std::map<std::string, Layout> layouts;
    std::map<std::int64_t, Showtime> showtimes;
    std::map<int, Json> cards;       // cinemaCardId -> card (with "cinemaId", "items")
    std::map<int, Json> cardItems;   // offer id -> offer (with "cardId", "cinemaId")
    std::map<int, Json> goods;       // goodsId -> goods (with "cinemaId")
    std::map<int, Json> rpTypes;
    std::map<int, Json> couponTypes;
    std::map<int, Json> activities;  // activityId -> activity (with "cinemaId")
    std::vector<Json> notices;
    std::map<int, Json> articles;
    std::map<int, Json> comments;
    std::vector<Json> topics;

    // State.
    std::int64_t seededAt = 0;
    std::int64_t today0 = 0;         // local midnight of the seed day
    std::int64_t nextId = 1;
    std::map<std::int64_t, User> users;
    struct Session { std::int64_t userId; std::int64_t expires; };
    std::map<std::string, Session> sessions;
    std::map<std::string, std::pair<std::string, std::int64_t>> loginNonces; // mobile -> nonce, expiry
    std::map<std::int64_t, std::string> userNonces;                           // user -> nonce
    std::map<std::string, std::pair<std::string, std::int64_t>> smsSent;     // mobile -> reason, time
    std::map<std::string, Order> orders;
    std::map<std::string, GoodsOrder> goodsOrders;
    std::map<std::string, std::string> payments;                              // pay order id -> order id
    std::map<std::pair<std::int64_t, int>, int> activityJoins;                // (user, activity) -> times
    std::map<int, int> activityStock;                                         // activity -> left (-1 unlimited)
    std::set<std::tuple<std::int64_t, std::string, std::int64_t>> likes;      // (user, type, id)
    std::map<std::string, int> counters;
    std::vector<Json> pushes;
    std::int64_t pushSeq = 0;
    std::map<std::string, Grant> grants;                                      // policy -> grant
    std::map<std::string, std::pair<std::string, std::string>> uploads;       // path -> (type, bytes)
    std::map<std::string, int> publishKeys;                                    // "Idempotency-Key" -> article id
    std::map<std::string, FaultRule> faults;
    std::optional<std::pair<int, int>> nextOrderLock;                        // (polls, outcome) for the next order
    std::string offeredVersion;
    bool offeredForced = false;
    Json nextOrderPayment = Json::object();                                   // switches for the next order
    std::map<std::string, std::string> pictureCache;

    using Handler = Reply (Impl::*)(Ctx&);
    struct Route { Handler handler; bool needsLogin; };
    std::map<std::string, Route> ticketRoutes;   // by path after "/api"
    std::map<std::string, Route> contentRoutes;

    explicit Impl(Options o);
    void log(const std::string& line) const;
    std::int64_t now() const;
    void seed();
    void registerRoutes();
    Reply dispatch(const Request& req);
    void expireOrders();

    // Replies.
    Reply tOk(Ctx& c, Json payload = Json::object());
    Reply tFail(Ctx& c, int status, const std::string& message);
    Reply cOk(Ctx& c, Json body, const std::string& message = "成功");
    Reply cFail(Ctx& c, int status, const std::string& message);
    static Reply jsonReply(const Json& j, int status = 200);
    static Reply htmlReply(const std::string& html, int status = 200);

    // Look-ups and records.
    User* userById(std::int64_t id);
    User* userByMobile(const std::string& mobile);
    User* userByUnion(const std::string& unionId);
    std::string newCredential(std::int64_t userId);
    std::string hashPassword(const std::string& salt, const std::string& password) const;
    void setPassword(User& u, const std::string& password);
    std::string newId(const std::string& prefix);
    std::string pictureUrl(const std::string& kind, const std::string& name, const std::string& ext = "png",
                           const std::string& suffix = "!388") const;
    std::string portraitOf(const User& u) const;
    Json userModel(const User& u, const User* viewer) const;
    Json browseUser(const User& u) const;
    Json publishUser(std::int64_t userId) const;
    Json cinemaModel(int cinemaId, const User* u, const Json& position) const;
    Json cinemaInfo(int cinemaId) const;
    Json movieInfo(int movieId) const;
    Json hallModel(const Showtime& s) const;
    const Layout* layoutOf(const Showtime& s) const;
    int seatStatus(const Showtime& s, int seatId, const std::string& exceptOrder = {}) const;
    std::set<int> lockedSeats(std::int64_t showtimeId, const std::string& exceptOrder = {}) const;
    std::string seatName(const Showtime& s, int seatId) const;
    bool seatExists(const Showtime& s, int seatId) const;
    int cardTicketPrice(const Json& card, const Showtime& s) const;
    const HeldCard* validCard(const User& u, int cinemaCardId) const;
    const HeldCard* validMembership(const User& u, int cinemaId) const;
    // The showtime's card prices for `u`: the member and count cards it holds valid at the cinema.
    Json memberPriceList(const Showtime& s, const User* u) const;
    int goodsUnitPrice(const Json& g, int cinemaCardId, std::string* cardName) const;
    Json goodsModel(const Json& g, int cinemaCardId) const;
    Json orderInfoModel(const Order& o) const;
    Json orderListItem(const Order& o) const;
    Json goodsOrderModel(const GoodsOrder& g, bool detail) const;
    Json couponModel(const Coupon& c) const;
    Json redPacketGroupModel(const User& u, const RedPacket& first) const;
    Json redPacketModel(const User& u, const RedPacket& rp) const;
    Json activityModel(const Json& a) const;
    Json notifyModel(const Json& n) const;
    Json articleModel(const Json& a, const User* viewer) const;
    Json commentModel(const Json& c, const User* viewer, bool asParent) const;
    Json topicModel(const Json& t, const User* viewer, bool full) const;
    bool userLikes(const User* u, const std::string& type, std::int64_t id) const;
    void completePayment(Order& o);
    void issueOrder(Order& o);
    void applyPaymentSwitches(Order& o);
    void advancePayment(Order& o); // one status poll of a paid or paying order
    void releaseOrder(Order& o);
    void grantCoupon(User& u, int typeId, int cinemaId, int days);
    void grantRedPacket(User& u, int typeId, int count, int days);
    int activeTopicIndex() const;
    std::int64_t localMidnight(std::int64_t ms) const;
    std::string formatLocal(std::int64_t ms, const char* pattern) const;
    std::string picture(const std::string& kind, const std::string& name, const std::string& ext);

    // Ticketing endpoint.
    Reply accountKeepalive(Ctx&);
    Reply accountLogout(Ctx&);
    Reply accountRequire(Ctx&);
    Reply accountLogin(Ctx&);
    Reply accountSendSms(Ctx&);
    Reply accountRegister(Ctx&);
    Reply accountResetPassword(Ctx&);
    Reply accountPasswordRequireCode(Ctx&);
    Reply accountChangeMobile(Ctx&);
    Reply thirdPartyCheck(Ctx&);
    Reply userHeadImages(Ctx&);
    Reply userSynchronize(Ctx&);
    Reply userFollowCinemas(Ctx&);
    Reply userFollowMovie(Ctx&);
    Reply homeSystemConfig(Ctx&);
    Reply homeFirstStartUp(Ctx&);
    Reply cinemaSearch(Ctx&);
    Reply cinemaList(Ctx&);
    Reply cinemaDefault(Ctx&);
    Reply cinemaSetDefault(Ctx&);
    Reply cinemaAddFollow(Ctx&);
    Reply cinemaRemoveFollow(Ctx&);
    Reply cinemaHotMovies(Ctx&);
    Reply movieGet(Ctx&);
    Reply showtimeList(Ctx&);
    Reply showtimeSeats(Ctx&);
    Reply goodsList(Ctx&);
    Reply cardUsableList(Ctx&);
    Reply redPacketCombine(Ctx&);
    Reply orderCreate(Ctx&);
    Reply orderStatus(Ctx&);
    Reply orderInfo(Ctx&);
    Reply orderTicketList(Ctx&);
    Reply orderCancel(Ctx&);
    Reply orderDeleteSub(Ctx&);
    Reply orderCreateCard(Ctx&);
    Reply orderAwards(Ctx&);
    Reply cardPackList(Ctx&);
    Reply cardPackCouponInfo(Ctx&);
    Reply cardPackUseCoupon(Ctx&);
    Reply cardPackDeleteCoupon(Ctx&);
    Reply cardPackGoodsInfo(Ctx&);
    Reply cardPackExchangeGoods(Ctx&);
    Reply cardPackRedPacketInfo(Ctx&);
    Reply payTypeList(Ctx&);
    Reply payThirdPartyData(Ctx&);
    Reply payReturn(Ctx&);
    Reply memberCards(Ctx&);
    Reply growthNext(Ctx&);
    Reply growthGifts(Ctx&);
    Reply growthCoupons(Ctx&);
    Reply activityList(Ctx&);
    Reply notifyInfo(Ctx&);
    Reply activityJoinInfo(Ctx&);
    Reply activityJoin(Ctx&);
    Reply activityReceive(Ctx&);
    Reply notifyList(Ctx&);
    Reply counterAdd(Ctx&);
    Reply feedbackAdd(Ctx&);

    // Content endpoint.
    Reply versionCheck(Ctx&);
    Reply userInfoGet(Ctx&);
    Reply userInfoSet(Ctx&);
    Reply userPortraitSet(Ctx&);
    Reply userCard(Ctx&);
    Reply userFollow(Ctx&);
    Reply userFollowerList(Ctx&);
    Reply userFeed(Ctx&);
    Reply userFriendsFeed(Ctx&);
    Reply userMovieFeed(Ctx&);
    Reply topicPast(Ctx&);
    Reply topicGet(Ctx&);
    Reply contentByCinema(Ctx&);
    Reply contentByMovie(Ctx&);
    Reply contentArticle(Ctx&);
    Reply viewerList(Ctx&);
    Reply commentList(Ctx&);
    Reply commentPublish(Ctx&);
    Reply commentRemove(Ctx&);
    Reply contentLike(Ctx&);
    Reply contentReport(Ctx&);
    Reply articleRemove(Ctx&);
    Reply contentShare(Ctx&);
    Reply uploadRequire(Ctx&);
    Reply movieStills(Ctx&);
    Reply passwdRequire(Ctx&);
    Reply passwdChange(Ctx&);

    // Outside the envelope.
    Reply license(const Request&, const std::string& base);
    Reply articlePublish(const Request&, const std::string& base);
    Reply storageUpload(const Request&, const std::string& base);
    Reply wechat(const Request&, const std::string& base);
    Reply devCall(const Request&, const std::string& base);
    Reply webPage(const Request&, const std::string& base);
    Reply pictureReply(const Request&);
    Json feedPage(const std::vector<Json>& entries, int page) const;
    Json feedEntry(const Json& article, const std::string& action, std::int64_t actionBy, std::int64_t at,
                   std::int64_t actionId, bool withMovie) const;
    bool markPaidLocked(const std::string& id);
    // An unpaid ticket order of the demo account whose payment ends `seconds` from now (an earlier
    // unpaid one is cancelled first); its id, or "" when no showtime can take it.
    std::string makeUnpaidOrder(std::int64_t seconds);
};

// Small JSON readers that accept a number or its decimal text.
std::int64_t num(const Json& j, const char* key, std::int64_t fallback = 0);
std::string text(const Json& j, const char* key);
bool truthy(const Json& j, const char* key);
std::vector<std::int64_t> numList(const Json& j, const char* key);
std::string replaceAll(std::string s, const std::string& from, const std::string& to);
std::string htmlEscape(const std::string& s);
std::string urlEncode(const std::string& s);
std::string randomHex(int bytes);

int couplePartner(const Layout& layout, int seatId); // 0 for a normal seat

// Pictures.
// A picture of the given size in the colour ("#rrggbb", or one derived from the name when empty)
// with the label written on it (when a GUI application exists to draw text).
std::string makePng(const std::string& kind, const std::string& name, int width, int height, const std::string& label,
                    const std::string& color);
std::string makeGif(const std::string& name, int width, int height); // a small animated GIF

} // namespace devserver
