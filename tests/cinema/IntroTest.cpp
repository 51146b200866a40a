// The cinema intro: its countdown, its one close (also when skipped just after "0"), the
// notifications of its close in order, the home-page notice once per launch, and its texts.
#include "HomeTest.h"
#include "cinema/CinemaDetialView.h"

using namespace hometest;

namespace {

// The five notifications each Intro records; the close tests compare against these, in this order.
const std::vector<std::string> kPosts = {"notifition_hideRightbutton", "notifition_showRecommendButton",
                                         "notifition_closecountdownview", "notifition_showRightbutton",
                                         "notifition_showMainViewMessage"};

// The base cinema for the intro. Keys in extra replace or add to it through update, so one test
// can drop a single fact, for example joinCount 0 or a null address.
std::shared_ptr<CinemaModel> introCinema(Json extra = Json::object())
{
    Json j = {{"cinemaId", 101}, {"cinemaName", "星光影城（东直门店）"}, {"businessStartTime", "09:00"},
              {"businessEndTime", "24:00"}, {"hallCount", 8}, {"seatCount", 1200},
              {"address", "北京市东城区东直门外大街48号东方银座B1层"}, {"joinCount", 2316}, {"max", 1}};
    j.update(extra);
    return CinemaModel::map(j);
}

// Members are built before the constructor body runs, so posts is already observing when the view
// is created and added to the window.
struct Intro {
    explicit Intro(std::shared_ptr<CinemaModel> model = introCinema())
    {
        HomeLinks::clearCalls();
        window = zqtest::showWindow();
        view = CinemaDetialView::create(window->bounds(), std::move(model), true, nullptr);
        window->addSubview(view);
    }
    Posts posts{kPosts};
    std::shared_ptr<Window> window;
    std::shared_ptr<CinemaDetialView> view;
};

} // namespace

