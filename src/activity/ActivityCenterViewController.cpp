/*
 * Runs the activity centre, a full-screen overlay that slides up over a host view and shows a
 * stack of activity cards, or one notice turned into cards. The overlay fetches the cinema's
 * activity list and then the user's join records, and builds one card per activity; the front card
 * can be dragged and thrown to rotate the stack. It acts as every card's delegate: the card
 * buttons come back here to open detail pages, to log in, to receive or join on the server, or to
 * follow a notice's target. After a receive or join succeeds, the overlay tells the matching card
 * its new state. On closing, it can post a notification that another centre or a web page listens
 * for.
 */
#include "ActivityCenterViewController.h"

#include "ActivityCenterWebViewController.h"
#include "ActivityRules.h"
#include "ExView/HudOverlayView.h"
#include "cardpack/UserCardViewController.h"
#include "cinema/HomeLinks.h"
#include "cinema/NoticeTargets.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "order/PurchaseSucceededVC.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VisualEffectView.h"
#include "services/ServiceActivity.h"

#include <cmath>
#include <numbers>

namespace {
// One drag at a time across every activity centre.
bool gDragLock = false;

// Shown both when the main button already reads as all taken and when a receive returns no grants.
constexpr const char* kTooLate = "手慢了,下次加油: (";

} // namespace

std::shared_ptr<ActivityCenterViewController> ActivityCenterViewController::create(
    const Rect& frame, const std::shared_ptr<NavigationController>& nav)
{
    // Starts with no content; `initUI` builds everything later, once the slide-in in `open` has
    // ended.
    auto overlay = std::make_shared<ActivityCenterViewController>(frame, nav);
    return overlay;
}

ActivityCenterViewController::ActivityCenterViewController(const Rect& frame, std::weak_ptr<NavigationController> nav)
    : View(frame), _navgation(std::move(nav))
{
    setBackgroundColor(Color::white());
}

ActivityCenterViewController::~ActivityCenterViewController()
{
    // Drops the award observer that `receiveNotice` may have added with this overlay as observer.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Lets other code see whether a drag is locked; the flag is shared by every overlay, not held per
// instance.
bool ActivityCenterViewController::dragLocked() { return gDragLock; }

std::shared_ptr<ActivityCenterViewController> ActivityCenterViewController::open(
    const std::shared_ptr<View>& host, const std::shared_ptr<NavigationController>& nav,
    const std::shared_ptr<NotifyListModel>& notice, const std::string& isFromView, bool startHidden)
{
    const double W = Screen::width(), H = Screen::height();
    // Starts just below the screen with zero height, so the animation below grows it up to full
    // screen.
    auto overlay = create(Rect { 0, H, W, 0 }, nav);
    if (startHidden) {
        overlay->setAlpha(0);
        overlay->setHidden(true);
    }
    if (notice)
        overlay->set_notifyListModel(notice);
    if (!isFromView.empty())
        overlay->set_isFromView(isFromView);
    if (host)
        host->addSubview(overlay);
    View::animate(
        0.4,
        [overlay, W, H] {
            // Shows the overlay again in case `startHidden` hid it, fading it in from alpha 0 to
            // 1.
            overlay->setFrame(Rect { 0, 0, W, H });
            overlay->setHidden(false);
            overlay->setAlpha(1);
        },
        [overlay](bool) {
            // One taken away while it came in (its notice opened a page, say) loads nothing.
            if (overlay->superview())
                overlay->initUI();
        });
    return overlay;
}

// Gives stack slot `i` (0 is the front): each deeper slot sits 10 further right and 10 higher, and
// is 20 narrower, with the height the same for every slot. On a standard screen with W = 375: slot
// 0 is x 20, y 60, width 335, height 500 − 170 + 335·340/648 ≈ 505.8; slot 1 is x 30, y 50, width
// 315, same height.
Rect ActivityCenterViewController::slotFrame(long i)
{
    const double W = Screen::width();
    double y0 = 60, B = 500;
    switch (activity::screenClass()) {
    case activity::ScreenClass::ThreeFive: y0 = 50; B = 400; break;
    case activity::ScreenClass::Four: y0 = 50; B = 460; break;
    case activity::ScreenClass::FiveFive: y0 = 100; B = 500; break;
    case activity::ScreenClass::Standard: break;
    }
    return Rect { 20.0 + 10 * i, y0 - 10 * i, W - 40 - 20.0 * i, B - 170 + (W - 40) * 340 / 648 };
}

// ---- Building ----

void ActivityCenterViewController::initUI()
{
    const double W = Screen::width(), H = Screen::height();
    setBackgroundColor(Color::clear());
    // The dark blur is made 10 taller than the screen so its bottom edge never shows inside the
    // overlay.
    auto blur = VisualEffectView::create(BlurEffectStyle::Dark, Rect { 0, 0, W, H + 10 });
    blur->setLive(false);
    viewBlue = blur;
    addSubview(viewBlue);

    // A 20-high clipped strip holds a taller blur to darken the top edge of the screen.
    auto strip = View::create(Rect { 0, 0, W, 20 });
    strip->setClipsToBounds(true);
    auto stripBlur = VisualEffectView::create(BlurEffectStyle::Dark, Rect { 0, 0, W, 70 });
    stripBlur->setAlpha(0.99);
    strip->addSubview(stripBlur);
    addSubview(strip);

    // Resets the notice flag and the card list before loading, so the data from `initData` alone
    // decides the notice mode and the cards.
    isNotify_ = false;
    arrModel.clear();
    initData();
    // Member and growth data are fetched alongside and kept for the VIP targets of a notice;
    // nothing here waits for them.
    loadMemberData();

    _btnClose = Button::create(Rect { 10, H - 63, 53, 53 });
    _btnClose->setImage(Image::named("btn_close.png"));
    _btnClose->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    std::weak_ptr<ActivityCenterViewController> weak = self<ActivityCenterViewController>();
    _btnClose->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->closeView();
    });
    addSubview(_btnClose);
}

