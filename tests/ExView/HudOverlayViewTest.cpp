// The HUD: box sizes by title width, one HUD per view subtree, hides, taps.
#include "KitTest.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

using namespace kittest;
using namespace zqtest;

namespace {
class Hud : public KitTest {};

// Lays the text out in a label with the 12-point system font and returns the fitted width, so the
// expected box widths below come from real font metrics instead of fixed numbers.
double titleWidth(const std::string& t)
{
    auto l = Label::create();
    l->setFont(Font::systemFont(12));
    l->setText(t);
    l->sizeToFit();
    return l->frame().width();
}
} // namespace

TEST_F(Hud, BoxSizeFollowsTheTitleWidth)
{
    const std::string medium = "网络连接失败，请稍后再试";       // between 75 and 165 points
    const std::string wide = "您选择的座位已经被其他用户锁定，请重新选择座位后再提交订单"; // beyond 165
    // These guards pin each string to its size band: the medium title must sit between 75 and 165
    // points and the wide one beyond 165. A font change then fails here, not in a confusing
    // box-size mismatch.
    ASSERT_GT(titleWidth(medium), 75);
    ASSERT_LT(titleWidth(medium), 165);
    ASSERT_GT(titleWidth(wide), 165);

    // The type picks the preset: 0 is loading, 1 done, 2 error, anything else warning. A box
    // height of 0 means the height depends on the wrapped text and is checked against the title
    // instead. For example, a medium title 120 points wide expects a 160 by 95 box.
    struct Case {
        std::string title;
        int type;
        Size box;
        bool wraps;
    } cases[] = {
        {"加载中...", 0, {100, 100}, false},
        {"成功", 1, {115, 95}, false},
        {medium, 3, {titleWidth(medium) + 40, 95}, false},
        {medium, 2, {titleWidth(medium) + 40, 95}, false},
        {"未能找到使用指定主机名的服务器，请检查网络", 3, {205, 110}, true},
        {wide, 3, {205, 0}, true}, // three lines: the box grows below the text
    };
    // Each case uses a fresh full-screen view and removes it at the end. A HUD left under the root
    // would make the next show on the same subtree be refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto view = View::create(Rect(0, 0, 375, 667));
        root->view()->addSubview(view);
        switch (c.type) {
        case 0: HudOverlayView::showDefaultLoadingAlertOnView(view, c.title, false, false); break;
        // The last argument is the tap-to-dismiss switch exercised in the tap test. The loading
        // preset is shown with it off.
        case 1: HudOverlayView::showDefaultDoneAlertOnView(view, c.title, false, true); break;
        case 2: HudOverlayView::showDefaultErrorAlertOnView(view, c.title, false, true); break;
        default: HudOverlayView::showDefaultWarningAlertOnView(view, c.title, false, true); break;
        }
        auto box = view->viewWithTag(HudOverlayView::kBoxTag);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->width(), c.box.width, 0.01);
        // For the three-line title the box has no fixed height: it must end 8 points below the
        // title's bottom edge.
        if (c.box.height > 0)
            EXPECT_NEAR(box->height(), c.box.height, 0.01);
        else
            EXPECT_NEAR(box->height(), hudTitle(view)->frame().maxY() + 8, 0.01);
        EXPECT_LE(hudTitle(view)->frame().maxY(), box->height()) << "the title stays inside the box";
        // Centred on the screen.
        EXPECT_NEAR(box->centerX(), 375 / 2.0, 0.01);
        EXPECT_NEAR(box->centerY(), 667 / 2.0, 0.01);
        auto title = hudTitle(view);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.title);
        EXPECT_DOUBLE_EQ(title->top(), 60);
        // Wrapped titles span 20 to 185 inside the box, which gives the 205-point box width (20 +
        // 165 + 20). They use unlimited lines with 5-point line spacing.
        if (c.wraps) {
            EXPECT_EQ(title->numberOfLines(), 0);
            EXPECT_DOUBLE_EQ(title->left(), 20);
            EXPECT_DOUBLE_EQ(title->width(), 165);
            ASSERT_TRUE(title->attributedText());
            EXPECT_DOUBLE_EQ(title->attributedText()->lineSpacing(), 5);
        } else {
            EXPECT_NEAR(title->centerX(), box->width() / 2, 0.01) << "title centred in the box";
        }
        // The icon: centred, the spinner at y 25, the pictures at y 15.
        std::shared_ptr<ImageView> icon;
        // The last image view among the box's subviews is taken as the icon.
        for (const auto& s : box->subviews())
            if (auto iv = std::dynamic_pointer_cast<ImageView>(s))
                icon = iv;
        ASSERT_TRUE(icon);
        EXPECT_NEAR(icon->centerX(), box->width() / 2, 0.01);
        // The loading spinner sits lower, at 25, than the still pictures at 15. It must animate
        // nine non-null frames over 1.3 s.
        EXPECT_DOUBLE_EQ(icon->top(), c.type == 0 ? 25 : 15);
        if (c.type == 0) {
            EXPECT_TRUE(icon->isAnimating());
            EXPECT_EQ(icon->animationImages().size(), 9u);
            EXPECT_DOUBLE_EQ(icon->animationDuration(), 1.3);
            for (const auto& frame : icon->animationImages())
                EXPECT_FALSE(frame.isNull());
        } else {
            EXPECT_FALSE(icon->image().isNull());
        }
        view->removeFromSuperview();
    }
}

