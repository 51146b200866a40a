// Action sheet, alert and toast.
#include "KitTest.h"

#include "ExView/CustomAlertView.h"
#include "ExView/PopView.h"
#include "ExView/SlideUpActionSheet.h"
#include "core/Tool.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/extras/RippleButton.h"

using namespace kittest;
using namespace zqtest;

namespace {

class Alerts : public KitTest {};

// Records each delegate call as text so that each step can compare the exact sequence of calls.
struct SheetDelegate : SlideUpActionSheetDelegate {
    void actionSheetCancel(SlideUpActionSheet&) override { events.push_back("cancel"); }
    void actionSheetClickedButtonIndex(SlideUpActionSheet&, long index) override
    {
        events.push_back("index " + std::to_string(index));
    }
    std::vector<std::string> events;
};

// Each choice pairs a name with the same URL; these tests use only the names.
Json choices(std::initializer_list<const char*> names)
{
    Json list = Json::array();
    for (const char* n : names)
        list.push_back({{"name", n}, {"url", "baidumap://map/"}});
    return list;
}

} // namespace

TEST_F(Alerts, SheetHeightsEndFlushWithTheBottomEdge)
{
    // Expected heights are 44.8 per choice, 49 for the cancel button and 50 for a title, so three
    // choices with cancel give 183.4; an empty title counts as none, which is why the second case
    // equals the first.
    struct Case {
        std::optional<std::string> title;
        std::optional<std::string> cancel;
        double height;
    } cases[] = {
        {std::nullopt, "取消", 3 * 44.8 + 49},
        {"", "取消", 3 * 44.8 + 49},
        {"选择地图", "取消", 50 + 3 * 44.8 + 49},
        {std::nullopt, std::nullopt, 3 * 44.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.value_or("(none)"));
        auto sheet = SlideUpActionSheet::create(c.title, {}, c.cancel, choices({"百度地图", "高德地图", "苹果地图"}));
        EXPECT_NEAR(sheet->contentView()->height(), c.height, 1e-9);
        // 667 is the test window's height, with 375 its width, so the panel is built just below
        // the visible area.
        EXPECT_DOUBLE_EQ(sheet->contentView()->top(), 667) << "built below the bottom edge";
        sheet->show();
        EXPECT_EQ(sheet->superview(), Application::shared().windows().front());
        // 0.25 s covers the slide-in; the 0.35 s after hide covers the slide-out and the removal.
        advance(0.25);
        EXPECT_NEAR(sheet->contentView()->bottom(), 667, 1e-9);
        EXPECT_DOUBLE_EQ(sheet->backgroundView()->alpha(), 0.7);
        sheet->hide();
        advance(0.35);
        EXPECT_FALSE(sheet->superview());
    }
}

TEST_F(Alerts, SheetReportsTheChosenIndexAndHides)
{
    Analytics::resetForTesting();
    auto delegate = std::make_shared<SheetDelegate>();
    // Creating the sheet by itself begins the analytics page, once.
    auto sheet = SlideUpActionSheet::create(std::nullopt, delegate, "取消", choices({"广告", "色情", "其他"}));
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageBegin), std::vector<std::string>{"进入评论举报页"});

    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> events;
    } steps[] = {
        {"second choice", [] { ASSERT_TRUE(tapText("色情")); }, {"index 1"}},
        {"cancel button", [] { ASSERT_TRUE(tapText("取消")); }, {"cancel"}},
        {"dim area", [] { tap(Point(187, 100)); }, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        delegate->events.clear();
        sheet->show(); // kept by its screen and shown again: it slides in from below each time
        // Read before advancing, so the presentation frame shows where the slide starts, not where
        // it ends.
        EXPECT_DOUBLE_EQ(sheet->contentView()->presentationFrame().y(), 667);
        advance(0.25);
        s.act();
        EXPECT_EQ(delegate->events, s.events);
        advance(0.35);
        EXPECT_FALSE(sheet->superview());
    }
    // Each of the three hides ends the page once, while the page began only once.
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageEnd).size(), 3u);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageBegin).size(), 1u) << "begun once, at creation";

    // Restyling keeps choices in their order.
    sheet->setButtonTitleColor(Color::rgb(88, 88, 88), Color::rgb(223, 223, 223), 13, 2);
    EXPECT_EQ(sheet->buttonArray()[2]->font().size(), 13);
    EXPECT_EQ(sheet->buttonArray()[2]->titleColorForState(ControlState::Normal), Color::rgb(88, 88, 88));
    // Adding a title later grows the panel by 50 without rebuilding or reordering the choices.
    sheet->setTitle("举报原因");
    EXPECT_EQ(sheet->buttonArray().size(), 3u);
    EXPECT_NEAR(sheet->contentView()->height(), 50 + 3 * 44.8 + 49, 1e-9);
}

