/*
 * Runs the notice box through one process-wide Slots record that has no locking.
 * showMessageBoxView builds the bar with makeBar, adds it to the key window, stores it in the
 * slots with its notice and navigation controller, starts loadMemberData and slides the bar in.
 * Both the close button and the timed hide go through markShown and then slideOut. slideOut clears
 * the slot only while it still holds that bar. onButtonLink reads the stored notice, navigation,
 * member and growth to choose where the tap leads.
 */
#include "BroadcastView.h"

#include "NoticeTargets.h"
#include "ServicesNotification.h"
#include "cardpack/UserCardViewController.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"

namespace {

// The navigation controller and VIP view are weak, so the box never keeps them alive. growth and
// member are filled asynchronously and can still hold an earlier box's answers until the new
// requests return.
struct Slots {
    std::shared_ptr<NotifyListModel> notice;
    std::weak_ptr<NavigationController> nav;
    std::shared_ptr<View> bar;
    std::shared_ptr<GrowthValueModel> growth;
    std::shared_ptr<MemberModel> member;
    std::weak_ptr<View> vipView;
};

Slots& slots()
{
    // A function-local static, built on first use and shared by every box.
    static Slots s;
    return s;
}

// The cinema a notice is filed under: its row's, else the current one.
std::string cinemaOf(const NotifyListModel& notice)
{
    return notice.cinemaId ? notice.cinemaId->stringValue() : NoticeTargets::currentCinemaId();
}

// The server's id of a stored notice: its local id without the cinema's digits.
Json serverId(const NotifyListModel& notice)
{
    // A notice without notifyId passes a default Json on to Tool::getNotifyId.
    Json local = notice.notifyId ? notice.notifyId->toJson() : Json();
    return Tool::getNotifyId(local, Json(cinemaOf(notice))).toJson();
}

void count(const std::shared_ptr<NotifyListModel>& notice, const std::string& sourceType)
{
    // With a null notice nothing is counted.
    if (notice)
        ServicesNotification::countLogged(sourceType, serverId(*notice));
}

// showHide := frequencyType, so that the notice's frequency rule applies at the next trigger.
void markShown(const std::shared_ptr<NotifyListModel>& notice)
{
    // Without a notifyId there is no row to update.
    if (!notice || !notice->notifyId)
        return;
    // A missing frequencyType is written as 0.
    const long long frequency = notice->frequencyType ? notice->frequencyType->longLongValue() : 0;
    // A failed update is only logged, and the bar still hides.
    if (!sqlDatabase::updateNotice(notice->notifyId->longLongValue(), frequency, cinemaOf(*notice)))
        Log::line("修改数据库失败！");
}

// Slides the bar up and off the window; the status bar returns unless another box is up.
void slideOut(std::shared_ptr<View> bar)
{
    auto& s = slots();
    // The slot is cleared only if it still holds this bar, so hiding an old bar never forgets a
    // newer box.
    if (s.bar == bar)
        s.bar.reset();
    View::animate(
        0.2, [bar] { bar->setFrame(Rect { 0, -BroadcastView::kBarHeight, Screen::width(), BroadcastView::kBarHeight }); },
        [bar](bool) {
            bar->removeFromSuperview();
            // This is checked when the 0.2 s slide ends, so a box opened during the slide keeps
            // the status bar hidden.
            if (!slots().bar)
                Application::shared().setStatusBarHidden(false);
        });
}

std::shared_ptr<View> makeBar(const NotifyListModel& notice)
{
    const double w = Screen::width();
    const double h = BroadcastView::kBarHeight;
    // The bar starts one height above the top (y = -45) and showMessageBoxView animates it to y =
    // 0.
    auto bar = View::create(Rect { 0, -h, w, h });
    bar->setBackgroundColor(Color::rgb(0, 0, 0));
    bar->setUserInteractionEnabled(true);

    // Missing text shows as an empty label.
    auto label = [&](const Rect& frame, const std::optional<std::string>& text, double size) {
        auto l = Label::create(frame);
        l->setText(text.value_or(""));
        l->setTextColor(Color::white(1, 1));
        l->setFont(Font::systemFont(size));
        l->setBackgroundColor(Color::clear());
        l->setTextAlignment(TextAlignment::Left);
        bar->addSubview(l);
    };
    label(Rect { 50, 7, w - 100, 14 }, notice.title, 14);
    label(Rect { 50, 25, w - 100, 13 }, notice.notifyContent, 12);

    auto icon = ImageView::create(Rect { 15, 7, 30, 30 });
    icon->setImage(Image::named("image_sound.png"));
    bar->addSubview(icon);

    // A square close button at the right edge; with h = 45 it starts at x = w - 45.
    auto close = Button::create(Rect { w - h, 0, h, h });
    close->setBackgroundImage(Image::named("btn_popviewclose.png"));
    close->setTag(BroadcastView::kCloseButtonTag);
    close->addTarget(ControlEvent::TouchUpInside, [](Control& sender) {
        // The sender is passed along but ignored by hideMessageBox.
        BroadcastView::hideMessageBox(sender.shared_from_this());
    });
    bar->addSubview(close);

    // Covers the icon and both texts; the strip between it and the close button does nothing.
    auto link = Button::create(Rect { 0, 0, w - 60, h });
    link->setBackgroundColor(Color::clear());
    link->addTarget(ControlEvent::TouchUpInside, [](Control&) { BroadcastView::onButtonLink(); });
    // It is added last, so it lies above the icon and labels and takes their taps.
    bar->addSubview(link);
    return bar;
}

} // namespace

