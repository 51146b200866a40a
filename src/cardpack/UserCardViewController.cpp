/*
 * Runs the card-pack screen: a header, two tabs over a two-page horizontal scroll view, and on
 * each page a tip bar above a UserCardTableView. viewDidLoad builds the views, and showOrderList
 * asks for the first page of each list. firstPageArrived makes the valid page's bar an
 * unpaid-order bar with a count-down, makes the past page's bar a refund bar, and places each list
 * below any bar it shows. Tabs, paging and notifications keep the tab highlight and the page in
 * step, and refreshTable reloads both lists, dropping the unpaid bar once no unpaid order remains.
 */
#include "UserCardViewController.h"

#include "CardDetailView.h"
#include "CardPackFields.h"
#include "ExView/HudOverlayView.h"
#include "cinema/ZqPullMessage.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "services/ServicesCinema.h"
#include "services/ServicesOrder.h"

#include <cmath>

namespace {

// Pages start 105 down, under the 60-high header and the 35-high tabs. kTipBarRoom is the 38-high
// tip bar plus a 10 gap.
constexpr double kPagesTop = 105;
constexpr double kTipBarRoom = 48;
// The tags mark what a bar shows. refreshOrder removes the valid bar only when it carries
// kUnpaidBarTag, the refund label is found again by kRefundLabelTag, and tipsBtnTouch acts only on
// the two button tags.
constexpr long kUnpaidBarTag = 101;
constexpr long kRefundLabelTag = 100;
constexpr long kUnpaidButtonTag = 4;
constexpr long kRefundButtonTag = 5;
const Color kDimmedTab = Color::white(0, 0.6);

} // namespace

UserCardViewController::~UserCardViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<UserCardViewController> UserCardViewController::presentModally(const std::shared_ptr<ViewController>& presenter)
{
    auto screen = create();
    // viewDidLoad reads this flag to choose between close and back, so it is set before the
    // screen's view loads.
    screen->setIsPresentOrPush(std::string("present"));
    auto nav = NavigationController::create(screen);
    nav->setNavigationBarHidden(true);
    // With no presenter nothing is shown, but the screen is still returned.
    if (presenter)
        presenter->presentViewController(nav, true);
    return screen;
}

void UserCardViewController::viewDidLoad()
{
    // The status bar stays hidden on this screen; closeView shows it again when the dismissal
    // completes.
    Application::shared().setStatusBarHidden(true);
    view()->setBackgroundColor(Color::rgb(245, 240, 237));
    initCtrl();

    std::weak_ptr<UserCardViewController> weak = self<UserCardViewController>();
    auto cinemaId = Config::getCinemaId();
    // The title is set only when the cinema list answers, so on failure it stays empty. A missing
    // cinema id is sent as a null value.
    ServicesCinema::getCinemaList(
        Json{ { "cinemaId", cinemaId ? Json(*cinemaId) : Json() } },
        [weak](std::vector<std::shared_ptr<CinemaModel>>) {
            if (auto s = weak.lock())
                s->_pageTitle->setText("我的卡包");
        },
        [](const Error&) {});

    const bool modal = _isPresentOrPush == "present";
    // The corner button is added after initCtrl's views, so it lies above the pages. Modal screens
    // close; pushed ones go back.
    _btnBack = Button::create(Rect(10, Screen::height() - 63, 53, 53));
    _btnBack->setImage(Image::named(modal ? "btn_close.png" : "btn_toback.png"));
    _btnBack->setImage(Image::named(modal ? "btn_close_selected.png" : "btn_toback_selected.png"), ControlState::Highlighted);
    _btnBack->addTarget(ControlEvent::TouchUpInside, [weak, modal](Control&) {
        if (auto s = weak.lock())
            modal ? s->closeView() : s->onButtonBack();
    });
    view()->addSubview(_btnBack);

    auto& center = NotificationCenter::defaultCenter();
    // cancelOrder posts this name after a successful cancel, so a cancel reloads both lists here.
    center.addObserver(self(), "notifition_refreshCancelOrder", [weak](const Notification&) {
        if (auto s = weak.lock())
            s->refreshTable();
    });
    center.addObserver(self(), "notifition_showInvalidTable", [weak](const Notification&) {
        if (auto s = weak.lock())
            s->showInvalidTable();
    });
    _isCanTouch = true;

    // The pushed message is shown only to signed-in users.
    if (Config::isSignedIn())
        ZqPullMessage::showPushMessage(navigationController(), 7, nullptr, "cardPackageTime");
}

