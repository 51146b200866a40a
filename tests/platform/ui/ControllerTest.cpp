// Controller life cycle across push, pop, present and dismiss; navigation rules; windows and
// the application object.
#include "../../support/ui/UiTest.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SystemAlert.h"

#include <gtest/gtest.h>

using namespace zqtest;

namespace {

// Global log of life-cycle calls and destructions, in the order they happen. It persists across
// tests, so each test clears it before the step it checks.
std::vector<std::string> journal;

// Appends "name.event" to journal for each life-cycle call and on destruction, adding "(a)" when
// the call is animated, so whole sequences can be compared as string vectors.
class Screen_ : public ViewController {
public:
    explicit Screen_(std::string name) : name(std::move(name)) {}
    // Logging dealloc lets tests see when the last owner lets go, for example right after a pop.
    ~Screen_() override { journal.push_back(name + ".dealloc"); }
    void viewDidLoad() override { journal.push_back(name + ".viewDidLoad"); }
    void viewWillAppear(bool a) override { journal.push_back(name + ".viewWillAppear" + (a ? "(a)" : "")); }
    void viewDidAppear(bool a) override { journal.push_back(name + ".viewDidAppear" + (a ? "(a)" : "")); }
    void viewWillDisappear(bool a) override { journal.push_back(name + ".viewWillDisappear" + (a ? "(a)" : "")); }
    void viewDidDisappear(bool a) override { journal.push_back(name + ".viewDidDisappear" + (a ? "(a)" : "")); }
    std::string name;
};

// Returns a new screen; passed straight into a push or a present, the container holds the only
// reference.
std::shared_ptr<Screen_> screen(const std::string& name) { return std::make_shared<Screen_>(name); }

using Lines = std::vector<std::string>;

} // namespace

