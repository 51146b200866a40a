// The home body around the carousel: the VIP button's decision, the film-list failure alert
// with its retry, the timed refresh, the swipe hint, and the title's two modes.
#include "HomeTest.h"
#include "cinema/CinemaDetialTableView.h"
#include "ExView/CustomAlertView.h"
#include "membership/UserVIPView.h"
#include "platform/ui/Application.h"

using namespace hometest;

namespace {

// kHeld's cardValidEndTime is larger than the currSysTime that cards() sends, while kNotHeld's is
// 0. The cases treat the first as a card held and the second as not held.
const Json kHeld = {{"cinemaCardId", 1013}, {"cinemaCardName", "观影套票"}, {"cardValidEndTime", 1900000000000LL}};
const Json kNotHeld = {{"cinemaCardId", 1011}, {"cinemaCardName", "金卡"}, {"cardValidEndTime", 0}};

// A successful card-list reply that carries the given list and a fixed currSysTime.
Json cards(Json list) { return {{"respStatus", 1}, {"respMsg", "成功"}, {"cinemaCardList", list}, {"currSysTime", 1765600000000LL}}; }
// A growth-gift reply whose next gift has two description parts, or an empty list when any is
// false.
Json gifts(bool any)
{
    Json desc = any ? Json::array({{{"special", 0}, {"giftDesc", "再看"}}, {{"special", 1}, {"giftDesc", "2部"}}}) : Json::array();
    return {{"respStatus", 1}, {"respMsg", "成功"}, {"nextGift", {{"giftDesc", desc}}}};
}

// The failure alerts on screen.
size_t alertsOnScreen()
{
    // Counts alert views placed directly on any window, so a second alert for the same failure
    // would show as 2.
    size_t n = 0;
    for (const auto& w : Application::shared().windows())
        for (const auto& v : w->subviews())
            if (std::dynamic_pointer_cast<CustomAlertView>(v))
                ++n;
    return n;
}

// A signed-out start on the stored cinema 101, settled past its tips.
void startOn101(Home& home)
{
    // Stores 101 as the user's cinema before launch, so the home loads that cinema without signing
    // in.
    Config::saveUserCinemaId(std::string("101"));
    home.launch(1);
    home.backToHome();
}

} // namespace