void UserCardViewController::viewWillAppear(bool) { Analytics::beginLogPageView("进入个人中心_卡包页"); }

void UserCardViewController::viewDidDisappear(bool) { Analytics::endLogPageView("退出个人中心_卡包页"); }

std::shared_ptr<Button> UserCardViewController::makeTab(const Rect& frame, const std::string& title, long tag)
{
    auto tab = Button::create(frame);
    tab->setTag(tag);
    tab->setBackgroundColor(Color::white());
    tab->setTitle(title);
    tab->setFont(Font::systemFont(14));
    tab->setTitleColor(kDimmedTab);
    std::weak_ptr<UserCardViewController> weak = self<UserCardViewController>();
    std::weak_ptr<Button> weakTab = tab;
    // The tab owns this callback, so it captures the tab weakly. Its tag (1 valid, 2 past) decides
    // the page.
    tab->addTarget(ControlEvent::TouchUpInside, [weak, weakTab](Control&) {
        auto s = weak.lock();
        auto t = weakTab.lock();
        if (s && t)
            s->invalidBtnTouch(t);
    });
    view()->addSubview(tab);
    return tab;
}

void UserCardViewController::initCtrl()
{
    const double W = Screen::width(), H = Screen::height();
    auto header = View::create(Rect(0, 0, W, 60));
    header->setBackgroundColor(Color::rgb(26, 29, 36));
    _pageTitle = Label::create(Rect(20, 25, 200, 14));
    _pageTitle->setTextColor(Color::white());
    _pageTitle->setFont(Font::systemFont(16));
    header->addSubview(_pageTitle);
    view()->addSubview(header);

    _validBtn = makeTab(Rect(0, 60, W / 2, 35), "有效", 1);
    _invalidBtn = makeTab(Rect(W / 2, 60, W / 2, 35), "往期", 2);
    _validBtn->setTitleColor(Color::black());
    auto separator = View::create(Rect(0, 95, W, 1));
    separator->setBackgroundColor(Color::rgb(211, 207, 203));
    view()->addSubview(separator);
    // The green line is 60 wide and centered under the left tab: on a 375-wide screen it sits at
    // (187.5 - 60) / 2 = 63.75.
    _btnLineView = View::create(Rect((W / 2 - 60) / 2, 94, 60, 2));
    _btnLineView->setBackgroundColor(Color::rgb(147, 214, 41));
    view()->addSubview(_btnLineView);

    const double pageH = H - kPagesTop;
    _tableScrollView = ScrollView::create(Rect(0, kPagesTop, W, pageH));
    // The content is two screens wide, with paging so the scroll stops on one page or the other;
    // scrollViewDidEndDecelerating works out which.
    _tableScrollView->setContentSize(Size(2 * W, pageH));
    _tableScrollView->setPagingEnabled(true);
    _tableScrollView->setShowsHorizontalScrollIndicator(false);
    _tableScrollView->setShowsVerticalScrollIndicator(false);
    _tableScrollView->setDelegate(self<UserCardViewController>());
    view()->addSubview(_tableScrollView);
    _view1 = View::create(Rect(0, 0, W, pageH));
    _view2 = View::create(Rect(W, 0, W, pageH));
    _tableScrollView->addSubview(_view1);
    _tableScrollView->addSubview(_view2);

    showOrderList(_view1, 1);
    showOrderList(_view2, 2);
    // When _isFromFailView is "100", the screen opens on the past page through the same path as a
    // tap, analytics event included.
    if (_isFromFailView == "100")
        invalidBtnTouch(_invalidBtn);
}

