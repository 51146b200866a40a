// The personal centre panel over the home, its menu, the settings menu and logout.
#include "ProfileTestSupport.h"
#include "account/AboutViewController.h"
#include "account/FeedBackViewController.h"
#include "account/LoginViewController.h"
#include "account/RegInfoViewController.h"
#include "account/UserHomeViewController.h"
#include "account/UserProfileView.h"
#include "account/UserSettingsViewController.h"
#include "cardpack/UserCardViewController.h"
#include "content/FeedScreens.h"
#include "account/ChangeMobileViewController.h"
#include "account/ChangePwdViewController.h"
#include "cinema/HomeLinks.h"
#include "cinema/MineCinemaViewController.h"

using profiletest::ProfileTest;

namespace {

// Fixture over ProfileTest that reaches the home screen and opens the user-centre panel on it, so
// each test starts with the demo user signed in and the request log cleared.
class PersonalCentre : public ProfileTest {
protected:
    // The home is taken as the root of the navigation stack; the cast yields null if the root is
    // another controller type, so callers rely on the app resting on the main screen.
    std::shared_ptr<MainViewController> home() const
    {
        return std::dynamic_pointer_cast<MainViewController>(app.navigation()->viewControllers().front());
    }
    // Returns the first direct subview of the home that is a UserProfileView, or null when none is
    // there after settling; the tests assert the result before using it.
    std::shared_ptr<UserProfileView> openPanel()
    {
        home()->openUserCenter();
        // Runs pending work and advances half a second so the opened panel is in the home's
        // subviews before they are searched.
        settle(0.5);
        for (const auto& v : home()->view()->subviews())
            if (auto panel = std::dynamic_pointer_cast<UserProfileView>(v))
                return panel;
        return nullptr;
    }
};

} // namespace