// The VIP button shows when the card list is nonempty or growth gifts exist. The animated diamond
// shows only when cards exist and none is held, even if the growth call fails. Each failed call
// leaves its model null.
TEST(HomeBody, VipButtonFollowsCardsAndGrowthGifts)
{
    struct Case {
        const char* what;
        Json member; // null: the call fails
        Json growth; // null: the call fails
        bool shown;
        bool diamond;
    };
    const std::vector<Case> cases = {
        {"a card held (third entry)", cards({kNotHeld, kNotHeld, kHeld}), gifts(false), true, false},
        {"cards, none held", cards({kNotHeld}), gifts(false), true, true},
        {"growth gifts only", cards(Json::array()), gifts(true), true, false},
        {"neither", cards(Json::array()), gifts(false), false, false},
        {"cards fail, gifts", nullptr, gifts(true), true, false},
        {"cards, none held; growth fails", cards({kNotHeld}), nullptr, true, true},
        {"both fail", nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        if (c.member.is_null())
            home.fail("/cinemaCard/getCinemaCardCollectionByCinemaId");
        else
            home.reply("/cinemaCard/getCinemaCardCollectionByCinemaId", c.member);
        if (c.growth.is_null())
            home.fail("/growingUp/getNextGrowingUpGiftByCinemaId");
        else
            home.reply("/growingUp/getNextGrowingUpGiftByCinemaId", c.growth);
        startOn101(home);
        auto body = home.body();
        ASSERT_TRUE(body->userCardBtn());
        // The two calls send the cinema id in different forms: a number to the card list and a
        // string to the growth gifts.
        EXPECT_EQ(home.bodies("/cinemaCard/getCinemaCardCollectionByCinemaId").at(0), (Json{{"cinemaId", 101}}));
        EXPECT_EQ(home.bodies("/growingUp/getNextGrowingUpGiftByCinemaId").at(0), (Json{{"cinemaId", "101"}}));
        EXPECT_EQ(!body->userCardBtn()->isHidden(), c.shown);
        EXPECT_EQ(!body->imageDiamond()->isHidden() && body->imageDiamond()->isAnimating(), c.diamond);
        EXPECT_EQ(body->memberModel() != nullptr, !c.member.is_null());
        EXPECT_EQ(body->growthModel() != nullptr, !c.growth.is_null());
    }
}

// Signed out, the tap stops the diamond's animation but keeps the diamond visible, and it queues a
// login screen as root with its back button hidden.
TEST(HomeBody, VipTapStopsTheDiamondAndOpensTheMembershipAfterItsLoads)
{
    {
        SCOPED_TRACE("signed out");
        Home home;
        home.reply("/cinemaCard/getCinemaCardCollectionByCinemaId", cards({kNotHeld}));
        startOn101(home);
        auto body = home.body();
        ASSERT_TRUE(zqtest::tap(body->userCardBtn()));
        EXPECT_FALSE(body->imageDiamond()->isAnimating());
        EXPECT_FALSE(body->imageDiamond()->isHidden());
        auto logins = pending("LoginViewController");
        ASSERT_FALSE(logins.empty());
        EXPECT_EQ(logins.back(), (Json{{"isBtnBackHidden", true}, {"isRoot", true}, {"animated", true}}));
    }
    {
        SCOPED_TRACE("signed in");
        Home home;
        home.app.signInDemoUser();
        home.launch();
        auto body = home.body();
        // Takes the count after launch so that only the loads caused by the tap are compared.
        const size_t before = home.count("/cinemaCard/getCinemaCardCollectionByCinemaId");
        ASSERT_TRUE(zqtest::tap(body->userCardBtn()));
        home.app.advance(1);
        // The home's load, then the membership view's own load of its card page.
        EXPECT_EQ(home.count("/cinemaCard/getCinemaCardCollectionByCinemaId"), before + 2);
        std::vector<std::shared_ptr<UserVIPView>> opened;
        for (const auto& v : home.main()->view()->subviews())
            if (auto vip = std::dynamic_pointer_cast<UserVIPView>(v))
                opened.push_back(vip);
        ASSERT_EQ(opened.size(), 1u);
        // Both records arrived: both pages, on the growth page as built.
        EXPECT_TRUE(opened[0]->pages().both());
        EXPECT_EQ(opened[0]->showType(), 0);
        EXPECT_EQ(opened[0]->currentPage(), 0);
        EXPECT_TRUE(zqtest::isVisibleOnScreen(*opened[0]));
        EXPECT_TRUE(home.main()->modelMember());
    }
}

// Only one failure alert shows at a time. A further failing load while it is on screen adds none,
// and after cancel the next failure shows a new one.
TEST(HomeBody, FilmListFailureAlertsOnceRetriesAfterTwoSecondsAndNotAfterATimedRefresh)
{
    Home home;
    home.fail("/cinema/HotMoviesByCinemaId");
    startOn101(home);
    EXPECT_EQ(alertsOnScreen(), 1u);
    EXPECT_TRUE(home.app.showsText("获取页面失败，是否重新获取"));

    // Another failing load: still one alert on screen.
    NotificationCenter::defaultCenter().post("notifition_refreshHotMovieList");
    home.app.advance(1);
    EXPECT_EQ(alertsOnScreen(), 1u);

    // Cancelled, the next failure shows a new one.
    ASSERT_TRUE(home.app.tapText("取消"));
    home.app.advance(1);
    EXPECT_EQ(alertsOnScreen(), 0u);
    NotificationCenter::defaultCenter().post("notifition_refreshHotMovieList");
    home.app.advance(1);
    EXPECT_EQ(alertsOnScreen(), 1u);

    // "重新获取" asks again 2.0 s later, under the loading box.
    const size_t asked = home.count("/cinema/HotMoviesByCinemaId");
    ASSERT_TRUE(home.app.tapText("重新获取"));
    home.app.advance(1.9);
    EXPECT_EQ(home.count("/cinema/HotMoviesByCinemaId"), asked);
    EXPECT_TRUE(home.app.showsText("加载中..."));
    home.app.advance(0.2);
    EXPECT_EQ(home.count("/cinema/HotMoviesByCinemaId"), asked + 1);
    home.app.advance(1);
    EXPECT_EQ(alertsOnScreen(), 1u);
    ASSERT_TRUE(home.app.tapText("取消"));

    // The timed refresh fails quietly and clears its flag: the next failure alerts again.
    home.app.advance(MainViewController::kRefreshSeconds);
    EXPECT_EQ(home.count("/cinema/HotMoviesByCinemaId"), asked + 2);
    EXPECT_EQ(alertsOnScreen(), 0u);
    EXPECT_FALSE(home.body()->notShowAlert());
    NotificationCenter::defaultCenter().post("notifition_refreshHotMovieList");
    home.app.advance(1);
    EXPECT_EQ(alertsOnScreen(), 1u);
}

// The hint view stays while the carousel settles on its first film. A leftward drag removes it
// within two seconds and stores the tip state. A new home reads that state at start and builds no
// hint.
TEST(HomeBody, SwipeHintGoesAtTheFirstSwipeForGood)
{
    {
        Home home(false);
        startOn101(home);
        auto body = home.body();
        // The carousel placing itself on its first film is no swipe: the hint stays.
        ASSERT_TRUE(body->tipBack());
        EXPECT_TRUE(body->tipBack()->superview());
        EXPECT_TRUE(body->tipBack()->subviews().front()->isHidden() == false);
        zqtest::drag({300, 300}, {60, 300}, 8, 0.15);
        home.app.advance(2);
        EXPECT_FALSE(body->tipBack()->superview());
        EXPECT_TRUE(Config::getScrollTipState());
    }
    // As after a restart: no hint any more.
    Home again(false);
    startOn101(again);
    EXPECT_FALSE(again.body()->tipBack());
}

// Tapping the cinema name opens the information panel for 101, fully visible after half a second,
// and records mainEvent6 once.
TEST(HomeBody, TitleTapOpensTheCinemaPanelOrTheAddCinemaFlow)
{
    Home home;
    startOn101(home);
    ASSERT_TRUE(home.app.tapText("星光影城（东直门店）"));
    home.app.advance(0.5);
    std::shared_ptr<CinemaDetialTableView> panel;
    for (const auto& v : home.body()->subviews())
        if (auto p = std::dynamic_pointer_cast<CinemaDetialTableView>(v))
            panel = p;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->cinemaModel()->cinemaId->intValue(), 101);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->alpha(), 1);
    EXPECT_TRUE(home.app.showsText("常去影院"));
    EXPECT_EQ(records(AnalyticsRecord::Kind::Event, "mainEvent6"), 1u);
    // At every page build of a named cinema.
    EXPECT_GE(records(AnalyticsRecord::Kind::Event, "mainEvent17"), 1u);
    EXPECT_GE(records(AnalyticsRecord::Kind::PageBegin, "进入添加影院提示页"), 1u);
}