void ActivityCenterViewController::loadMemberData()
{
    std::weak_ptr<ActivityCenterViewController> weak = self<ActivityCenterViewController>();
    NoticeTargets::loadMembership(
        [weak](std::shared_ptr<MemberModel> member) {
            if (auto self = weak.lock())
                self->_modelMember = std::move(member);
        },
        [weak](std::shared_ptr<GrowthValueModel> growth) {
            if (auto self = weak.lock())
                self->_modelGrowth = std::move(growth);
        });
}

void ActivityCenterViewController::showError(const Error& error)
{
    // Any failed request lands here: the loading HUD is removed and the error's domain is shown as
    // a tip for 1.5 s.
    HudOverlayView::hideAlertFromView(self<View>(), true);
    Tool::showWarningTip(error.domain, 1.5);
}

void ActivityCenterViewController::initData()
{
    // The notice path needs no server call: the notice becomes a list model and its cards are
    // built at once. The page label is hidden only after `initControl` has created it, and it
    // stays null when the list is empty.
    if (_notifyListModel) {
        isNotify_ = true;
        _aListModel = ActivityListModel::fromNotice(*_notifyListModel);
        arrModel = _aListModel->activityList;
        initControl();
        if (_labelPageNumber)
            _labelPageNumber->setHidden(true);
        activity::countNotice(_notifyListModel, "notify_display");
        return;
    }
    HudOverlayView::showDefaultLoadingAlertOnView(self<View>(), "加载中...", false, false);
    std::weak_ptr<ActivityCenterViewController> weak = self<ActivityCenterViewController>();
    ServiceActivity::getActivityListByCinemaId(
        Config::getCinemaId(),
        [weak](std::shared_ptr<ActivityListModel> list) {
            auto self = weak.lock();
            if (!self || !list)
                return;
            self->_aListModel = list;
            self->arrModel = list->activityList;
            std::vector<std::int64_t> ids;
            for (const auto& a : self->arrModel)
                ids.push_back(a && a->activityId ? a->activityId->longLongValue() : 0);
            // With no activities there is nothing to ask join records for; `initControl` then
            // shows the empty picture.
            if (ids.empty()) {
                HudOverlayView::hideAlertFromView(self, true);
                self->initControl();
                return;
            }
            ServiceActivity::getJoinInfoListByActivityIds(
                Config::getCinemaId(), ids,
                [weak](std::vector<std::shared_ptr<UserJoinActivityModel>> joins) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    HudOverlayView::hideAlertFromView(self, true);
                    self->arrActivityJoinList = std::move(joins);
                    self->initControl();
                },
                [weak](const Error& e) {
                    if (auto self = weak.lock())
                        self->showError(e);
                });
        },
        [weak](const Error& e) {
            if (auto self = weak.lock())
                self->showError(e);
        });
}

