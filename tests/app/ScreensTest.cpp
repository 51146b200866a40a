// The new-version dialog and the base screens.
#include "../support/app/AppHarness.h"
#include "app/BackViewController.h"
#include "app/BaseViewController.h"
#include "app/UpdateView.h"
#include "cardpack/UserCardViewController.h"
#include "core/TipPresenter.h"
#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

namespace {

// Builds a version offer with the fixed version "9.9.9"; only the link, the forced flag and the
// notes vary. An update_must of 0 gives the dialog a later button and 1 leaves it out, as
// ButtonsLaterClosesAndBackdropDoesNot checks.
std::shared_ptr<VersionUpdateModel> offer(const std::string& url, int must, const std::string& notes = "修复若干问题")
{
    auto m = std::make_shared<VersionUpdateModel>();
    m->version = "9.9.9";
    m->release_info = notes;
    m->upgrade_url = url;
    m->update_must = Number(must);
    return m;
}

// The dialog over a plain window, as the delegate shows it.
struct Dialog {
    // Creates the dialog at the window's full bounds and lays it out at once, so the tests can
    // read frames and tap texts without running the loop first.
    explicit Dialog(std::shared_ptr<VersionUpdateModel> model)
    {
        window = zqtest::showWindow();
        view = UpdateView::create(window->bounds(), model);
        window->addSubview(view);
        zqtest::layout();
    }
    // The dialog counts as open only while it has a superview; closing removes it from the window.
    bool open() const { return view->superview() != nullptr; }
    std::shared_ptr<Window> window;
    std::shared_ptr<UpdateView> view;
};

} // namespace