// This is the height left for a list that starts `top` down a page. For example, under a tip bar
// on a 667-high screen: 667 - 105 - 48 = 514.
double UserCardViewController::listHeight(double top) const { return Screen::height() - kPagesTop - top; }

// ---- First loads ---------------------------------------------------------------------------

void UserCardViewController::showOrderList(const std::shared_ptr<View>& page, long orderType)
{
    // Index 0 holds the valid page's bar views and index 1 the past page's.
    const size_t i = orderType == 1 ? 0 : 1;
    const double barW = Screen::width() - 16;
    auto bar = View::create(Rect(8, 0, barW, 38));
    bar->setCornerRadius(2);
    bar->setClipsToBounds(true);
    _tipLeft[i] = Label::create(Rect(20, 12, barW - 120, 14));
    _tipRight[i] = Label::create(Rect(barW - 145, 12, 130, 14));
    _tipRight[i]->setTextAlignment(TextAlignment::Right);
    for (const auto& l : { _tipLeft[i], _tipRight[i] }) {
        l->setTextColor(Color::white());
        l->setFont(Font::systemFont(14));
        bar->addSubview(l);
    }
    // The button covers the whole bar and sends its own tag. tipsBtnTouch ignores it until
    // firstPageArrived sets the tag to 4 or 5.
    _tipButtons[i] = Button::create(Rect(0, 0, barW, 38));
    std::weak_ptr<UserCardViewController> weak = self<UserCardViewController>();
    std::weak_ptr<Button> weakButton = _tipButtons[i];
    _tipButtons[i]->addTarget(ControlEvent::TouchUpInside, [weak, weakButton](Control&) {
        auto s = weak.lock();
        auto b = weakButton.lock();
        if (s && b)
            s->tipsBtnTouch(b->tag());
    });
    bar->addSubview(_tipButtons[i]);
    _tipBars[i] = bar;
    page->addSubview(bar);

    // Both lists load at once. Each answer hides the loading view, and a null answer leaves its
    // page with no list.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    ServicesOrder::getOrderList_News(
        orderType, std::nullopt, true,
        [weak, orderType](std::shared_ptr<NewsOrderListModel> answer) {
            auto s = weak.lock();
            if (!s)
                return;
            HudOverlayView::hideAlertFromView(s->view(), false);
            if (answer)
                s->firstPageArrived(orderType, answer);
        },
        [weak](const Error&) {
            if (auto s = weak.lock())
                HudOverlayView::hideAlertFromView(s->view(), false);
            Tool::showWarningTip("获取订单失败", 2);
        });
}

void UserCardViewController::firstPageArrived(long orderType, const std::shared_ptr<NewsOrderListModel>& answer)
{
    double top = 0;
    // Only the valid list reports an unpaid order. Its id and pay end time are kept for the bar's
    // tap and for the count-down.
    if (orderType == 1 && answer->notPayOrder) {
        _orderId = answer->notPayOrder->orderId.value_or("");
        _endTime = answer->notPayOrder->payEndTime;
        _tipBars[0]->setTag(kUnpaidBarTag);
        _tipBars[0]->setBackgroundColor(Color::rgb(245, 118, 67));
        _tipLeft[0]->setText("您有1笔订单等待付款");
        _tipButtons[0]->setTag(kUnpaidButtonTag);
        // The bar's right label becomes the count-down label; setCountdown does nothing while this
        // is unset.
        _countDownTimeLabel = _tipRight[0];
        setCountdown(cardpack::secondsUntil(_endTime));
        top = kTipBarRoom;
    }
    if (orderType == 2) {
        _arrRefunds = answer->refundOrders;
        if (!_arrRefunds.empty()) {
            top = kTipBarRoom;
            _tipBars[1]->setBackgroundColor(Color::rgb(147, 214, 41));
            // With, say, 3 refunds the bar reads "您有3笔订单在退款中...". Its right label is tagged so
            // tipsBtnTouch can find it and toggle its text.
            _tipLeft[1]->setText("您有" + std::to_string(_arrRefunds.size()) + "笔订单在退款中...");
            _tipRight[1]->setText("查看");
            _tipRight[1]->setTag(kRefundLabelTag);
            _tipButtons[1]->setTag(kRefundButtonTag);
        }
    }
    // The list starts 48 down when a bar is shown, else at 0. It is added after the bar, so at 0
    // it lies over the unused bar.
    auto list = UserCardTableView::create(Rect(0, top, Screen::width(), listHeight(top)), orderType, answer->nextSeq.value_or(""),
                                          answer->commonList, navigationController(), view());
    (orderType == 1 ? _dataTableView : _dataTableView1) = list;
    (orderType == 1 ? _view1 : _view2)->addSubview(list);
}