void ActivityCenterViewController::initControl()
{
    const double W = Screen::width(), H = Screen::height();
    // The empty picture keeps its 927:1443 aspect. For example, with W = 375 and a gap of 30, it
    // is 315 wide and 315·1443/927 ≈ 490.3 high, centred vertically (10 higher on the smallest
    // screens).
    if (arrModel.empty()) {
        const bool small = activity::screenClass() == activity::ScreenClass::ThreeFive;
        const double g = small ? 40 : 30;
        const double h = (W - 2 * g) * 1443 / 927;
        const double y = small ? (H - h) / 2 - 10 : (H - h) / 2;
        auto empty = ImageView::create(Rect { g, y, W - 2 * g, h });
        empty->setImage(Image::named("noActivity.png"));
        addSubview(empty);
        if (viewBlue)
            sendSubviewToBack(viewBlue);
        return;
    }
    _currentPage = 1;
    aView.clear();
    for (std::size_t i = 0; i < arrModel.size(); ++i) {
        const auto& a = arrModel[i];
        std::shared_ptr<UserJoinActivityModel> join;
        // Pairs each activity with its join record by id. The loop does not stop at a match, so if
        // two records share an id the last one wins; an activity with no record gets null.
        for (const auto& record : arrActivityJoinList)
            if (record && a && record->activityId && a->activityId
                && record->activityId->longLongValue() == a->activityId->longLongValue())
                join = record;
        auto card = ActivityCenterView::create(slotFrame(long(i)), std::int32_t(i), _aListModel, join, isNotify_);
        card->setActivityDelegate(std::static_pointer_cast<ActivityCenterViewDelegate>(self<ActivityCenterViewController>()));
        card->setTag(long(i));
        addSubview(card);
        // Each new card goes behind all the earlier ones, so card 0 ends on top. The tag holds the
        // card's slot, and only slots 0 to 2 are visible.
        sendSubviewToBack(card);
        card->setHidden(i > 2);
        aView.push_back(card);
    }
    _labelPageNumber = Label::create(Rect { 0, H - 40, W, 12 });
    _labelPageNumber->setTextColor(Color::white());
    _labelPageNumber->setTextAlignment(TextAlignment::Center);
    _labelPageNumber->setFont(Font::systemFont(12));
    addSubview(_labelPageNumber);
    showPage();
    // The front card's resting centre is the point that drags tilt against and that
    // `swipeDirection` measures from.
    const Point c = aView.front()->center();
    _cardCenterX = c.x;
    _cardCenterY = c.y;
    // A single card gets no pan gesture and cannot be swiped. The one recognizer moves to
    // whichever card becomes tag 0.
    if (aView.size() >= 2) {
        std::weak_ptr<ActivityCenterViewController> weak = self<ActivityCenterViewController>();
        panGesture_ = PanGestureRecognizer::create([weak](GestureRecognizer& g) {
            if (auto self = weak.lock())
                self->handleSwipeFrom(static_cast<PanGestureRecognizer&>(g));
        });
        aView.front()->addGestureRecognizer(panGesture_);
    }
    if (viewBlue)
        sendSubviewToBack(viewBlue);
}

void ActivityCenterViewController::showPage()
{
    // Reads as "current/total", for example "2/5".
    if (_labelPageNumber)
        _labelPageNumber->setText(std::to_string(_currentPage) + "/" + std::to_string(aView.size()));
}

std::shared_ptr<ActivityCenterView> ActivityCenterViewController::frontCard() const
{
    // The front card is the one whose tag is 0, not the first in `aView`; the order of `aView`
    // never changes.
    for (const auto& card : aView)
        if (card->tag() == 0)
            return card;
    return nullptr;
}

// ---- Swiping ----