TEST(LifeCycle, PushAndPopInThePlatformsOrder)
{
    journal.clear();
    auto nav = NavigationController::create(screen("A"));
    auto w = showWindow(nav);
    EXPECT_EQ(journal, (Lines{"A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}));

    journal.clear();
    nav->pushViewController(screen("B"), true);
    EXPECT_EQ(journal, (Lines{"B.viewDidLoad", "A.viewWillDisappear(a)", "B.viewWillAppear(a)"}));
    EXPECT_TRUE(nav->isTransitioning());
    // At 0.34 s the transition is still running and nothing new is logged; 0.02 s later, at 0.36
    // s, it has finished, so the duration lies between the two.
    advance(0.34);
    EXPECT_EQ(journal.size(), 3u);
    advance(0.02);
    EXPECT_EQ(journal, (Lines{"B.viewDidLoad", "A.viewWillDisappear(a)", "B.viewWillAppear(a)",
                              "A.viewDidDisappear(a)", "B.viewDidAppear(a)"}));

    journal.clear();
    nav->popViewController(true);
    advance(0.36);
    // On pop, the outgoing screen's did-disappear comes before the incoming one's did-appear, and
    // B is destroyed last because the stack held its only reference.
    EXPECT_EQ(journal, (Lines{"B.viewWillDisappear(a)", "A.viewWillAppear(a)", "B.viewDidDisappear(a)",
                              "A.viewDidAppear(a)", "B.dealloc"}));
    // The popped screen's view is gone from the window; the root's is back in place.
    EXPECT_EQ(nav->topViewController()->view()->frame(), nav->contentFrame());
}

// Presentation differs from a push: the presented screen's did-appear is logged before the
// presenter's did-disappear, and on dismissal A's did-appear comes before B's did-disappear.
TEST(LifeCycle, PresentAndDismiss)
{
    journal.clear();
    auto a = screen("A");
    auto w = showWindow(a);
    // Drops the load and appear entries from showWindow so only the presentation is compared.
    journal.clear();
    bool presented = false, dismissed = false;
    a->presentViewController(screen("B"), true, [&] { presented = true; });
    EXPECT_EQ(journal, (Lines{"B.viewDidLoad", "A.viewWillDisappear(a)", "B.viewWillAppear(a)"}));
    advance(0.36);
    EXPECT_TRUE(presented);
    EXPECT_EQ(journal, (Lines{"B.viewDidLoad", "A.viewWillDisappear(a)", "B.viewWillAppear(a)",
                              "B.viewDidAppear(a)", "A.viewDidDisappear(a)"}));
    auto b = a->presentedViewController();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->presentingViewController(), a);
    // The presented view fills the whole window.
    EXPECT_EQ(b->view()->frame(), w->bounds());

    journal.clear();
    b->dismissViewController(true, [&] { dismissed = true; });
    advance(0.36);
    // The local reference is dropped before comparing, so B.dealloc can appear at the end of the
    // journal.
    b.reset();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(journal, (Lines{"B.viewWillDisappear(a)", "A.viewWillAppear(a)", "A.viewDidAppear(a)",
                              "B.viewDidDisappear(a)", "B.dealloc"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

// Non-animated transitions log the same will/did calls at once, without "(a)" and without any
// advance().
TEST(LifeCycle, PresentingFromAPushedScreenAndNonAnimatedTransitions)
{
    journal.clear();
    auto nav = NavigationController::create(screen("A"));
    auto w = showWindow(nav);
    auto b = screen("B");
    nav->pushViewController(b, false);
    journal.clear();
    b->presentViewController(screen("C"), false);
    EXPECT_EQ(journal, (Lines{"C.viewDidLoad", "B.viewWillDisappear", "C.viewWillAppear", "C.viewDidAppear",
                              "B.viewDidDisappear"}));
    // The navigation controller presents on its screens' behalf.
    auto c = nav->presentedViewController();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->presentingViewController(), nav);
    // Releases the local reference to C so that, once C is dismissed, the journal can end with
    // C.dealloc.
    c.reset();
    EXPECT_EQ(nav->visibleViewController()->view()->window(), w.get());
    // A second presentation from the same chain is refused, not stacked on top.
    auto d = screen("D");
    b->presentViewController(d, false);
    // D's presentingViewController stays null, which is how the refusal is seen.
    EXPECT_EQ(d->presentingViewController(), nullptr);
    journal.clear();
    // Called on B, whose navigation controller presented C on its behalf, the dismissal still
    // closes C.
    b->dismissViewController(false);
    EXPECT_EQ(journal, (Lines{"C.viewWillDisappear", "B.viewWillAppear", "B.viewDidAppear", "C.viewDidDisappear",
                              "C.dealloc"}));
}

TEST(Navigation, StackOperationsAndTheRootStays)
{
    journal.clear();
    auto nav = NavigationController::create(screen("A"));
    auto w = showWindow(nav);
    auto b = screen("B"), c = screen("C"), d = screen("D");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    nav->pushViewController(d, false);
    nav->pushViewController(c, false); // already there: refused
    // Four entries, A, B, C and D; the duplicate push of C left the stack unchanged.
    EXPECT_EQ(nav->viewControllers().size(), 4u);
    EXPECT_EQ(c->navigationController(), nav);

    journal.clear();
    // popToViewController returns the removed screens from bottom to top, C then D, and clears
    // their navigationController.
    auto popped = nav->popToViewController(b, false);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{c, d}));
    // Only the screens that show or hide hear about it.
    EXPECT_EQ(journal, (Lines{"D.viewWillDisappear", "B.viewWillAppear", "D.viewDidDisappear", "B.viewDidAppear"}));
    EXPECT_EQ(c->navigationController(), nullptr);

    nav->popToRootViewController(false);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->popViewController(true), nullptr); // below the root: refused
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The refused animated pop started no transition.
    EXPECT_FALSE(nav->isTransitioning());

    // Replacing the stack shows the new top.
    nav->setViewControllers({screen("X"), screen("Y")}, false);
    // The last element of the new stack becomes the top, and its view is placed in the window.
    EXPECT_EQ(static_cast<Screen_&>(*nav->topViewController()).name, "Y");
    EXPECT_TRUE(nav->topViewController()->view()->window());

    // A push during a running transition finishes that one first.
    nav->pushViewController(screen("P"), true);
    // Q is pushed while P's animation is still running; after 0.4 s both are in place, giving X,
    // Y, P, Q.
    nav->pushViewController(screen("Q"), true);
    advance(0.4);
    EXPECT_EQ(nav->viewControllers().size(), 4u);
    EXPECT_EQ(static_cast<Screen_&>(*nav->topViewController()).name, "Q");
    EXPECT_EQ(nav->topViewController()->view()->frame(), nav->contentFrame());
}

TEST(Navigation, BarItemsBackButtonAndEdgeSwipe)
{
    auto a = screen("A");
    auto nav = NavigationController::create(a);
    auto w = showWindow(nav);
    // The content area starts 64 points down, under the navigation bar, and is 603 points tall.
    EXPECT_EQ(nav->contentFrame(), (Rect{0, 64, 375, 603}));
    a->setTitle("首页");
    int saves = 0;
    auto save = BarButtonItem::create("保存", [&](BarButtonItem&) { ++saves; });
    a->navigationItem()->setRightBarButtonItem(save);
    EXPECT_TRUE(tapText("保存"));
    // A disabled item ignores taps: the second tapText leaves saves at 1.
    save->setEnabled(false);
    tapText("保存");
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(findText("首页"));

    auto b = screen("B");
    nav->pushViewController(b, false);
    // The back button shown after a push pops to A once the pop animation has run.
    ASSERT_TRUE(tapText("返回"));
    advance(0.4);
    EXPECT_EQ(nav->topViewController(), a);

    nav->pushViewController(b, false);
    // A swipe from the left edge pops; switched off, it does not.
    nav->interactivePopGestureRecognizer()->setEnabled(false);
    // The drag starts 5 points from the left edge and crosses most of the screen in 0.2 s, so it
    // would pop if the recogniser were on.
    drag({5, 300}, {300, 300}, 10, 0.2);
    advance(0.4);
    EXPECT_EQ(nav->topViewController(), b);
    nav->interactivePopGestureRecognizer()->setEnabled(true);
    drag({5, 300}, {300, 300}, 10, 0.2);
    advance(0.4);
    EXPECT_EQ(nav->topViewController(), a);
    // A short swipe goes back to where it was.
    nav->pushViewController(b, false);
    // A 55-point drag over 0.5 s does not finish the pop, so B stays on top and its frame returns
    // to the content area.
    drag({5, 300}, {60, 300}, 10, 0.5);
    advance(0.4);
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->view()->frame(), nav->contentFrame());

    // With the bar hidden, the content takes the whole window.
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(b->view()->frame(), w->bounds());
}

TEST(Windows, RootsLevelsAndTheKeyWindow)
{
    auto w = Window::create();
    auto overlay = Label::create({0, 0, 100, 20});
    w->addSubview(overlay);
    // Cleared before the window is shown so that only the root's setup is compared.
    journal.clear();
    w->makeKeyAndVisible();
    w->setRootViewController(screen("A"));
    // On a visible window the root's view loads at once, below views already on the window.
    EXPECT_EQ(journal, (Lines{"A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}));
    EXPECT_EQ(w->subviews().back(), overlay);
    journal.clear();
    // Replacing the root makes the old one disappear before the new one loads, and A is destroyed
    // once the window lets go of it; the overlay stays on top throughout.
    w->setRootViewController(screen("B"));
    EXPECT_EQ(w->subviews().back(), overlay);
    EXPECT_EQ(journal, (Lines{"A.viewWillDisappear", "A.viewDidDisappear", "B.viewDidLoad", "B.viewWillAppear",
                              "B.viewDidAppear", "A.dealloc"}));

    auto top = Window::create();
    // An alert-level window is hit-tested above w, even though w stays the key window.
    top->setWindowLevel(WindowLevelAlert);
    auto grabber = View::create(top->bounds());
    top->addSubview(grabber);
    top->setHidden(false);
    EXPECT_EQ(Application::shared().windows(), (std::vector<std::shared_ptr<Window>>{w, top}));
    EXPECT_EQ(Application::shared().keyWindow(), w);
    // While top is shown, its full-size grabber covers (10, 10), so windowAt returns it; once
    // hidden, it is skipped and w is found.
    EXPECT_EQ(Application::shared().windowAt({10, 10}), top);
    top->setHidden(true);
    EXPECT_EQ(Application::shared().windowAt({10, 10}), w);
}

// Tapping a button's title calls back with that button's index in the list, 1 for the second, and
// closes the alert.
TEST(SystemAlerts, ButtonsCallBackWithTheirIndex)
{
    auto w = showWindow();
    long chosen = -1;
    auto alert = SystemAlert::create("提示", "确定要退出吗？", {"取消", "确定"},
                                     [&](SystemAlert&, long index) { chosen = index; });
    alert->show();
    EXPECT_EQ(SystemAlert::visibleAlerts().size(), 1u);
    EXPECT_TRUE(findText("确定要退出吗？"));
    ASSERT_TRUE(tapText("确定"));
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(SystemAlert::visibleAlerts().empty());

    // Without buttons it stays until dismissed by code; taps do not close it.
    auto wait = SystemAlert::create("请稍候", "");
    wait->show();
    tap(Point{10, 10});
    EXPECT_TRUE(wait->isVisible());
    // Only dismiss() removes it; afterwards its title text is no longer on screen.
    wait->dismiss();
    EXPECT_FALSE(findText("请稍候"));
}

// The delegate logs each callback and observers log each notification, so both sequences can be
// compared for the same run through launch, background, foreground, URL and push events.
TEST(ApplicationObject, LifeCycleCallbacksAlsoArriveAsNotifications)
{
    struct Delegate : ApplicationDelegate {
        Lines calls;
        bool applicationDidFinishLaunchingWithOptions(Application&, const Json&) override
        {
            calls.push_back("launch");
            return true;
        }
        void applicationWillResignActive(Application&) override { calls.push_back("resign"); }
        void applicationDidEnterBackground(Application&) override { calls.push_back("background"); }
        void applicationWillEnterForeground(Application&) override { calls.push_back("foreground"); }
        void applicationDidBecomeActive(Application&) override { calls.push_back("active"); }
        bool applicationOpenURL(Application&, const std::string& url, const std::string&, const Json&) override
        {
            calls.push_back("open " + url);
            return true;
        }
        void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& t) override
        {
            // Only the token length is logged, so no token bytes need comparing; here it is 32.
            calls.push_back("token " + std::to_string(t.size()));
        }
        void applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, const Error& e) override
        {
            calls.push_back("no token");
        }
        void applicationDidReceiveRemoteNotification(Application&, const Json& info) override
        {
            calls.push_back("push " + info.value("k", ""));
        }
    };
    auto d = std::make_shared<Delegate>();
    // Registered as the owner of the four observers; it lives until the test ends.
    auto owner = std::make_shared<int>();
    Lines posted;
    // Only four notification names are observed, so posted gets five entries: one from launch, two
    // from the background and foreground round trip, another DidBecomeActive, and the push.
    for (const char* n : {Application::WillResignActiveNotification, Application::WillEnterForegroundNotification,
                          Application::DidBecomeActiveNotification, Application::DidReceiveRemoteNotification})
        NotificationCenter::defaultCenter().addObserver(owner, n, [&posted](const Notification& note) {
            posted.push_back(note.name);
        });
    auto& app = Application::shared();
    // launch also makes the app active, so the delegate logs launch then active, and
    // DidBecomeActive is the first notification posted.
    app.launch(d);
    app.moveToBackground();
    app.moveToForeground();
    app.openURLFromOtherApp("wx123://pay/?ret=0", "com.tencent.xin");
    // No registrar is set yet, so this first attempt ends in the failure callback, logged as "no
    // token".
    app.registerForRemoteNotifications();
    runUntilIdle();
    // The registrar installed here succeeds at once with a 32-byte token, so the second
    // registration logs "token 32".
    app.setRemoteNotificationRegistrar([](auto ok, auto) { ok(std::string(32, '\x01')); });
    app.registerForRemoteNotifications();
    app.receiveRemoteNotification(Json{{"k", "v"}});
    EXPECT_EQ(d->calls, (Lines{"launch", "active", "resign", "background", "foreground", "active",
                               "open wx123://pay/?ret=0", "no token", "token 32", "push v"}));
    EXPECT_EQ(posted, (Lines{Application::DidBecomeActiveNotification, Application::WillResignActiveNotification,
                             Application::WillEnterForegroundNotification, Application::DidBecomeActiveNotification,
                             Application::DidReceiveRemoteNotification}));
}

// Every URL open goes through one registry of scheme handlers: a registered scheme opens through
// its handler, https needs none, and other schemes cannot be opened.
TEST(ApplicationObject, OpenURLGoesThroughTheOneRegistry)
{
    auto& app = Application::shared();
    Lines dialled;
    // Before any handler is registered, tel is neither openable nor opened.
    EXPECT_FALSE(app.canOpenURL("tel://4001234567"));
    EXPECT_FALSE(app.openURL("tel://4001234567"));
    app.registerURLHandler("tel", [&](const std::string& url) {
        dialled.push_back(url);
        return true;
    });
    app.registerURLHandler("TEL", [](const std::string&) { return false; }); // the first stays
    // Schemes match without regard to case, so the upper-case URL finds the lower-case handler.
    EXPECT_TRUE(app.canOpenURL("TEL://4001234567"));
    EXPECT_TRUE(app.openURL("tel://4001234567"));
    EXPECT_EQ(dialled, Lines{"tel://4001234567"});
    // Web pages need no handler; headless nothing opens them, but they are recorded.
    EXPECT_TRUE(app.canOpenURL("https://example.com/app"));
    EXPECT_TRUE(app.openURL("https://example.com/app"));
    // An unregistered scheme and a string with no scheme both report false.
    EXPECT_FALSE(app.canOpenURL("iosamap://path"));
    EXPECT_FALSE(app.canOpenURL("no scheme"));
    // Only the two successful opens are recorded, in order; the refused tel open before
    // registration is not.
    EXPECT_EQ(app.openedURLs(), (Lines{"tel://4001234567", "https://example.com/app"}));
    // After unregistering, tel URLs cannot be opened again.
    app.unregisterURLHandler("tel");
    EXPECT_FALSE(app.canOpenURL("tel://1"));
}