// An empty film list builds no carousel, yet the title and the VIP button still show.
TEST(HomeBody, ACinemaWithoutFilmsHasTitleAndVipButtonButNoCarousel)
{
    Home home;
    home.reply("/cinema/HotMoviesByCinemaId", {{"respStatus", 1}, {"respMsg", "成功"}, {"movies", Json::array()}});
    startOn101(home);
    auto body = home.body();
    EXPECT_FALSE(body->introView());
    EXPECT_TRUE(home.app.showsText("星光影城（东直门店）"));
    EXPECT_FALSE(body->userCardBtn()->isHidden());
}

// A long name gets a title frame 78 points in from each side of 375, 50 points high, with a
// 16-point font and unlimited lines.
TEST(HomeBody, ALongCinemaNameWrapsInsideTheMargins)
{
    Home home;
    home.reply("/cinema/getCinemaList",
               {{"respStatus", 1}, {"cinemas", {{{"cinemaId", 101}, {"cinemaName", "星光国际影城（东直门外大街东方银座购物中心旗舰店）"}}}}});
    startOn101(home);
    auto title = home.body()->titleLabel();
    EXPECT_EQ(title->frame(), (Rect{78, 43, 375 - 156, 50}));
    EXPECT_EQ(title->font().pointSize(), 16);
    EXPECT_EQ(title->numberOfLines(), 0);
}