void BroadcastView::showMessageBoxView(const std::shared_ptr<NotifyListModel>& notice, double seconds,
                                       const std::shared_ptr<NavigationController>& nav)
{
    // A null notice changes nothing, and any earlier box stays up.
    if (!notice)
        return;
    auto& s = slots();
    if (s.bar) {
        // The earlier box, when still on screen, goes at once, marked as its hide would.
        if (s.bar->superview()) {
            markShown(s.notice);
            // Stops its slide before removal, so the bar does not keep moving off-window.
            s.bar->removeAllAnimations();
            s.bar->removeFromSuperview();
        }
        s.bar.reset();
    }
    s.vipView.reset();
    s.notice = notice;
    s.nav = nav;

    Application::shared().setStatusBarHidden(true);
    auto bar = makeBar(*notice);
    // Without a key window the bar is still recorded and timed, but never shown.
    if (auto window = Application::shared().keyWindow())
        window->addSubview(bar);
    s.bar = bar;
    // Started at display time so member and growth may have arrived by the time of a tap.
    loadMemberData();
    View::animate(0.5, [bar] { bar->setFrame(Rect { 0, 0, Screen::width(), kBarHeight }); });

    if (seconds > 0) {
        // Captures this box's notice and bar rather than the slot. Its own notice is marked even
        // if a later box replaced it, and only a still-current bar slides out. With seconds <= 0
        // the bar stays until it is closed or tapped.
        RunLoop::main().after(seconds, [notice, bar] {
            markShown(notice);
            if (slots().bar == bar)
                slideOut(bar);
        });
    }
    count(notice, "notify_display");
}

void BroadcastView::hideMessageBox(const std::shared_ptr<View>&)
{
    auto& s = slots();
    // s.notice is never cleared, so a hide with no bar up marks the last notice again.
    markShown(s.notice);
    if (s.bar)
        slideOut(s.bar);
}

void BroadcastView::loadMemberData()
{
    // Both requests use the current cinema, not the notice's cinema. An error empties its slot, so
    // onButtonLink then finds no membership data.
    const std::string cinema = NoticeTargets::currentCinemaId();
    ServicesGrowth::getUserGrowthValue(
        cinema, [](std::shared_ptr<GrowthValueModel> growth) { slots().growth = std::move(growth); },
        [](const Error&) { slots().growth.reset(); });
    ServicesMember::getCinemaUserCardList(
        NoticeTargets::integerValue(std::optional<std::string>(cinema)),
        [](std::shared_ptr<MemberModel> member) { slots().member = std::move(member); },
        [](const Error&) { slots().member.reset(); });
}

void BroadcastView::onButtonLink()
{
    auto& s = slots();
    // The notice and navigation are copied before hideMessageBox so the tap still acts on them.
    auto notice = s.notice;
    auto nav = s.nav.lock();
    count(notice, "notify_click");
    hideMessageBox();
    if (!notice)
        return;
    // A missing jumpType counts as 0, which does nothing.
    const long long jumpType = notice->jumpType ? notice->jumpType->longLongValue() : 0;
    if (jumpType == 2) {
        NoticeTargets::openActivityWebPage(notice, nav);
        return;
    }
    if (jumpType != 3)
        return;
    const long long code = NoticeTargets::integerValue(notice->jumpUrl);
    if (code == 1) {
        NoticeTargets::openActivityCenter(nav);
        return;
    }
    // From here on every code other than 1 needs a credential. Codes other than 2, 3 and 4 do
    // nothing.
    if (!NoticeTargets::hasCredential())
        return;
    if (code == 2) {
        // If the navigation controller is gone, the card pack is not opened.
        if (nav)
            nav->pushViewController(UserCardViewController::create(), true);
    } else if (code == 3 || code == 4) {
        if (NoticeTargets::hasMembershipData(s.member, s.growth))
            NoticeTargets::showVipView(s.vipView, code == 3 ? 2 : 1, nav, s.member, s.growth);
    }
}
