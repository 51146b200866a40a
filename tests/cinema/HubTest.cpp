// The home screen as the app's hub: its start-up, the system configuration, the push
// hand-over, the timed film refresh, the topic overlay, the scan result and the sign-in paths.
#include "HomeTest.h"
#include "activity/ActivityCenterViewController.h"
#include "cinema/SearchResultViewController.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/Date.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

using namespace hometest;

namespace {

// Every one of these names must have at least one observer once the home has launched; the
// start-up test checks each with observerCount.
const std::vector<std::string> kObserved = {
    "notifition_pushContentview", "notifition_closeUserCenter", "notifition_openUserCenter",
    "notifition_closeUserVIP", "notifition_getUserInfo", "notifition_updateRecommendButtonImage",
    "notifition_hideRightbutton", "notifition_showRightbutton", "notifition_showCountDownView",
    "notifition_showRecommendButton", "notifition_hideRecommendButton", "notifition_loginSuccess",
    "notifition_closeUserProfleview", "notifition_poploginview", "notifition_showMainViewMessage",
    "notifition_nsNotification", "notifition_pullmessage"};

// Posts the push-content notification with an empty second argument and the given content as its
// payload, which is how the hand-over tests deliver "nid", "jt" and "ju".
void push(const Json& content) { NotificationCenter::defaultCenter().post("notifition_nsNotification", {}, content); }

} // namespace

TEST(HomeHub, StartUpLoadsInOrderObservesItsEventsAndReturns)
{
    Home home;
    home.app.signInDemoUser();
    home.launch();
    // From the home's first request on (the launch asked for the configuration before).
    auto paths = home.app.requestPaths();
    // If the activity request never went out, first equals end, the loop below sees nothing and
    // the order check fails instead of reading past the list.
    auto first = std::find(paths.begin(), paths.end(), "/api/activity/getActivityListByCinemaId");
    std::vector<std::string> firstLoads;
    // Only the first sighting of each of the four paths counts, so repeats don't change the order:
    // from [activity, systemConfig, user/info, systemConfig, defaultCinema] it keeps [activity,
    // systemConfig, user/info, defaultCinema].
    for (const auto& p : std::vector<std::string>(first, paths.end()))
        if (p == "/api/activity/getActivityListByCinemaId" || p == "/api/home/systemConfig" || p == "/user/info/get" ||
            p == "/api/cinema/getDefaultCinema")
            if (std::find(firstLoads.begin(), firstLoads.end(), p) == firstLoads.end())
                firstLoads.push_back(p);
    // "/user/info/get" has no "/api" prefix, unlike the other three, which is also why later tests
    // count it with countRequests rather than Home::count.
    EXPECT_EQ(firstLoads, (std::vector<std::string>{"/api/activity/getActivityListByCinemaId", "/api/home/systemConfig",
                                                    "/user/info/get", "/api/cinema/getDefaultCinema"}));
    for (const auto& name : kObserved)
        EXPECT_GE(NotificationCenter::defaultCenter().observerCount(name), 1u) << name;
    EXPECT_TRUE(Config::getMemberFlag());
    auto main = home.main();
    // The film-refresh timer must already exist and be valid after launch; the 600-second refresh
    // test depends on it.
    EXPECT_TRUE(main->movieListTimer() && main->movieListTimer()->isValid());
    // The avatar of the signed-in user, the controls back after the intro, the notice pull.
    EXPECT_FALSE(main->imageViewUser()->isHidden());
    EXPECT_EQ(main->userBtn()->alpha(), 1);
    // Exactly one notice-list pull during the whole launch, not one per reload.
    EXPECT_EQ(home.count("/notify/getNotifyList"), 1u);
    EXPECT_TRUE(Config::getSystemDate("mainPageTime")); // trigger 1 asked for its notice
}