void ActivityCenterViewController::handleSwipeFrom(PanGestureRecognizer& pan)
{
    auto card = std::dynamic_pointer_cast<ActivityCenterView>(pan.view());
    if (!card)
        return;
    switch (pan.state()) {
    case GestureRecognizerState::Began:
        // A drag that starts with vertical movement sets the shared lock, and `Changed` then
        // leaves the card still. Otherwise the tilt sign depends on where the touch began: -1
        // below the card's centre, 1 above it.
        if (pan.translationInView(aView.front().get()).y != 0)
            gDragLock = true;
        else
            _moveSlope = pan.locationInView(this).y > _cardCenterY ? -1 : 1;
        break;
    case GestureRecognizerState::Changed: {
        if (gDragLock)
            break;
        const Point t = pan.translationInView(this);
        const Point c = card->center();
        card->setCenter(Point { c.x + t.x, c.y + t.y });
        // The translation is cleared after each step, so every `Changed` adds only the movement
        // since the last one.
        pan.setTranslation(Point { 0, 0 }, this);
        // The tilt grows with the horizontal offset from the rest point. Dragging the centre out
        // to twice `_cardCenterX` tilts the card by π/20 (9°), with the sign flipped by
        // `_moveSlope`.
        const double angle = (card->center().x - _cardCenterX) / _cardCenterX * double(_moveSlope) * std::numbers::pi / 20;
        card->setTransform(Transform::makeRotation(angle));
        break;
    }
    case GestureRecognizerState::Ended: {
        // `swipeDirection` picks 0 to spring back, or 1 or 2 to throw the card left or right.
        gDragLock = false;
        const Point c = card->center();
        cardViewDirectionAnimation(activity::swipeDirection(c.x, c.y, _cardCenterX, _cardCenterY), card, true);
        break;
    }
    case GestureRecognizerState::Cancelled:
    case GestureRecognizerState::Failed:
        // An interrupted drag neither leaves the card astray nor keeps every centre locked.
        gDragLock = false;
        cardViewDirectionAnimation(0, card, true);
        break;
    default:
        break;
    }
}

void ActivityCenterViewController::cardViewDirectionAnimation(int direction, const std::shared_ptr<ActivityCenterView>& card,
                                                              bool isAutomatic)
{
    if (!card)
        return;
    // Direction 0 undoes the tilt and springs the card back to the front slot; the page count does
    // not change.
    if (direction == 0) {
        card->setTransform(Transform::identity());
        View::animateWithSpring(0.55, 0, 0.6, 0, AnimationOptions().interactive(), [card] { card->setFrame(slotFrame(0)); });
        return;
    }
    if (direction == 1 || direction == 2) {
        const long count = long(aView.size());
        // The page number moves ahead and wraps: with 3 cards it goes 1→2→3→1.
        _currentPage = _currentPage < count ? _currentPage + 1 : 1;
        showPage();
        auto self = this->self<ActivityCenterViewController>();
        const double width = bounds().width();
        View::animate(0.35, 0, AnimationOptions::linear().interactive(), [self, card, direction, isAutomatic, width, count] {
            // Direction 1 sends the card one width past the left edge, and 2 sends it a width past
            // the right.
            card->setCenter(Point { direction == 1 ? -width : 2 * width, card->center().y });
            if (isAutomatic)
                card->setTransform(Transform::makeRotation(direction == 1 ? -std::numbers::pi / 4 : 2 * std::numbers::pi / 4));
            card->setTransform(Transform::identity());
            card->setFrame(slotFrame(1));
            card->refreshFrame();
            if (self->panGesture_)
                card->removeGestureRecognizer(self->panGesture_);
            for (const auto& c : self->aView) {
                // Rotates the slots: the thrown card (tag 0) goes to the last slot and every other
                // card moves forward by one. With 4 cards, tags 0,1,2,3 become 3,0,1,2. The pan
                // recognizer moves to the new front card, and the card in the last slot is put
                // behind the others.
                const long tag = c->tag() == 0 ? count - 1 : c->tag() - 1;
                c->setTag(tag);
                c->setFrame(slotFrame(tag));
                c->refreshFrame();
                if (tag == 0 && self->panGesture_)
                    c->addGestureRecognizer(self->panGesture_);
                if (tag == count - 1)
                    self->sendSubviewToBack(c);
                c->setHidden(tag > 2);
            }
        });
    }
    // Called again because sending a card to the back in the loop could place it behind the blur.
    if (viewBlue)
        sendSubviewToBack(viewBlue);
}

// ---- Card buttons ----

std::string ActivityCenterViewController::serverTime() const
{
    // Empty when the list or its server time is missing; the H5 address is then built without a
    // time.
    return _aListModel && _aListModel->currSysTime ? _aListModel->currSysTime->stringValue() : std::string();
}