TEST_F(Hud, ASecondHudOnTheSameSubtreeIsRefusedEvenWhileTheFirstFadesOut)
{
    std::vector<std::string> lines;
    // Captures log lines so the refusal message can be checked. The sink is reset at the end so
    // later tests log normally.
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    auto outer = View::create(Rect(0, 0, 375, 667));
    auto inner = View::create(Rect(0, 0, 375, 667));
    outer->addSubview(inner);
    root->view()->addSubview(outer);

    HudOverlayView::showDefaultLoadingAlertOnView(inner, "加载中...", false, false);
    EXPECT_EQ(HudOverlayView::currentView(), inner);
    // Outer contains inner, so a HUD on outer would share a subtree with the one on inner. The
    // show is refused, logged, and leaves the current view unchanged.
    HudOverlayView::showDefaultWarningAlertOnView(outer, "第二个", false, true);
    EXPECT_EQ(overlaysUnder(outer), 1);
    EXPECT_EQ(HudOverlayView::currentView(), inner) << "a refused show keeps the slot";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Can't add two HudOverlayViews on the same view. Hide the current view first.");

    // A hide with true clears the current view at once, but the overlay stays in the tree through
    // its 0.5 s fade.
    HudOverlayView::hideAlertFromView(inner, true);
    EXPECT_FALSE(HudOverlayView::currentView()) << "cleared at once";
    advance(0.3);
    // Only 0.3 s into the 0.5 s fade, the overlay is still under outer, so this show is refused
    // and the old title remains.
    HudOverlayView::showDefaultDoneAlertOnView(inner, "完成", false, true);
    EXPECT_EQ(overlaysUnder(outer), 1);
    EXPECT_EQ(hudTitle(inner)->text(), "加载中...") << "the fading HUD is still the one there";
    // 0.3 + 0.3 = 0.6 s, past the fade, so the overlay is gone and the next show succeeds.
    advance(0.3);
    EXPECT_EQ(overlaysUnder(outer), 0) << "gone after its 0.5 s fade";
    HudOverlayView::showDefaultDoneAlertOnView(inner, "完成", false, true);
    EXPECT_EQ(hudTitle(inner)->text(), "完成");
    Log::resetSink();
}

TEST_F(Hud, HidingOnTheWindowRemovesAHudShownDeeper)
{
    auto deep = View::create(Rect(10, 10, 100, 100));
    root->view()->addSubview(deep);
    HudOverlayView::showDefaultLoadingAlertOnView(deep, "加载中...", false, false);
    advance(0.3);
    // Hiding from the window searches its whole subtree, so it removes a HUD shown on a view two
    // levels down.
    HudOverlayView::hideAlertFromView(window, false);
    EXPECT_EQ(overlaysUnder(window), 0);
    HudOverlayView::hideAlertFromView(window, false); // harmless without one
}

TEST_F(Hud, TapsDismissOnlyWhenAllowedAndNeverReachWhatLiesBeneath)
{
    int pressed = 0;
    auto button = Button::create(Rect(20, 100, 100, 40));
    button->setTitle("下面的按钮");
    button->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++pressed; });
    root->view()->addSubview(button);

    for (bool allowTap : {false, true}) {
        SCOPED_TRACE(allowTap ? "allowTap on" : "allowTap off");
        HudOverlayView::showDefaultWarningAlertOnView(root->view(), "提示", false, allowTap);
        advance(0.3);
        // The point (70, 120) lies inside the button's frame (x 20–120, y 100–140), so the tap
        // would hit the button if the overlay let it through.
        tap(Point(70, 120)); // on the button, under the dimmed area
        EXPECT_EQ(pressed, 0);
        // After 0.3 + 0.6 s, a tap-dismissible HUD has been dismissed and its fade has finished.
        // Without the switch the overlay is still there and needs an explicit hide.
        advance(0.6);
        EXPECT_EQ(overlaysUnder(root->view()), allowTap ? 0 : 1);
        if (allowTap) {
            EXPECT_FALSE(HudOverlayView::currentView());
            HudOverlayView::hideAlertFromView(root->view(), false); // a later hide is harmless
        } else {
            HudOverlayView::hideAlertFromView(root->view(), false);
        }
        EXPECT_EQ(overlaysUnder(root->view()), 0);
    }
    // With every overlay removed, the same button receives a tap for the first time.
    EXPECT_TRUE(tap(button));
    EXPECT_EQ(pressed, 1) << "without a HUD the button takes the tap";
}
