#pragma once
// The card pack ("我的卡包"): the user's ticket orders, goods orders, coupons and red packets on
// two pages, "有效" and "往期", switched by tabs or by swiping. Above the valid list a tip bar
// counts down to the payment deadline of the one unpaid ticket order and opens its detail;
// above the past list a tip bar announces the orders under refund and opens their detail or a
// small refund list. Order details open as pop-ups over this screen.
//
// Callers set at most one origin tag before showing it: `isFromFailView` "100" opens the past
// page, "activity" makes Back tell the activity centre; `_isFromView` "WebViewActivityCenterVC"
// makes Back also take the activity page home; `isPresentOrPush` "present" is the modal form
// (presentModally), whose close button dismisses it and posts nothing.
#include "CountDown.h"
#include "UserCardRefundTableView.h"
#include "UserCardTableView.h"
#include "models/CardPackModels.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UserCardViewController : public ViewController, public ScrollViewDelegate {
public:
    static std::shared_ptr<UserCardViewController> create() { return std::make_shared<UserCardViewController>(); }
    ~UserCardViewController() override;

    // The modal form: the screen in a navigation controller of its own (bar hidden), so that its
    // pop-ups can push the payment page, presented from `presenter`.
    static std::shared_ptr<UserCardViewController> presentModally(const std::shared_ptr<ViewController>& presenter);

    // Origin tags.
    const std::optional<std::string>& isFromFailView() const { return _isFromFailView; }
    void setIsFromFailView(std::optional<std::string> tag) { _isFromFailView = std::move(tag); }
    const std::optional<std::string>& isPresentOrPush() const { return _isPresentOrPush; }
    void setIsPresentOrPush(std::optional<std::string> tag) { _isPresentOrPush = std::move(tag); }
    const std::optional<std::string>& _isFromView() const { return _fromView; }
    void set_isFromView(std::optional<std::string> tag) { _fromView = std::move(tag); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // A tab's tap (tag 1 "有效", 2 "往期"): its analytics event, then the page scrolls there.
    void invalidBtnTouch(const std::shared_ptr<Button>& tab);
    void invalidBtnSelect(const std::shared_ptr<Button>& tab);
    // Shows the tab's page and selects the tab, without the tap's analytics event.
    void scrollToTab(const std::shared_ptr<Button>& tab);
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;
    // A tip bar's tap by its button's tag: 4 the unpaid order, 5 the refunds.
    void tipsBtnTouch(long tag);
    void showInvalidTable();
    // Both lists' first pages again, without a loading box.
    void refreshTable();
    // The unpaid tip bar goes and the valid list fills its page.
    void refreshOrder();
    void showRefundOrder();
    void hideRefundOrder();
    // The count-down of the unpaid order: the start value shows twice; at 0 the tip bar goes and
    // both lists reload. Below 1: "00:00" and no count-down.
    void setCountdown(long seconds);
    // Cancels the unpaid order announced on the valid page (no control calls it).
    void cancelOrder();
    void closeView();
    void onButtonBack();

    // Views and state, read by tests.
    const std::shared_ptr<Label>& pageTitle() const { return _pageTitle; }
    const std::shared_ptr<Button>& validBtn() const { return _validBtn; }
    const std::shared_ptr<Button>& invalidBtn() const { return _invalidBtn; }
    const std::shared_ptr<View>& btnLineView() const { return _btnLineView; }
    const std::shared_ptr<ScrollView>& tableScrollView() const { return _tableScrollView; }
    const std::shared_ptr<UserCardTableView>& dataTableView() const { return _dataTableView; }
    const std::shared_ptr<UserCardTableView>& dataTableView1() const { return _dataTableView1; }
    const std::shared_ptr<UserCardRefundTableView>& refundTableView() const { return _refundTableView; }
    const std::shared_ptr<View>& unpaidTipBar() const { return _tipBars[0]; }
    const std::shared_ptr<View>& refundTipBar() const { return _tipBars[1]; }
    const std::shared_ptr<Label>& countDownTimeLabel() const { return _countDownTimeLabel; }
    const std::shared_ptr<Button>& backButton() const { return _btnBack; }
    long currentPageNum() const { return _currentPageNum; }
    bool isCanTouch() const { return _isCanTouch; }
    bool isCountingDown() const { return _countDown.isRunning(); }

private:
    void initCtrl();
    void showOrderList(const std::shared_ptr<View>& page, long orderType);
    void firstPageArrived(long orderType, const std::shared_ptr<NewsOrderListModel>& answer);
    void openOrderDetail(const std::string& orderId, int dataType);
    void hideBackViewSoon();
    std::shared_ptr<Button> makeTab(const Rect& frame, const std::string& title, long tag);
    double listHeight(double top) const;

    std::optional<std::string> _isFromFailView;
    std::optional<std::string> _isPresentOrPush;
    std::optional<std::string> _fromView;

    std::string _orderId;
    std::optional<Number> _endTime;
    std::vector<std::shared_ptr<NewsOrderInfoModel>> _arrRefunds;
    CountDown _countDown;
    bool _isCanTouch = false;
    long _currentPageNum = 0;

    std::shared_ptr<Label> _pageTitle;
    std::shared_ptr<Button> _validBtn, _invalidBtn;
    std::shared_ptr<View> _btnLineView;
    std::shared_ptr<ScrollView> _tableScrollView;
    std::shared_ptr<View> _view1, _view2;
    std::shared_ptr<View> _tipBars[2];               // valid page, past page
    std::shared_ptr<Label> _tipLeft[2], _tipRight[2];
    std::shared_ptr<Button> _tipButtons[2];
    std::shared_ptr<Label> _countDownTimeLabel;
    std::shared_ptr<UserCardTableView> _dataTableView, _dataTableView1;
    std::shared_ptr<UserCardRefundTableView> _refundTableView;
    std::shared_ptr<Button> _btnBack;
};