std::shared_ptr<ActivityCenterView> ActivityCenterViewController::cardOf(const std::shared_ptr<ActivityModel>& activity) const
{
    // Matches by model pointer, so only a card built from this very model object is found.
    for (const auto& card : aView)
        if (card->activity() == activity)
            return card;
    return nullptr;
}

void ActivityCenterViewController::openWebview(const std::shared_ptr<ActivityModel>& activityModel)
{
    // The click is counted and the notice marked closed even when no activity is passed.
    activity::countNotice(_notifyListModel, "notify_click");
    activity::markNoticeClosed(_notifyListModel);
    if (!activityModel)
        return;
    const std::string detail = activityModel->detailUrl.value_or("");
    auto page = ActivityCenterWebViewController::create();
    // The page loads an address built from the detail link and the server time, while sharing uses
    // the bare detail link.
    page->set_url(Tool::stringH5Url(detail, serverTime()));
    page->set_shareUrlStr(detail);
    if (auto nav = _navgation.lock())
        nav->pushViewController(page, true);
}

void ActivityCenterViewController::receive(const std::shared_ptr<ActivityModel>& activityModel,
                                           const std::shared_ptr<Button>& button)
{
    if (!activityModel)
        return;
    if (isNotify_) {
        receiveNotice(activityModel);
        return;
    }
    activity::markNoticeClosed(_notifyListModel);
    auto nav = _navgation.lock();
    // Without a credential, the login page is pushed instead: login type 10, not as root, with its
    // back button hidden.
    if (!NoticeTargets::hasCredential()) {
        HomeLinks::LoginFlags flags;
        flags.loginType = 10;
        flags.isRoot = false;
        flags.isBtnBackHidden = true;
        HomeLinks::pushLogin(nav, flags, true);
        return;
    }
    // The check uses the button's current title, so a card that already shows all taken gives the
    // tip without a request.
    if (button && button->currentTitle() == "已抢光") {
        Tool::showWarningTip(kTooLate, 2.0);
        return;
    }
    // A button link takes priority over the join type: the page opens and no receive or join is
    // sent.
    const std::string link = activityModel->buttonLink.value_or("");
    if (!link.empty()) {
        auto page = ActivityCenterWebViewController::create();
        page->set_url(Tool::stringH5Url(link, serverTime()));
        // The unsigned address: the signed one carries the credential.
        page->set_shareUrlStr(link);
        if (nav)
            nav->pushViewController(page, true);
        return;
    }
    // Join type 0 receives grants, while 2 and 3 join. Any other value does nothing.
    const long joinType = activity::integer(activityModel->joinType);
    if (joinType == 0)
        receiveActivity(activityModel, button);
    else if (joinType == 2 || joinType == 3)
        joinActivity(activityModel, std::int32_t(joinType));
}

void ActivityCenterViewController::receiveActivity(const std::shared_ptr<ActivityModel>& activityModel,
                                                   const std::shared_ptr<Button>&)
{
    HudOverlayView::showDefaultLoadingAlertOnView(self<View>(), "加载中...", false, false);
    std::weak_ptr<ActivityCenterViewController> weak = self<ActivityCenterViewController>();
    ServiceActivity::receiveActivity(
        Config::getCinemaId(), activityModel->activityId ? activityModel->activityId->longLongValue() : 0,
        [weak, activityModel](std::vector<std::shared_ptr<activityGrantListModel>> grants) {
            auto self = weak.lock();
            if (!self)
                return;
            // An empty grant list is treated as "all taken": the card stays as it was and the "too
            // late" tip is shown.
            if (grants.empty()) {
                HudOverlayView::hideAlertFromView(self, false);
                Tool::showWarningTip(kTooLate, 2.0);
                return;
            }
            HudOverlayView::hideAlertFromView(self, true);
            // The card changes to the received state (0) before the award page slides in with the
            // grants.
            if (auto card = self->cardOf(activityModel))
                card->refreshData(0);
            auto awards = std::make_shared<ActivityAwardModel>();
            awards->activityGrantList = std::move(grants);
            PurchaseSucceededVC::slideIn(self, self->_navgation.lock(), awards);
        },
        [weak](const Error& e) {
            if (auto self = weak.lock())
                self->showError(e);
        });
}