// ---- Tip bars ------------------------------------------------------------------------------

void UserCardViewController::hideBackViewSoon()
{
    std::weak_ptr<UserCardViewController> weak = self<UserCardViewController>();
    // Taps on a tip bar stay ignored until 0.5 s after a detail request answers.
    RunLoop::main().after(0.5, [weak] {
        if (auto s = weak.lock())
            s->_isCanTouch = true;
    });
}

void UserCardViewController::tipsBtnTouch(long tag)
{
    // Any other tag, or a tap while a detail request is pending, does nothing.
    if ((tag != kUnpaidButtonTag && tag != kRefundButtonTag) || !_isCanTouch)
        return;
    _isCanTouch = false;
    if (tag == kUnpaidButtonTag) {
        openOrderDetail(_orderId, CardDetailDisplayType::AwaitingPayment);
        return;
    }
    // A single refund opens its detail directly. With more than one, the bar toggles the refund
    // list instead, and taps are allowed again at once.
    if (_arrRefunds.size() == 1) {
        openOrderDetail(_arrRefunds.front() ? _arrRefunds.front()->orderId.value_or("") : std::string(),
                        CardDetailDisplayType::Refunding);
        return;
    }
    _isCanTouch = true;
    // The label is looked up by tag across the whole screen. Its text picks the step: "查看" opens
    // the refund list and changes to "收起", and "收起" does the reverse.
    auto label = std::dynamic_pointer_cast<Label>(view()->viewWithTag(kRefundLabelTag));
    if (!label)
        return;
    if (label->text() == "查看") {
        label->setText("收起");
        showRefundOrder();
    } else if (label->text() == "收起") {
        label->setText("查看");
        hideRefundOrder();
    }
}

void UserCardViewController::openOrderDetail(const std::string& orderId, int dataType)
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<UserCardViewController> weak = self<UserCardViewController>();
    ServicesOrder::getOrderDetial(
        orderId,
        [weak, dataType](std::shared_ptr<OrderInfoModel> order) {
            auto s = weak.lock();
            if (!s)
                return;
            HudOverlayView::hideAlertFromView(s->view(), false);
            if (order) {
                auto popup = CardDetailView::create(Screen::main().bounds(), s->navigationController(), dataType, order);
                // Only an awaiting-payment popup counts down, from that order's own pay end time.
                if (dataType == CardDetailDisplayType::AwaitingPayment)
                    popup->setCountDownTime(cardpack::secondsUntil(order->payEndTime));
                popup->showOn(s->view());
            }
            // A null order shows no popup but still re-enables taps.
            s->hideBackViewSoon();
        },
        [weak](const Error& error) {
            if (auto s = weak.lock()) {
                HudOverlayView::hideAlertFromView(s->view(), false);
                s->hideBackViewSoon();
            }
            ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2);
        });
}