TEST_F(PersonalCentre, ThePanelShowsTheProfileAndPushesByTag)
{
    // The panel's profile request fails with a transport error, so it shows the failure tip with
    // the placeholder label and dots checked below instead of a nickname.
    script("/user/info/get", nullptr, -1001);
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(shows("加载个人信息失败"));
    EXPECT_TRUE(shows("昵称"));
    EXPECT_TRUE(shows("......"));
    // Waits out the tip and drops the script, so the retry below falls through to the transport's
    // unscripted reply with the demo nickname.
    settle(1.5);
    app.transport->remove("/user/info/get");
    panel->getUserInfo();
    settle(0.5);
    EXPECT_TRUE(shows("影迷小张"));
    // The gender icon's left edge is the nickname label's width plus 97, so it moves with the
    // name's length; a label 60 wide puts the icon at 157.
    EXPECT_EQ(panel->genderImg()->frame().minX(), panel->userNickName()->frame().width() + 97);

    struct Case {
        long tag;
        std::string opens; // a pushed screen's class, a pending call's name, or "" for nothing
    };
    // Tags 5 and 9 both open the card pack, while 6 and 7 neither push a screen nor leave a
    // HomeLinks call, so an empty name is expected for them.
    const std::vector<Case> cases = {
        { 5, "UserCardViewController" }, { 9, "UserCardViewController" }, { 3, "MineCinemaViewController" },
        { 4, "UserSettingsViewController" }, { 0, "MovieDynamicsViewController" },
        { 1, "ActivityDynamicsViewController" }, { 2, "FriendDynamicsViewController" }, { 6, "" }, { 7, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Clears earlier HomeLinks calls so one left by a previous tag is not read as this tag's
        // result.
        HomeLinks::clearCalls();
        // The handler is called directly with a new button carrying the tag; the panel's own
        // buttons are not tapped.
        auto button = Button::create();
        button->setTag(c.tag);
        panel->menuBtnTocuh(*button);
        settle(0.5);
        std::string opened;
        // Depth above one means the tag pushed a screen; otherwise the last HomeLinks call, if
        // any, names what it opened. An unlisted screen type becomes "?" so it fails with its tag
        // in the trace.
        if (depth() > 1) {
            auto screen = top();
            if (std::dynamic_pointer_cast<UserCardViewController>(screen))
                opened = "UserCardViewController";
            else if (auto mine = std::dynamic_pointer_cast<MineCinemaViewController>(screen)) {
                opened = "MineCinemaViewController";
                // My cinemas opened from the panel carries push type 1.
                EXPECT_EQ(mine->pushType(), 1);
            } else if (std::dynamic_pointer_cast<UserSettingsViewController>(screen))
                opened = "UserSettingsViewController";
            else if (std::dynamic_pointer_cast<MovieDynamicsViewController>(screen))
                opened = "MovieDynamicsViewController";
            else if (std::dynamic_pointer_cast<ActivityDynamicsViewController>(screen))
                opened = "ActivityDynamicsViewController";
            else if (std::dynamic_pointer_cast<FriendDynamicsViewController>(screen))
                opened = "FriendDynamicsViewController";
            else
                opened = "?";
        } else if (!HomeLinks::calls().empty()) {
            opened = HomeLinks::calls().back().name;
        }
        EXPECT_EQ(opened, c.opens);
        // Returns to the home without animation so the next tag starts again at depth one.
        app.navigation()->popToRootViewController(false);
    }
    // The header opens editing for the panel, the avatar the own page.
    ASSERT_TRUE(zqtest::tap(panel->userHeadImg()));
    settle(0.5);
    auto own = std::dynamic_pointer_cast<UserHomeViewController>(top());
    ASSERT_TRUE(own);
    // The page pushed from the avatar is expected to have user id 0.
    EXPECT_EQ(own->userId(), 0);
}

TEST_F(PersonalCentre, ClosingPostsOnceAndTheHomeRemovesThePanel)
{
    // The fixture took the home's observers away; give back the one this needs.
    auto h = home();
    // Registered under the home as observer so the notification actually removes the panel.
    NotificationCenter::defaultCenter().addObserver(h, "notifition_closeUserCenter",
                                                    [h](const Notification&) { h->closeUserCenter(); });
    // Logs only the close notification, so the comparison below shows it posted exactly once.
    apptest::NotificationLog notes({ "notifition_closeUserCenter" });
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(zqtest::tap(panel->subviews().back())); // the close button
    settle(0.5);
    EXPECT_EQ(notes.names(), std::vector<std::string>({ "notifition_closeUserCenter" }));
    // No superview means the home's handler took the panel off the screen.
    EXPECT_FALSE(panel->superview());
}

TEST_F(PersonalCentre, SettingsEntriesAndBackTellTheDelegateFirst)
{
    struct Case {
        std::string title;
        std::function<bool(const std::shared_ptr<ViewController>&)> is;
    };
    const std::vector<Case> cases = {
        { "修改信息", [](auto s) { return std::dynamic_pointer_cast<RegInfoViewController>(s) != nullptr; } },
        { "修改密码", [](auto s) { return std::dynamic_pointer_cast<ChangePwdViewController>(s) != nullptr; } },
        { "更换手机号", [](auto s) { return std::dynamic_pointer_cast<ChangeMobileViewController>(s) != nullptr; } },
        { "意见反馈", [](auto s) { return std::dynamic_pointer_cast<FeedBackViewController>(s) != nullptr; } },
        { "关于", [](auto s) { return std::dynamic_pointer_cast<AboutViewController>(s) != nullptr; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto settings = UserSettingsViewController::create();
        open(settings);
        ASSERT_TRUE(zqtest::tapText(c.title));
        settle(0.5);
        EXPECT_TRUE(c.is(top()));
        app.navigation()->popToRootViewController(false);
    }
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    panel->toUserSettings();
    settle(0.5);
    auto settings = std::dynamic_pointer_cast<UserSettingsViewController>(top());
    ASSERT_TRUE(settings);
    app.transport->clearRequests();
    ASSERT_TRUE(zqtest::tap(settings->backButton()));
    settle(0.5);
    EXPECT_EQ(sent("/user/info/get"), 1u); // the panel reloaded
    EXPECT_EQ(depth(), 1u);
}

TEST_F(PersonalCentre, LogoutSignsOutEverywhereWhateverTheServerSays)
{
    // Error 0 leaves the logout call unscripted, while -1004 scripts a transport failure; both
    // passes must end signed out.
    for (long error : { 0L, -1004L }) {
        SCOPED_TRACE(error);
        if (!error) {
            // The first pass reuses the fixture's sign-in as stored in Config; the second signs in
            // again, because the first pass signed the device out.
            credential = Config::getUserCredential().value_or("");
        } else {
            credential = app.signInDemoUser();
            script("/api/account/accountLogout", nullptr, error);
        }
        auto h = home();
        // Restores the home's handler that shows the login screen, which the pass then expects
        // above the home.
        NotificationCenter::defaultCenter().addObserver(h, "notifition_poploginview",
                                                        [h](const Notification&) { h->showLoginView(); });
        apptest::NotificationLog notes({ "notifition_closeUserCenter", "notifition_poploginview" });
        std::vector<bool> signedInAt;
        // Records whether a credential is still stored when the panel closes; the lambda captures
        // by reference, so it has to be removed before signedInAt goes out of scope.
        NotificationCenter::defaultCenter().addObserver(
            h, "notifition_closeUserCenter",
            [&](const Notification&) { signedInAt.push_back(Config::getUserCredential().has_value()); });
        auto settings = UserSettingsViewController::create();
        // A plain screen beneath the settings makes the stack three deep, so a final stack of home
        // and login shows that the screens above the home were dropped.
        open(ViewController::create());
        open(settings);
        app.transport->clearRequests();
        ASSERT_TRUE(zqtest::tap(settings->logoutButton()));
        settle(0.5);
        auto logout = app.transport->requestsTo("/api/account/accountLogout");
        ASSERT_EQ(logout.size(), 1u);
        // The logout request carries the credential as the "c" field of its "h" object.
        EXPECT_EQ(logout[0].json["h"].value("c", ""), credential);
        EXPECT_EQ(notes.names(), std::vector<std::string>({ "notifition_closeUserCenter", "notifition_poploginview" }));
        EXPECT_EQ(signedInAt, std::vector<bool>({ true })); // the panel closes before the device forgets
        EXPECT_FALSE(Config::getUserCredential());
        EXPECT_EQ(Config::getUserId(), 0);
        const auto stack = app.navigation()->viewControllers();
        ASSERT_EQ(stack.size(), 2u);
        EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack[1]));
        // Removes every observer this pass added under the home, so the next pass does not get
        // duplicate handlers.
        NotificationCenter::defaultCenter().removeObserver(h.get());
        app.navigation()->popToRootViewController(false);
    }
}