void ActivityCenterViewController::joinActivity(const std::shared_ptr<ActivityModel>& activityModel, std::int32_t joinType)
{
    HudOverlayView::showDefaultLoadingAlertOnView(self<View>(), "加载中...", false, false);
    std::weak_ptr<ActivityCenterViewController> weak = self<ActivityCenterViewController>();
    ServiceActivity::joinActivity(
        Config::getCinemaId(), activityModel->activityId ? activityModel->activityId->longLongValue() : 0,
        [weak, activityModel, joinType](std::shared_ptr<RequestResult>) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self, true);
            // The request result is not read; success alone moves the card to the state of its
            // join type.
            if (auto card = self->cardOf(activityModel))
                card->refreshData(joinType);
        },
        [weak](const Error& e) {
            if (auto self = weak.lock())
                self->showError(e);
        });
}

void ActivityCenterViewController::receiveNotice(const std::shared_ptr<ActivityModel>& card)
{
    // Holds a strong reference so the overlay stays alive after `removeFromSuperview` below, while
    // it still pushes pages and opens overlays.
    auto keep = self<ActivityCenterViewController>();
    activity::markNoticeClosed(_notifyListModel);
    activity::countNotice(_notifyListModel, "notify_click");
    // The award observer is added once per overlay, however many times the notice is tapped.
    if (!_observingAward) {
        _observingAward = true;
        std::weak_ptr<ActivityCenterViewController> weak = keep;
        NotificationCenter::defaultCenter().addObserver(keep, "notifition_getAwardData", [weak](const Notification&) {
            if (auto self = weak.lock())
                self->getAwardData();
        });
    }
    auto nav = _navgation.lock();
    const long jumpType = activity::integer(card->joinStatus);
    // A `joinStatus` of 2 opens the button link as a web page, shared by its detail link. The
    // overlay is removed first so the page is pushed without it.
    if (jumpType == 2) {
        auto page = ActivityCenterWebViewController::create();
        page->set_url(Tool::stringH5Url(card->buttonLink.value_or(""), serverTime()));
        page->set_shareUrlStr(card->detailUrl.value_or(""));
        removeFromSuperview();
        if (nav)
            nav->pushViewController(page, true);
        return;
    }
    if (jumpType != 3)
        return;
    // With status 3, the button link is a target code: "1" opens another centre, "2" the card
    // pack, and "3" or "4" the VIP view.
    const std::string target = card->buttonLink.value_or("");
    if (target == "1") {
        // The new centre is hosted by this overlay, starts hidden, and is marked "self". When it
        // closes, it posts the award notification that this overlay observes.
        open(keep, nav, nullptr, "self", true);
        return;
    }
    // Targets 2 to 4 need a logged-in user; without a credential, nothing happens.
    if (!NoticeTargets::hasCredential())
        return;
    if (target == "2") {
        auto cards = UserCardViewController::create();
        cards->setIsFromFailView(std::string("activity"));
        removeFromSuperview();
        if (nav)
            nav->pushViewController(cards, true);
    } else if (target == "3" || target == "4") {
        // The member and growth data from `loadMemberData` may not have arrived yet; if they are
        // missing, the overlay just closes.
        if (!NoticeTargets::hasMembershipData(_modelMember, _modelGrowth)) {
            closeView();
            return;
        }
        NoticeTargets::showVipView(_userVIPView, target == "3" ? 2 : 1, nav, _modelMember, _modelGrowth, self());
    }
}

// ---- Closing ----

void ActivityCenterViewController::closeView()
{
    activity::markNoticeClosed(_notifyListModel);
    auto self = this->self<ActivityCenterViewController>();
    const double W = Screen::width(), H = Screen::height();
    View::animate(
        0.4,
        [self, W, H] {
            // The exit mirrors `open`: the overlay shrinks down to zero height at the bottom edge
            // and fades out, then it is removed.
            self->setFrame(Rect { 0, H, W, 0 });
            self->setHidden(false);
            self->setAlpha(0);
        },
        [self](bool) {
            self->setHidden(true);
            self->removeFromSuperview();
        });
    auto& center = NotificationCenter::defaultCenter();
    // These notifications are posted at once, without waiting for the exit animation, telling the
    // opener to reload awards ("self") or to return to its main page.
    if (_isFromView == "self")
        center.post("notifition_getAwardData");
    else if (_isFromView == "WebViewActivityCenterVC")
        center.post("notifition_webViewActivityCenterVCPopToMain");
}
