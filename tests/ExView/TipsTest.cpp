// The timed tips drawn by the kit's presenter, and the error-code tip.
#include "KitTest.h"

#include "core/Tool.h"
#include "net/ErrorCodeTip.h"

using namespace kittest;
using namespace zqtest;

namespace {
// Fixture for the tip tests: it adds nothing to KitTest, whose window, root, advance, hudTitle and
// overlaysUnder the tests below use.
class Tips : public KitTest {};
} // namespace

// Each case shows a tip on the key window with a 2 s duration. It checks the title the box
// carries, that the box is still up at 1.9 s and that it is gone by 2.1 s. A null expected text
// means the call must put up no box at all.
TEST_F(Tips, TextsShownOnTheKeyWindow)
{
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* shown; // null: nothing
    } cases[] = {
        {"plain warning", [] { Tool::showWarningTip("手机号格式不正确", 2); }, "手机号格式不正确"},
        {"host not found", [] { Tool::showWarningTip("未能找到使用指定主机名的服务器。", 2); }, "似乎已断开与互联网的连接"},
        {"bare error domain", [] { Tool::showWarningTip("NSURLErrorDomain", 2); }, nullptr},
        {"cannot connect", [] { ErrorCodeTip::showErrorCodeTip(-1004, "Could not connect to the server.", 2); },
         "世界上最遥远的距离就是没网"},
        {"server status", [] { ErrorCodeTip::showErrorCodeTip(-5, "座位已被锁定", 2); }, "座位已被锁定"},
        {"success", [] { Tool::showSuccessTip("支付成功", 2); }, "支付成功"},
    };
    // The cases share one window, so each must leave no overlay behind; the final count of 0 is
    // what keeps one case from leaking into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        if (c.shown) {
            ASSERT_TRUE(hudTitle(window));
            EXPECT_EQ(hudTitle(window)->text(), c.shown);
            // 1.9 s is just under the 2 s passed to every call, so the box must still be there;
            // the next 0.2 s takes the clock to 2.1 s, past the hide.
            advance(1.9);
            EXPECT_EQ(overlaysUnder(window), 1);
            advance(0.2);
        }
        // For shown cases this checks that the timed hide happened; for the bare error-domain case
        // it checks that nothing was added.
        EXPECT_EQ(overlaysUnder(window), 0);
    }
}

// A second tip shown at 1 s reuses the one box with its own text instead of stacking a second box.
// The first tip's hide, due at 2 s, must not remove it; only the second tip's own hide, due at 3
// s, does.
TEST_F(Tips, ALaterTipReplacesTheBoxAndKeepsItsOwnTime)
{
    Tool::showWarningTip("第一条", 2);
    advance(1);
    Tool::showWarningTip("第二条", 2);
    EXPECT_EQ(overlaysUnder(window), 1);
    EXPECT_EQ(hudTitle(window)->text(), "第二条");
    // The clock is now at 1 + 1.01 = 2.01 s: past the first tip's due time, but only 1.01 s into
    // the second tip.
    advance(1.01);
    EXPECT_EQ(overlaysUnder(window), 1) << "the first tip's hide leaves the second box";
    // The clock is now at 3.01 s, past the 2 s that started when the second tip was shown at 1 s.
    advance(1);
    EXPECT_EQ(overlaysUnder(window), 0);
}

// A list that retries every second puts its loading box up on its screen under the tip again
// and again; the tip's timed hide takes the tip and leaves the screen's box to the screen.
TEST_F(Tips, ATimedHideTakesItsOwnBoxNotALoadingBoxShownSince)
{
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* shown;
    } cases[] = {
        {"warning", [] { Tool::showWarningTip("座位已被锁定", 2); }, "座位已被锁定"},
        {"offline", [] { ErrorCodeTip::showErrorCodeTip(-1004, "Could not connect to the server.", 2); },
         "世界上最遥远的距离就是没网"},
        {"success", [] { Tool::showSuccessTip("支付成功", 2); }, "支付成功"},
    };
    // Counts only the window's direct subviews that carry the overlay tag, so a loading box put on
    // the screen view is not counted as a tip.
    auto tipsOnWindow = [this] {
        int n = 0;
        for (const auto& s : window->subviews())
            n += s->tag() == HudOverlayView::kOverlayTag ? 1 : 0;
        return n;
    };
    auto screen = root->view();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        ASSERT_EQ(tipsOnWindow(), 1);
        EXPECT_EQ(hudTitle(window)->text(), c.shown);
        // Timeline for each case: the tip at 0 s, a loading box at 0.3 s, that box hidden with
        // animation at 0.6 s, the retry's box at 1.3 s, then checks at 1.95 s and 2.05 s.
        advance(0.3);
        HudOverlayView::showDefaultLoadingAlertOnView(screen, "加载中...", false, false);
        advance(0.3);
        HudOverlayView::hideAlertFromView(screen, true); // fading out until 1.1 s
        advance(0.7);
        HudOverlayView::showDefaultLoadingAlertOnView(screen, "加载中...", false, false); // the retry
        advance(0.65);
        // At 1.95 s the clock is still inside the tip's 2 s.
        EXPECT_EQ(tipsOnWindow(), 1);
        advance(0.1); // 2.05 s
        EXPECT_EQ(tipsOnWindow(), 0) << "the tip is gone on time";
        EXPECT_EQ(overlaysUnder(screen), 1) << "the screen's loading box stays until the screen hides it";
        // Hides the screen's box without animation and lets 20 s pass, so the next case starts
        // with no overlay anywhere under the window.
        HudOverlayView::hideAlertFromView(screen, false);
        advance(20);
        EXPECT_EQ(overlaysUnder(window), 0);
    }
}

// A tip given a view goes on that view and not on the window. The view variant shows the
// error-domain text that the window variant drops. A tap removes the tip before its 1 s is up.
TEST_F(Tips, TipsOnAViewStayOnThatViewAndATapDismisses)
{
    auto panel = View::create(Rect(0, 0, 375, 667));
    root->view()->addSubview(panel);
    Tool::showSuccessTip("已保存", 1, panel);
    EXPECT_EQ(overlaysUnder(panel), 1);
    Tool::showWarningTipForView("NSURLErrorDomain", 1, panel);
    EXPECT_EQ(hudTitle(panel)->text(), "NSURLErrorDomain") << "the view variant shows any text as given";
    // 0.3 + 0.6 = 0.9 s is short of the 1 s duration, so an empty panel at that point comes from
    // the tap and not from the timer.
    advance(0.3);
    tap(Point(187, 333));
    advance(0.6);
    EXPECT_EQ(overlaysUnder(panel), 0);
    // Runs past the duration as well, to check that nothing moved to the window.
    advance(1);
    EXPECT_EQ(overlaysUnder(window), 0);
}