void UserCardViewController::showRefundOrder()
{
    const double W = Screen::width(), H = Screen::height();
    const size_t n = _arrRefunds.size();
    // Each refund row gets 80, up to two rows, and the total is capped at 240: one refund gives
    // 80, five give 240.
    const double h = n <= 2 ? 80.0 * static_cast<double>(n) : 240;
    // The refund list is made once, from the first page's refunds; after that it is only shown or
    // hidden.
    if (!_refundTableView) {
        _refundTableView = UserCardRefundTableView::create(Rect(8, 38, W - 16, h), _arrRefunds, navigationController(), view());
        _refundTableView->setBackgroundColor(Color::clear());
        _view2->addSubview(_refundTableView);
    }
    _refundTableView->setHidden(false);
    if (_dataTableView1) {
        // The past list moves below the refund list. With two refunds on a 667-high screen it
        // starts at 208 and is 667 - 105 - 38 - 160 = 364 high.
        const Rect frame(0, h + kTipBarRoom, W, H - kPagesTop - 38 - h);
        _dataTableView1->setFrame(frame);
        _dataTableView1->refreshTable(frame, false);
    }
}

void UserCardViewController::hideRefundOrder()
{
    if (_dataTableView1) {
        // The past list returns to just under the bar, 48 down.
        const Rect frame(0, kTipBarRoom, Screen::width(), listHeight(kTipBarRoom));
        _dataTableView1->setFrame(frame);
        _dataTableView1->refreshTable(frame, true);
    }
    if (_refundTableView)
        _refundTableView->setHidden(true);
}

// ---- Tabs and pages ------------------------------------------------------------------------

void UserCardViewController::invalidBtnTouch(const std::shared_ptr<Button>& tab)
{
    if (!tab)
        return;
    // The tag picks the analytics event: 1 for the valid list, anything else for the past list.
    Analytics::event(tab->tag() == 1 ? "cardPackEventClickValidList" : "cardPackEventClickInValidList");
    scrollToTab(tab);
}

void UserCardViewController::scrollToTab(const std::shared_ptr<Button>& tab)
{
    // Tag 1 scrolls to page 0; any other tag scrolls to the second page at x equal to the screen
    // width.
    _tableScrollView->setContentOffset(Point(tab->tag() == 1 ? 0 : Screen::width(), 0), true);
    invalidBtnSelect(tab);
}

void UserCardViewController::invalidBtnSelect(const std::shared_ptr<Button>& tab)
{
    if (!tab)
        return;
    const bool valid = tab == _validBtn;
    _validBtn->setTitleColor(valid ? Color::black() : kDimmedTab);
    _invalidBtn->setTitleColor(valid ? kDimmedTab : Color::black());
    auto line = _btnLineView;
    // The line keeps its offset inside the tab: for the past tab on a 375-wide screen, 187.5 +
    // 63.75 = 251.25.
    const double x = tab->left() + (Screen::width() / 2 - 60) / 2;
    View::animate(0.2, [line, x] { line->setLeft(x); });
}

void UserCardViewController::scrollViewDidEndDecelerating(ScrollView& scrollView)
{
    if (&scrollView != _tableScrollView.get())
        return;
    const double W = Screen::width();
    // This rounds the offset to the nearest page. x 0 gives floor(-0.5) + 1 = 0, x W gives
    // floor(0.5) + 1 = 1, and x 0.6W also gives page 1.
    const long page = static_cast<long>(std::floor((scrollView.contentOffset().x - W / 2) / W)) + 1;
    _currentPageNum = page;
    if (page == 1)
        invalidBtnSelect(_invalidBtn);
    else if (page == 0)
        invalidBtnSelect(_validBtn);
}

// Not a tap on "往期": no event.
void UserCardViewController::showInvalidTable()
{
    if (_invalidBtn)
        scrollToTab(_invalidBtn);
}

// ---- Refresh -------------------------------------------------------------------------------