TEST(UpdateViewDialog, UpgradeLinkDecidesWhatTheUpdateButtonDoes)
{
    struct Case {
        std::string url;
        bool opened;
        bool stays;
    };
    const std::vector<Case> cases = {
        { "", false, false },
        { "http://127.0.0.1:10080/download/zentiq", true, true },
        { "HTTPS://example.com/app", true, true },
        { "tel:10086", false, true },
        { "javascript:alert(1)", false, true },
        { "file:///etc/passwd", false, true },
        { "itms-services://?action=download-manifest", false, true },
        { "http://", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Clears the openers and handlers of the previous case so that each case records only its
        // own tap.
        Application::shared().resetForTesting();
        std::vector<std::string> opened;
        // The web opener and the "tel" handler both append to the same list, so a non-empty list
        // means the link went out through either route.
        Application::shared().setWebOpener([&](const std::string& u) { opened.push_back(u); return true; });
        Application::shared().registerURLHandler("tel", [&](const std::string& u) { opened.push_back(u); return true; });
        Dialog d(offer(c.url, 0));
        ASSERT_TRUE(zqtest::tapText(d.window, "立即更新"));
        EXPECT_EQ(!opened.empty(), c.opened);
        EXPECT_EQ(d.open(), c.stays);
    }
}

TEST(UpdateViewDialog, ButtonsLaterClosesAndBackdropDoesNot)
{
    for (int must : { 0, 1 }) {
        SCOPED_TRACE(must);
        Dialog d(offer("", must));
        EXPECT_EQ(d.view->laterButton() != nullptr, must == 0);
        EXPECT_TRUE(zqtest::findText("立即更新", d.window));
        // A tap on the blurred backdrop closes nothing.
        zqtest::tap(Point{ 187, 20 });
        EXPECT_TRUE(d.open());
        if (must == 0) {
            EXPECT_TRUE(zqtest::tapText(d.window, "暂不更新"));
            EXPECT_FALSE(d.open());
        } else {
            EXPECT_FALSE(zqtest::findText("暂不更新", d.window));
        }
    }
}

TEST(UpdateViewDialog, NotesScrollButCannotBeEdited)
{
    // Sixty numbered lines make the notes taller than the text view, so it must scroll; the height
    // check below confirms this before the drag.
    std::string notes;
    for (int i = 1; i <= 60; ++i)
        notes += std::to_string(i) + ". 修复了若干影响使用的问题，提升了选座页面的流畅度。\n";
    Dialog d(offer("", 0, notes));
    auto tv = d.view->_textView();
    ASSERT_TRUE(tv);
    EXPECT_EQ(tv->text(), notes);
    // The notes are read-only: the view refuses focus and a tap does not start editing.
    EXPECT_FALSE(tv->becomeFirstResponder());
    zqtest::tap(tv);
    EXPECT_FALSE(tv->isEditing());
    EXPECT_GT(tv->contentSize().height, tv->bounds().height());
    const double before = tv->contentOffset().y;
    // Drags upward by 150 points, then lets 2 s pass so the scroll settles before the offset is
    // compared.
    zqtest::dragView(tv, 0, -150);
    zqtest::advance(2);
    EXPECT_GT(tv->contentOffset().y, before);
}

TEST(UpdateViewDialog, NotesHeightFollowsTheScreenMode)
{
    struct Case {
        std::optional<PixelSize> mode;
        double height;
    };
    const double H = 480;
    // Only the 640×960 mode divides the height by 2.5 (480 / 2.5 = 192). The other modes, and no
    // known mode, take half of it (240).
    const std::vector<Case> cases = {
        { PixelSize{ 640, 960 }, H / 2.5 },
        { PixelSize{ 640, 1136 }, H * 0.5 },
        { PixelSize{ 750, 1334 }, H * 0.5 },
        { std::nullopt, H * 0.5 },
    };
    for (const auto& c : cases) {
        Device::current().setCurrentMode(c.mode);
        EXPECT_DOUBLE_EQ(UpdateView::notesHeight(H), c.height);
    }
    // On a 320×480 screen in the 640×960 mode, the notes are 192 tall. The buttons are placed from
    // the bottom: update at 480 − 139 = 341 and later at 480 − 75 = 405.
    Device::current().setScreenSize(320, 480);
    Device::current().setCurrentMode(PixelSize{ 640, 960 });
    Dialog d(offer("", 0));
    EXPECT_DOUBLE_EQ(d.view->_textView()->frame().height(), 480 / 2.5);
    EXPECT_DOUBLE_EQ(d.view->updateButton()->frame().y(), 480 - 139.0);
    EXPECT_DOUBLE_EQ(d.view->laterButton()->frame().y(), 480 - 75.0);
}

// ---- Base screens ----

namespace {

// An empty subclass, so the back behaviour of BackViewController runs on a concrete screen placed
// on the stack.
class PurchaseScreen : public BackViewController {};

// Records the tips shown instead of drawing them.
class TipLog : public TipPresenter {
public:
    // Returns the same box for every tip. Hide and dismiss both count into `hidden`, so the tests
    // do not depend on which path removes a tip.
    std::shared_ptr<View> show(Kind, const std::string& text, const std::shared_ptr<View>&) override
    {
        shown.push_back(text);
        return box;
    }
    void hide(const std::shared_ptr<View>&) override { ++hidden; }
    void dismiss(const std::shared_ptr<View>&) override { ++hidden; }
    std::vector<std::string> shown;
    int hidden = 0;
    std::shared_ptr<View> box = std::make_shared<View>();
};

// A navigation stack of `n` screens, the top one a purchase screen.
struct Stack {
    std::shared_ptr<Window> window;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<PurchaseScreen> top;
};

// The root comes from the navigation's creation, n − 2 plain screens follow, and the purchase
// screen comes last. For example, n = 5 gives root, three plain screens and the top. For n of 0 or
// 1 the stack holds only the root, and the returned top is not on it.
Stack stackOf(size_t n)
{
    auto nav = NavigationController::create(ViewController::create());
    auto window = zqtest::showWindow(nav);
    std::vector<std::shared_ptr<ViewController>> vcs = { nav->viewControllers().front() };
    for (size_t i = 1; i + 1 < n; ++i)
        vcs.push_back(ViewController::create());
    auto top = std::make_shared<PurchaseScreen>();
    if (n > 1)
        vcs.push_back(top);
    nav->setViewControllers(vcs, false);
    // Lets the new stack settle before the caller reads it.
    zqtest::runUntilIdle();
    return { window, nav, top };
}

} // namespace

// A code of −37 pushes the card pack without popping (5 → 6). Otherwise, for 1 < index < stack,
// the depth left is stack − index + 1 (5 − 4 + 1 = 2). An index of 0 or 1 leaves the stack as it
// is, and an index at or past the stack size pops to the root.
TEST(BackViewControllerTest, ShowsTheTextThenGoesBackOrOpensTheCardPack)
{
    struct Case {
        const char* what;
        long code;
        long index;
        size_t stack;
        long expectedDepth;    // screens left on the stack
        bool cardPackOnTop;
    };
    const std::vector<Case> cases = {
        { "-37 opens the card pack without popping", -37, 4, 5, 6, true },
        { "index 4 on five pops to the second screen", -5, 4, 5, 2, false },
        { "index 2 goes back one", -5, 2, 3, 2, false },
        { "index 1 stays", -5, 1, 5, 5, false },
        { "index 0 stays", -5, 0, 5, 5, false },
        { "index past the stack goes home", -5, 9, 3, 1, false },
        { "index equal to the stack goes home", -5, 3, 3, 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tips = std::make_shared<TipLog>();
        // Installs a fresh recorder for each case and removes it at the end, so no later case or
        // test logs into it.
        TipPresenter::install(tips);
        auto [window, nav, top] = stackOf(c.stack);
        // Taken before the call, so the depth-2 cases can check that the pop landed on this very
        // screen.
        auto second = nav->viewControllers().size() > 1 ? nav->viewControllers()[1] : nullptr;
        top->backViewControllor(Error{ "座位已被锁定", c.code, "" }, c.index);
        zqtest::advance(1);
        ASSERT_EQ(tips->shown, std::vector<std::string>{ "座位已被锁定" });
        EXPECT_EQ(static_cast<long>(nav->viewControllers().size()), c.expectedDepth);
        EXPECT_EQ(std::dynamic_pointer_cast<UserCardViewController>(nav->topViewController()) != nullptr,
                  c.cardPackOnTop);
        if (c.expectedDepth == 2) {
            EXPECT_EQ(nav->topViewController(), second);
        }
        // The tip goes after 2 s.
        const int hiddenBefore = tips->hidden;
        // 1 s plus 1.1 s passes the 2 s after which the tip is hidden.
        zqtest::advance(1.1);
        EXPECT_GT(tips->hidden, hiddenBefore);
        TipPresenter::install(nullptr);
    }
}

TEST(BaseViewControllerTest, BackButtonPopsAndCanBeHidden)
{
    auto base = std::make_shared<BaseViewController>();
    auto nav = NavigationController::create(ViewController::create());
    nav->setNavigationBarHidden(true);
    auto window = zqtest::showWindow(nav);
    nav->pushViewController(base, false);
    zqtest::runUntilIdle();
    auto back = base->_btnBack();
    ASSERT_TRUE(back);
    // The back button is 53×53, 10 points from the left and 10 above the bottom edge (screen
    // height − 63).
    EXPECT_EQ(back->frame(), (Rect{ 10, Device::current().screenHeight() - 63, 53, 53 }));
    EXPECT_EQ(base->view()->backgroundColor(), Color::rgb(26, 29, 36));
    // While hidden the button cannot be tapped. Shown again, a tap pops the screen, leaving only
    // the root.
    base->showHideButton(true);
    EXPECT_FALSE(zqtest::tap(back));
    base->showHideButton(false);
    EXPECT_TRUE(zqtest::tap(back));
    zqtest::advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
