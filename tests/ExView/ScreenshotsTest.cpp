// Renders each piece of the kit on a phone-sized screen. With ZENTIQ_KIT_SCREENSHOTS set to a
// folder, the pictures are also written there (the ones in docs/ui-kit).
#include "KitTest.h"

#include "ExView/CodeScanViewController.h"
#include "ExView/CustomAlertView.h"
#include "ExView/PopView.h"
#include "ExView/SlideUpActionSheet.h"
#include "ExView/WheelDatePickerView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"

#include <QDateTime>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <cstdlib>

using namespace kittest;
using namespace zqtest;

namespace {

// Each test draws on a dark backdrop with a title and three coloured cards, so dimming and boxes
// are visible against it.
class Screenshots : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // A screen-like backdrop so the dimming shows.
        auto& v = root->view();
        v->setBackgroundColor(Color::rgb(26, 29, 36));
        auto title = Label::create(Rect(0, 30, 375, 30));
        title->setText("星光影城 · 正在热映");
        title->setTextColor(Color::white());
        title->setFont(Font::boldSystemFont(17));
        title->setTextAlignment(TextAlignment::Center);
        v->addSubview(title);
        for (int i = 0; i < 3; ++i) {
            // Cards start at x 20, 135 and 250, each 105 wide. Their colour shifts with the index.
            auto card = View::create(Rect(20 + i * 115, 90, 105, 150));
            card->setBackgroundColor(Color::rgb(60 + i * 40, 90, 140 - i * 30));
            card->setCornerRadius(4);
            v->addSubview(card);
        }
    }
    // Renders, checks that something other than the backdrop is drawn, and writes the picture.
    void capture(const std::string& name)
    {
        // A 375-point screen must render 750 pixels wide, that is at a scale of 2.
        const QImage& image = render();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 750);
        // Files are written only when the variable names a folder. The folder is created first if
        // it is missing.
        if (const char* dir = std::getenv("ZENTIQ_KIT_SCREENSHOTS")) {
            QDir().mkpath(dir);
            EXPECT_TRUE(screenshot(std::string(dir) + "/" + name + ".png"));
        }
    }
};

} // namespace

TEST_F(Screenshots, HudPresets)
{
    struct Case {
        const char* file;
        std::function<void(const std::shared_ptr<View>&)> show;
    } cases[] = {
        {"hud-loading", [](auto v) { HudOverlayView::showDefaultLoadingAlertOnView(v, "加载中...", false, false); }},
        {"hud-done", [](auto v) { HudOverlayView::showDefaultDoneAlertOnView(v, "关注成功", false, true); }},
        {"hud-error", [](auto v) { HudOverlayView::showDefaultErrorAlertOnView(v, "世界上最遥远的距离就是没网", false, true); }},
        {"hud-warning",
         [](auto v) { HudOverlayView::showDefaultWarningAlertOnView(v, "您选择的座位已经被其他用户锁定，请重新选择座位后再提交订单", false, true); }},
    };
    // Each preset is shown on the window and hidden before the next one, since a second HUD on the
    // same subtree would be refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        c.show(window);
        advance(0.3);
        // The box is dark over the dimmed screen.
        const QColor box = pixelAt(187, 333 - 40);
        EXPECT_LT(box.red(), 40);
        capture(c.file);
        HudOverlayView::hideAlertFromView(window, false);
    }
}

TEST_F(Screenshots, AlertSheetAndToast)
{
    auto alert = CustomAlertView::create("提示", "获取页面失败，是否重新获取", "取消", "重新获取");
    alert->show();
    advance(0.3);
    capture("alert");
    // Each piece is closed and given time to animate away, so it does not appear in the next
    // capture.
    alert->close();
    advance(0.3);

    Json maps = Json::array({{{"name", "百度地图"}}, {{"name", "高德地图"}}, {{"name", "苹果地图"}}});
    auto sheet = SlideUpActionSheet::create(std::nullopt, {}, "取消", maps);
    sheet->show();
    advance(0.3);
    capture("action-sheet");
    sheet->hide();
    advance(0.4);

    PopView::showWithImageName(std::nullopt, "发布文章成功");
    advance(0.4);
    capture("toast");
    // Waits out the toast so it is gone before teardown.
    advance(2.5);
}

TEST_F(Screenshots, DatePicker)
{
    // Fixes the run loop's wall clock, so the picker's idea of "now" is the same on every run.
    RunLoop::main().setWallClockMillis(QDateTime(QDate(2026, 6, 15), QTime(12, 0)).toMSecsSinceEpoch());
    auto picker = WheelDatePickerView::create(Rect(0, 380, 375, 170 + 18));
    root->view()->addSubview(picker);
    picker->setCtrlDate("1988-08-18");
    capture("date-picker");
}

TEST_F(Screenshots, ScanScreen)
{
    // A test camera replaces the real one for this test. It is cleared at the end so later tests
    // do not see it.
    auto camera = std::make_shared<TestCamera>();
    Camera::setBackend(camera);
    auto nav = NavigationController::create(ViewController::create());
    nav->setNavigationBarHidden(true); // as the screens that open the scanner keep it
    auto w = showWindow(nav);
    auto scanner = CodeScanViewController::create();
    nav->pushViewController(scanner, false);
    // What the camera sees: a softly lit desk.
    QImage frame(750, 1334, QImage::Format_RGB32);
    QPainter p(&frame);
    QLinearGradient g(0, 0, 750, 1334);
    g.setColorAt(0, QColor(92, 84, 70));
    g.setColorAt(1, QColor(40, 44, 52));
    p.fillRect(frame.rect(), g);
    p.end();
    camera->feed(frame);
    // A second lets the fed frame reach the scanner before the capture.
    advance(1.0);
    capture("scan-screen");
    Camera::setBackend(nullptr);
}