void UserCardViewController::refreshTable()
{
    std::weak_ptr<UserCardViewController> weak = self<UserCardViewController>();
    // Both first pages are requested again with no loading view. Errors are ignored, and the lists
    // keep their items.
    for (long orderType : { 1L, 2L }) {
        ServicesOrder::getOrderList_News(
            orderType, std::nullopt, true,
            [weak, orderType](std::shared_ptr<NewsOrderListModel> answer) {
                auto s = weak.lock();
                if (!s || !answer)
                    return;
                // When the new answer has no unpaid order, the unpaid bar goes and the valid list
                // moves to the top.
                if (orderType == 1 && !answer->notPayOrder)
                    s->refreshOrder();
                // A list that was never made, because its first load failed, is not refreshed.
                if (auto& list = orderType == 1 ? s->_dataTableView : s->_dataTableView1)
                    list->reloadData(answer->commonList, answer->nextSeq.value_or(""));
            },
            [](const Error&) {});
    }
}

void UserCardViewController::refreshOrder()
{
    // Both the list and its inner table get the full page, starting at top 0.
    const Rect frame(0, 0, Screen::width(), listHeight(0));
    if (_dataTableView) {
        _dataTableView->setFrame(frame);
        _dataTableView->_dataTable()->setFrame(frame);
    }
    // The bar is removed only if firstPageArrived tagged it as an unpaid bar.
    if (_tipBars[0] && _tipBars[0]->tag() == kUnpaidBarTag)
        _tipBars[0]->removeFromSuperview();
}

// ---- Count-down ----------------------------------------------------------------------------

void UserCardViewController::setCountdown(long seconds)
{
    // Only a screen with an unpaid order has a count-down label.
    auto label = _countDownTimeLabel;
    if (!label)
        return;
    // A new count-down ends a running one as its end would.
    if (seconds >= 1 && _countDown.isRunning()) {
        _countDown.stop();
        refreshOrder();
        refreshTable();
    }
    std::weak_ptr<UserCardViewController> weak = self<UserCardViewController>();
    // Each tick writes its text to the label. When the count-down ends, the unpaid bar is removed
    // and both lists reload.
    _countDown.start(
        seconds, [label](const std::string& text) { label->setText(text); },
        [weak] {
            if (auto s = weak.lock()) {
                s->refreshOrder();
                s->refreshTable();
            }
        });
}

// ---- Cancel, back and close ----------------------------------------------------------------

void UserCardViewController::cancelOrder()
{
    // Cancels the unpaid order kept by firstPageArrived. Success posts the notification this
    // screen observes, which reloads both lists.
    ServicesOrder::orderCancel(
        _orderId, [](std::shared_ptr<CancelOrderModel>) { NotificationCenter::defaultCenter().post("notifition_refreshCancelOrder"); },
        [](const Error& error) { ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2); });
}

void UserCardViewController::closeView()
{
    _countDown.stop();
    auto nav = navigationController();
    // Dismisses the navigation controller when it was presented, otherwise the screen itself. The
    // status bar hidden in viewDidLoad comes back when dismissal completes.
    auto presented = nav && nav->presentingViewController() ? std::static_pointer_cast<ViewController>(nav) : self();
    presented->dismissViewController(true, [] { Application::shared().setStatusBarHidden(false); });
}

void UserCardViewController::onButtonBack()
{
    _countDown.stop();
    auto& center = NotificationCenter::defaultCenter();
    const std::shared_ptr<ViewController> me = self();
    // Which notifications go out depends on where the screen was opened from: "activity" also
    // posts notifition_getAwardData, and the activity-center web view also gets the pop-to-main
    // and close-user-center posts. notifition_openUserCenter is posted every time, before popping
    // to the root.
    if (_isFromFailView == "activity")
        center.post("notifition_getAwardData");
    if (_fromView == "WebViewActivityCenterVC") {
        center.post("notifition_webViewActivityCenterVCPopToMain");
        center.post("notifition_closeUserCenter", me, nullptr, this);
    }
    center.post("notifition_openUserCenter", me, nullptr, this);
    if (auto nav = navigationController())
        nav->popToRootViewController(true);
}