// The labels read "3", "2", "1", "0" at one-second steps. At 3.18 s only the first two
// notifications have been posted; by 3.21 s the view is closed and all five have been posted in
// order. Five more seconds add nothing, so it closes only once.
TEST(HomeIntro, CountsDownFromThreeAndClosesOnceAt3Point2Seconds)
{
    Config::saveEveryPull(std::string("YES"));
    Intro intro;
    std::vector<std::string> shown = {intro.view->labelTimeFire()->text()};
    for (int i = 0; i < 3; ++i) {
        zqtest::advance(1);
        shown.push_back(intro.view->labelTimeFire()->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    zqtest::advance(0.18);
    EXPECT_FALSE(intro.view->isClosed());
    EXPECT_EQ(intro.posts.seen,
              (std::vector<std::string>{"notifition_hideRightbutton", "notifition_showRecommendButton"}));
    zqtest::advance(0.03);
    EXPECT_TRUE(intro.view->isClosed());
    EXPECT_EQ(intro.posts.seen,
              (std::vector<std::string>{"notifition_hideRightbutton", "notifition_showRecommendButton",
                                        "notifition_closecountdownview", "notifition_showRightbutton",
                                        "notifition_showMainViewMessage"}));
    zqtest::advance(5);
    EXPECT_EQ(intro.posts.seen.size(), 5u);
    EXPECT_EQ(records(AnalyticsRecord::Kind::PageBegin, "进入影院3、2、1"), 1u);
    EXPECT_EQ(records(AnalyticsRecord::Kind::PageEnd, "退出影院3、2、1"), 1u);
}

TEST(HomeIntro, ASkipClosesOnceAlsoJustAfterZero)
{
    struct Case {
        double skipAt;
        bool topicButtonShown;
    };
    // A skip at 1.5 s, before the count ends, posts no topic-button notification. At 3.1 s, after
    // "0" but before the close at about 3.2 s, it has already been posted once. Either way the
    // close notifications come exactly once.
    for (const auto& c : std::vector<Case>{{1.5, false}, {3.1, true}}) {
        SCOPED_TRACE(c.skipAt);
        Config::saveEveryPull(std::string("YES"));
        Intro intro;
        // Saving a credential makes the user signed in, which trigger 3 needs before it asks for
        // its notice.
        Config::saveUserCredential(std::string("credential"));
        zqtest::advance(c.skipAt);
        ASSERT_TRUE(zqtest::tap(intro.view->skipButton()));
        zqtest::advance(2);
        EXPECT_EQ(intro.posts.count("notifition_closecountdownview"), 1u);
        EXPECT_EQ(intro.posts.count("notifition_showRightbutton"), 1u);
        EXPECT_EQ(intro.posts.count("notifition_showMainViewMessage"), 1u);
        EXPECT_EQ(intro.posts.count("notifition_showRecommendButton"), c.topicButtonShown ? 1u : 0u);
        // Trigger 3 asked for its notice.
        EXPECT_TRUE(Config::getSystemDate("cinemaTime"));
        // Config isn't reset between cases here, so the date is cleared to let the next case prove
        // its own request.
        Config::saveSystemDate(std::nullopt, "cinemaTime");
    }
}

TEST(HomeIntro, TheHomePageNoticeComesOncePerLaunchAndTriggerThreeOnlySignedIn)
{
    Config::saveEveryPull(std::string("YES")); // as the launch stores it
    // Two intros in one run, the second created after the first has closed. Since launch wrote
    // "YES" only once, the home-page notice comes only once.
    Intro first;
    zqtest::advance(4);
    Intro second;
    zqtest::advance(4);
    EXPECT_TRUE(first.view->isClosed() && second.view->isClosed());
    // The first intro's recorder hears both intros.
    EXPECT_EQ(first.posts.count("notifition_closecountdownview"), 2u);
    EXPECT_EQ(first.posts.count("notifition_showMainViewMessage"), 1u);
    // No credential was saved, so trigger 3 never records "cinemaTime".
    EXPECT_FALSE(Config::getEveryPull());
    EXPECT_FALSE(Config::getSystemDate("cinemaTime"));
}

TEST(HomeIntro, ShowsTheCinemasFacts)
{
    Intro intro;
    EXPECT_EQ(intro.view->labelCinemaName()->text(), "星光影城（东直门店）");
    ASSERT_TRUE(intro.view->labelPd());
    EXPECT_EQ(intro.view->labelPd()->text(), "IMAX");
    EXPECT_EQ(intro.view->labelBusinessHours()->text(), "09:00—24:00");
    EXPECT_EQ(intro.view->labelSurplusSeat()->text(), "8个厅 1200个座位");
    EXPECT_EQ(intro.view->labelPeople()->text(), "周围已有 2316 会员加入");
    EXPECT_FALSE(intro.view->labelPeople()->isHidden());
    // Three runs: grey "周围已有 ", the number in bold white, grey " 会员加入".
    auto text = intro.view->labelPeople()->attributedText();
    ASSERT_TRUE(text);
    const auto& runs = text->runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "2316");
    // The bold number is 16 points and the surrounding grey text 14.
    EXPECT_EQ(runs[1].attributes.font->pointSize(), 16);
    EXPECT_EQ(runs[0].attributes.font->pointSize(), 14);
    ASSERT_TRUE(intro.view->locationLabel());
    EXPECT_TRUE(intro.view->locationImg());
    // 667 points high: neither screen class, so the larger gaps.
    EXPECT_EQ(intro.view->cinemaLogo()->top(), 90);
    // The gaps of 73 and 85 points are the larger ones, chosen for a screen 667 points high.
    EXPECT_EQ(intro.view->labelPeople()->top(), intro.view->labelBusinessHours()->bottom() + 73);
    EXPECT_EQ(intro.view->labelSurplusSeat()->top(), intro.view->labelPeople()->bottom() + 85);
    EXPECT_FALSE(intro.view->backgroundImageView());
}

TEST(HomeIntro, MissingFactsLeaveTheirLinesOut)
{
    // joinCount 0 hides the people line, a null address drops the location label and icon, max 0
    // drops the "IMAX" label, and a background URL adds the background image view.
    Intro intro(introCinema({{"joinCount", 0}, {"address", nullptr}, {"max", 0}, {"defaultBackgroundImgUrl", "http://127.0.0.1:10080/pictures/cinema-bg/101.png!750"}}));
    EXPECT_TRUE(intro.view->labelPeople()->isHidden());
    // The hidden people label keeps its frame, so the seat line still sits 85 points below its
    // bottom.
    EXPECT_EQ(intro.view->labelSurplusSeat()->top(), intro.view->labelPeople()->bottom() + 85);
    EXPECT_FALSE(intro.view->locationLabel());
    EXPECT_FALSE(intro.view->locationImg());
    EXPECT_FALSE(intro.view->labelPd());
    EXPECT_TRUE(intro.view->backgroundImageView());
}