TEST(HomeHub, SystemConfigKeysAreStoredInOrderAndSignInIsAskedWithoutACinema)
{
    // "zentiqPhoneNumber" appears twice, so the expected hot line "400-800-0002" shows that
    // entries are applied in list order, each overwriting the last; "somethingElse" has no getter
    // and must not disturb the rest.
    const Json config = {{"respStatus", 1},
                         {"configList",
                          {{{"key", "topic_publish_morning_at"}, {"value", "07:00"}},
                           {{"key", "topic_publish_evening_at"}, {"value", "19:30"}},
                           {{"key", "zentiqPhoneNumber"}, {"value", "400-800-0001"}},
                           {{"key", "zentiqPhoneNumberDesc"}, {"value", "9:00-21:00"}},
                           {{"key", "zentiqPhoneNumber"}, {"value", "400-800-0002"}},
                           {{"key", "h5BaseHost"}, {"value", "http://127.0.0.1:10080/"}},
                           {{"key", "somethingElse"}, {"value", "x"}}}}};
    struct Case {
        const char* what;
        bool signedIn;
        std::optional<std::string> notLogin;
        // Expected counts: signed out with no cinema gives 2 (the profile step and the
        // configuration), a not-signed-in cinema "101" removes one to give 1, and signed in gives
        // 0.
        size_t signInPushes; // from the profile step and the configuration
    };
    const std::vector<Case> cases = {
        {"signed out, no cinema", false, std::nullopt, 2},
        {"signed out, a cinema chosen", false, "101", 1},
        {"signed in", true, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Home per case means a fresh data folder, so the Config values and sign-in of one
        // case never reach the next.
        Home home;
        if (c.signedIn)
            home.app.signInDemoUser();
        if (c.notLogin)
            Config::saveNotLoginCinemaId(*c.notLogin);
        // The reply is scripted before launch so the launch's own configuration request receives
        // it; launching for 1 second stays short of kIntroDone.
        home.reply("/home/systemConfig", config);
        home.launch(1);
        EXPECT_EQ(Config::getMorningRecommendUpdateOfTime(), "07:00");
        EXPECT_EQ(Config::getNightRecommendUpdateOfTime(), "19:30");
        EXPECT_EQ(Config::getHotLineTel(), "400-800-0002");
        EXPECT_EQ(Config::getHotLineTelTime(), "9:00-21:00");
        EXPECT_EQ(Config::getBaseUrl(), "http://127.0.0.1:10080/");
        const auto logins = pending("LoginViewController");
        EXPECT_EQ(logins.size(), c.signInPushes);
        // Each sign-in push, whatever caused it, must carry the same arguments: a root screen, the
        // home as delegate, and no animation.
        for (const auto& l : logins)
            EXPECT_EQ(l, (Json{{"isRoot", true}, {"delegate", "MainViewController"}, {"animated", false}}));
    }
}

// The activity centres in list mode over the screens of the home's navigation.
static size_t listCentres(const Home& home)
{
    // Only screens whose view is already loaded are searched, and only activity centres placed
    // directly on those views; a centre that carries a notice list model is left out of the count.
    size_t n = 0;
    for (const auto& vc : home.app.navigation()->viewControllers())
        if (vc->isViewLoaded())
            for (const auto& v : vc->view()->subviews())
                if (auto centre = std::dynamic_pointer_cast<ActivityCenterViewController>(v))
                    n += centre->notifyListModel() ? 0 : 1;
    return n;
}

TEST(HomeHub, PushHandOverByNoticeId)
{
    struct Case {
        const char* what;
        std::optional<Json> stored;
        Json content;
        // When true, the notice is fetched once and the two counter bodies (click, then display)
        // are sent for it.
        bool loads;        // counts and loads the notice
        // The id as parsed from the push: "5" in digits becomes 5, and a push with no "nid" clears
        // the stored value to 0.
        Json storedAfter;  // what "apnsId" reads afterwards
        // Set only for the case that has no id, where the push's own "jt" and "ju" open the
        // activity centre.
        bool byJump = false;
    };
    const std::vector<Case> cases = {
        {"a new id", std::nullopt, {{"nid", 1}, {"jt", 1}}, true, 1},
        {"the same id again", Json(1), {{"nid", 1}}, false, 1},
        {"id 0 with none stored", std::nullopt, {{"nid", 0}}, false, 0},
        {"an id in digits", Json(1), {{"nid", "5"}}, true, 5},
        {"no id clears the stored one", Json(5), {{"jt", 3}, {"ju", "1"}}, false, 0, true},
        {"an id of letters", Json(5), {{"nid", "5a"}}, false, 5},
        {"a boolean id", Json(5), {{"nid", true}}, false, 5},
        {"a fractional id", Json(5), {{"nid", 2.5}}, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        home.app.signInDemoUser();
        home.launch();
        // The stored id is written after launch and just before the push, so each case starts from
        // its own value, or from null when it has none.
        Config::saveAPNSId(c.stored ? *c.stored : Json());
        HomeLinks::clearCalls();
        const size_t before = home.count("/notify/getNotifyInfo");
        // The launch's welcome notice has already sent counter bodies; their number is recorded
        // here and erased below so that only the push's bodies remain.
        const size_t countsBefore = home.bodies("/counter/addCount").size(); // the welcome notice's
        const size_t centresBefore = listCentres(home);
        push(c.content);
        home.app.advance(1);
        EXPECT_EQ(home.count("/notify/getNotifyInfo"), before + (c.loads ? 1 : 0));
        auto counts = home.bodies("/counter/addCount");
        counts.erase(counts.begin(), counts.begin() + long(countsBefore));
        // A push that loads a notice sends exactly two counter bodies; one that is rejected or
        // repeated sends none.
        ASSERT_EQ(counts.size(), c.loads ? 2u : 0u);
        if (c.loads) {
            EXPECT_EQ(counts[0], (Json{{"sourceType", "notify_click"}, {"countObjectId", c.storedAfter}}));
            EXPECT_EQ(counts[1], (Json{{"sourceType", "notify_display"}, {"countObjectId", c.storedAfter}}));
            EXPECT_EQ(home.bodies("/notify/getNotifyInfo").back(), (Json{{"notifyId", c.storedAfter}}));
        }
        // The jump target followed: notice 5's own (the activity centre), or the push's "jt" and "ju".
        const bool activityCentre = c.byJump || (c.loads && c.storedAfter == 5);
        EXPECT_EQ(listCentres(home) - centresBefore, activityCentre ? 1u : 0u);
        EXPECT_EQ(Config::getAPNSId(), c.storedAfter);
    }
}

// Notice 999 is one the server doesn't have. Its error text appears within 0.5 s and is gone 2 s
// later, yet 999 still becomes the stored id.
TEST(HomeHub, AMissingNoticeShowsTheServersTextForTwoSeconds)
{
    Home home;
    home.app.signInDemoUser();
    home.launch();
    push({{"nid", 999}});
    home.app.advance(0.5);
    EXPECT_TRUE(home.app.showsText("通知不存在"));
    home.app.advance(2);
    EXPECT_FALSE(home.app.showsText("通知不存在"));
    EXPECT_EQ(Config::getAPNSId(), 999);
}

// The server answers with "notify" as an array, which does not map to a notice. The push must be
// acted on once: one request, the id stored, and nothing shown.
TEST(HomeHub, APushWhoseNoticeDoesNotMapIsActedOnOnce)
{
    Home home;
    home.app.signInDemoUser();
    home.launch();
    // A notice due now at trigger 0: what a second, empty answer would look up and show.
    const auto now = Date::nowMillis();
    // This notice is valid from an hour before now (3600000 ms) to a day after (86400000 ms), so
    // it is due at trigger 0. If the unmapped answer fell back to a local lookup, this title would
    // be shown.
    auto due = NotifyListModel::map(Json{{"notifyId", 4242}, {"status", 1}, {"actionType", 0}, {"frequencyType", 0},
                                         {"title", "零号通知"}, {"notifyContent", "不该出现"}, {"notifyType", 0},
                                         {"validStartTime", now - 3600000}, {"validEndTime", now + 86400000},
                                         {"lastUpdateTime", now}});
    ASSERT_TRUE(due);
    // The notice is stored under the current cinema id, or an empty id when there is none, so that
    // any lookup by cinema would find it.
    ASSERT_TRUE(sqlDatabase::insertNoticeData({due}, Config::getCinemaId().value_or("")));
    home.app.transport->on("/api/notify/getNotifyInfo",
                           Json{{"respStatus", 1}, {"respMsg", ""}, {"notify", Json::array({1, 2})}});
    push({{"nid", 31}});
    home.app.advance(0.5);
    EXPECT_EQ(home.count("/notify/getNotifyInfo"), 1u);
    EXPECT_FALSE(home.app.showsText("零号通知"));
    EXPECT_FALSE(home.app.showsText("不该出现"));
    EXPECT_EQ(Config::getAPNSId(), 31);
    // Three more seconds let any delayed work from the push run inside the test.
    home.app.advance(3);
}

TEST(HomeHub, FilmsRefreshEvery600SecondsAlsoUnderAnotherScreen)
{
    Home home;
    Config::saveUserCinemaId(std::string("101"));
    // The timer started at set-up, one second before this point. After 598.5 more seconds it is at
    // 599.5 and has not fired. One second later, at 600.5, it has fired once; at 1200.5 it has
    // fired twice.
    home.launch(0); // one second in: the timer started at the home's set-up
    // Covering the home with another screen shows that the refresh doesn't depend on the home
    // being on top.
    home.app.navigation()->pushViewController(ViewController::create(), false);
    const size_t before = home.count("/cinema/HotMoviesByCinemaId");
    home.app.advance(598.5);
    EXPECT_EQ(home.count("/cinema/HotMoviesByCinemaId"), before);
    home.app.advance(1);
    EXPECT_EQ(home.count("/cinema/HotMoviesByCinemaId"), before + 1);
    home.app.advance(600);
    EXPECT_EQ(home.count("/cinema/HotMoviesByCinemaId"), before + 2);
    // The cinema is saved as the string "101" but must be sent as the number 101.
    EXPECT_EQ(home.bodies("/cinema/HotMoviesByCinemaId").back()["cinemaId"], 101);
}

TEST(HomeHub, TopicButtonOpensAndFoldsTheOverlayAlsoAcrossHidingAllButtons)
{
    Home home;
    home.app.signInDemoUser();
    home.launch();
    auto main = home.main();
    // The name of the image actually loaded into the topic button, as opposed to the URL set on
    // it.
    auto logo = [&] { return main->imageViewRecommend()->image().loadedName(); };
    // Set-up folded it.
    EXPECT_TRUE(main->viewIsIn);
    EXPECT_FALSE(main->viewIsIns());
    EXPECT_TRUE(main->recommendView()->isHidden());
    // The latest topic has loaded: the button shows its logo.
    const std::string topicLogo = main->recommendView()->recommendLogoUrl();
    EXPECT_FALSE(topicLogo.empty());
    EXPECT_EQ(main->imageViewRecommend()->imageURL(), topicLogo);

    ASSERT_TRUE(zqtest::tap(main->btnRecommend()));
    home.app.advance(0.5);
    EXPECT_FALSE(main->recommendView()->isHidden());
    EXPECT_TRUE(main->viewIsIns());
    EXPECT_FALSE(main->viewIsIn);
    EXPECT_EQ(logo(), "image_recommend_collapse.png");
    EXPECT_TRUE(Application::shared().isStatusBarHidden());
    EXPECT_EQ(records(AnalyticsRecord::Kind::PageBegin, "进入晨钟暮鼓页"), 1u);
    EXPECT_EQ(records(AnalyticsRecord::Kind::Event, "mainEvent13"), 1u);

    // Hiding and showing all buttons while open hides the overlay but keeps its flags.
    NotificationCenter::defaultCenter().post("notifition_hideRightbutton");
    NotificationCenter::defaultCenter().post("notifition_showRightbutton");
    home.app.advance(0.5);
    EXPECT_TRUE(main->recommendView()->isHidden());
    EXPECT_TRUE(main->viewIsIns());
    // The next press only folds: the logo comes back.
    ASSERT_TRUE(zqtest::tap(main->btnRecommend()));
    home.app.advance(0.5);
    EXPECT_TRUE(main->recommendView()->isHidden());
    EXPECT_FALSE(main->viewIsIns());
    EXPECT_EQ(main->imageViewRecommend()->imageURL(), topicLogo);
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
    // And the press after it opens again.
    ASSERT_TRUE(zqtest::tap(main->btnRecommend()));
    home.app.advance(0.5);
    EXPECT_FALSE(main->recommendView()->isHidden());
    EXPECT_EQ(records(AnalyticsRecord::Kind::PageBegin, "进入晨钟暮鼓页"), 2u);
    // Two page ends: the fold at set-up and the second press. The third press adds a second page
    // begin but no third end.
    EXPECT_EQ(records(AnalyticsRecord::Kind::PageEnd, "退出晨钟暮鼓页"), 2u); // set-up and the fold
}

TEST(HomeHub, ScannedTextsOpenTheCinemaSearchOnlyForCinemaCodes)
{
    // Built from Tool::webDomain, so the cinema links follow whatever domain the app itself uses.
    const std::string site = "http://" + Tool::webDomain() + "/cinema";
    struct Case {
        std::string text;
        Json search; // null: "未搜索到结果"
    };
    // Only the app's own domain with a non-empty cinema_id or cinema_name opens a search, and the
    // value is sent as a string ("12345", not 12345). An empty id, another host or plain text each
    // show "未搜索到结果" without sending a request.
    const std::vector<Case> cases = {
        {site + "?cinema_id=12345", {{"cinemaId", "12345"}}},
        {site + "?cinema_name=12a", {{"cinemaName", "12a"}}},
        {site + "?cinema_id=", nullptr},
        {"http://example.com/?cinema_id=1", nullptr},
        {"hello", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Home home;
        home.app.signInDemoUser();
        home.launch();
        home.main()->readerDidScanResult(c.text);
        home.app.runUntilIdle();
        const auto search = std::dynamic_pointer_cast<SearchResultViewController>(home.app.topScreen());
        const auto searches = home.bodies("/cinema/searchCinemas");
        if (c.search.is_null()) {
            EXPECT_FALSE(search);
            EXPECT_TRUE(searches.empty());
            EXPECT_TRUE(home.app.showsText("未搜索到结果"));
        } else {
            ASSERT_TRUE(search);
            // 100 is the search type a scan opens.
            EXPECT_EQ(search->searchType(), 100);
            ASSERT_EQ(searches.size(), 1u);
            EXPECT_EQ(searches[0], c.search);
            EXPECT_FALSE(home.app.showsText("未搜索到结果"));
        }
    }
}

TEST(HomeHub, SignInUnderOtherScreensReloadsAvatarAndDefaultCinema)
{
    Home home;
    Config::saveUserCinemaId(std::string("101"));
    home.launch();
    // Signed out with a saved cinema, the launch leaves the avatar hidden.
    EXPECT_TRUE(home.main()->imageViewUser()->isHidden());
    home.app.navigation()->pushViewController(ViewController::create(), false);
    home.app.signInDemoUser();
    NotificationCenter::defaultCenter().post("notifition_loginSuccess");
    home.app.advance(kIntroDone);
    EXPECT_EQ(home.app.countRequests("/user/info/get"), 1u);
    // The default cinema is now fetched twice in total, once by the home and once by its body,
    // while user info is fetched only once.
    EXPECT_EQ(home.count("/cinema/getDefaultCinema"), 2u); // the home's and its body's
    EXPECT_FALSE(home.main()->imageViewUser()->isHidden());
}

TEST(HomeHub, ForegroundNoticeOnlySignedIn)
{
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        Home home;
        if (signedIn)
            home.app.signInDemoUser();
        else
            Config::saveUserCinemaId(std::string("101"));
        home.launch();
        NotificationCenter::defaultCenter().post("notifition_pullmessage");
        // Trigger 2 asks for its notice, and the sample one shows.
        EXPECT_EQ(Config::getSystemDate("wakeupApp").has_value(), signedIn);
        EXPECT_EQ(home.app.showsText("欢迎回来"), signedIn);
    }
}

TEST(HomeHub, SignedOutButtonsAskForSignInWithTheirFlags)
{
    Home home;
    // With no default cinema (-530) and nobody signed in, the launch covers the home with the
    // sign-in screen, which backToHome then pops.
    home.fail("/cinema/getDefaultCinema", -530, "您还没有设置默认影院");
    Config::saveUserCinemaId(std::string("101"));
    home.launch();
    home.backToHome();
    auto main = home.main();
    // The buttons are shown and given 0.5 s to appear before the taps. The link log is then
    // cleared so that only the two taps' pushes are recorded.
    main->showAllButton();
    home.app.advance(0.5);
    HomeLinks::clearCalls();
    ASSERT_TRUE(zqtest::tap(main->userBtn()));
    home.app.advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(home.app.topScreen()));
    home.backToHome();
    ASSERT_TRUE(home.app.tapText("活动中心"));
    const auto logins = pending("LoginViewController");
    ASSERT_EQ(logins.size(), 2u);
    // The user button pushes a root sign-in screen that shows the status bar; the activity-centre
    // text pushes a non-root one with loginType 10.
    EXPECT_EQ(logins[0], (Json{{"isBtnBackHidden", true}, {"isRoot", true}, {"isShowStatuBar", true}, {"animated", true}}));
    EXPECT_EQ(logins[1], (Json{{"isBtnBackHidden", true}, {"isRoot", false}, {"loginType", 10}, {"animated", true}}));
    // Posting the pop notification records a single unanimated pop of the sign-in screen.
    NotificationCenter::defaultCenter().post("notifition_poploginview");
    EXPECT_EQ(pending("LoginViewController").back(), (Json{{"animated", false}}));
}