namespace {
struct AlertDelegate : CustomAlertViewDelegate {
    void tapRightButton() override { ++taps; }
    int taps = 0;
};
} // namespace

TEST_F(Alerts, AlertLayoutAndButtons)
{
    auto delegate = std::make_shared<AlertDelegate>();
    const std::string shortMessage = "获取页面失败，是否重新获取";
    auto alert = CustomAlertView::create("提示", shortMessage, "取消", "重新获取");
    alert->setAlertDelegate(delegate);
    alert->show();
    advance(0.25);
    // Expected panel: the message's height in 14 pt within 375 − 90 = 285, plus 190, centred on
    // 333.5 and 315 wide.
    const Size m = Tool::CalcString(shortMessage, Font::systemFont(14), 375 - 90);
    EXPECT_NEAR(alert->panel()->height(), m.height + 190, 1e-9);
    EXPECT_NEAR(alert->panel()->centerY(), 667 / 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(alert->panel()->width(), 315);

    // Taps off the buttons do nothing.
    tap(Point(187, 60));
    tap(alert->panel()->center());
    advance(0.3);
    EXPECT_TRUE(alert->superview());

    ASSERT_TRUE(tapText("重新获取"));
    EXPECT_EQ(delegate->taps, 1);
    advance(0.25);
    EXPECT_FALSE(alert->superview());

    // The left button only closes; a long message wraps inside W − 90.
    const std::string longMessage(30, 'x');
    auto second = CustomAlertView::create("提示", "很长的消息" + std::string(60, 'a'), "取消", "重新获取");
    second->setAlertDelegate(delegate);
    second->show();
    advance(0.25);
    // The long message stays within 285 wide and grows taller than 20.
    EXPECT_LE(second->messageLabel()->width(), 375 - 90);
    EXPECT_GT(second->messageLabel()->height(), 20);
    ASSERT_TRUE(tapText("取消"));
    advance(0.25);
    EXPECT_FALSE(second->superview());
    // Still 1, because the left button closes the alert without calling tapRightButton.
    EXPECT_EQ(delegate->taps, 1);
}

TEST_F(Alerts, ToastSizeLevelAndLife)
{
    PopView::showWithImageName(std::nullopt, "发布文章成功");
    auto toast = PopView::current();
    ASSERT_TRUE(toast);
    // The toast sits one window level above the status bar.
    EXPECT_DOUBLE_EQ(toast->windowLevel(), WindowLevelStatusBar + 1);
    EXPECT_FALSE(toast->isHidden());
    const auto label = toast->messageLabel();
    // 10 of padding on each side: the toast's width and height are the label's plus 20, and the
    // label starts 10 from the top.
    EXPECT_DOUBLE_EQ(toast->width(), label->width() + 20);
    EXPECT_DOUBLE_EQ(toast->height(), label->height() + 20);
    EXPECT_NEAR(toast->centerX(), 375 / 2.0, 1e-9);
    EXPECT_NEAR(toast->centerY(), 667 / 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(label->top(), 10);

    // Taps go through to the screen beneath; the toast stays.
    advance(0.5);
    EXPECT_EQ(Application::shared().windowAt(toast->center()), window);
    // At 0.5 + 1.7 = 2.2 s the toast is still shown; the 0.15 s that follows reaches 2.35 s, past
    // its 2.3 s life.
    advance(1.7);
    EXPECT_TRUE(PopView::current());
    advance(0.15);
    EXPECT_FALSE(PopView::current()) << "gone 2.3 s after it was shown";
}
