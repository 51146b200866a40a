#pragma once
// The order detail pop-up: one ticket order over the whole screen, with the cinema on a blurred
// header, a status band for every display type but the valid order, and the order form's rows.
// An unpaid order offers "继续购买" and "取消订单" under a count-down to its payment deadline;
// a valid order offers the save-picture button.
//
// Opened by the card pack's lists and tip bars and by the seat page; it holds the navigation
// controller it pushes the payment page on weakly. Its count-down stops when it closes, by
// whatever path.
#include "CardDetailTableViewCell.h"
#include "CountDown.h"
#include "ExView/BaseAnimationView.h"
#include "models/OrderModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The display types of an order's detail.
namespace CardDetailDisplayType {
inline constexpr int Valid = 1;
inline constexpr int IssueFailed = 2;      // "出票失败"
inline constexpr int Completed = 3;        // "已完成"
inline constexpr int AwaitingPayment = 4;  // "待付款"
inline constexpr int Refunding = 5;        // "退款中"
inline constexpr int Refunded = 8;         // "退款成功"
inline constexpr int RefundFailed = 9;     // "退款失败"

// A past order's type: its refund state first (1 refunding, 2 refunded, any other non-zero
// failed), then order status 40 (failed after payment); anything else is completed.
int forPastOrder(const OrderInfoModel& order);
// The band's text; none for the valid order and unknown types, which show no band.
std::optional<std::string> statusText(int dataType);
} // namespace CardDetailDisplayType

// The seat page's side: after a cancel (or a closing read) of the unpaid order it opened, the
// seats the order released (none when nothing was released).
class CardDetailViewDelegate {
public:
    virtual ~CardDetailViewDelegate() = default;
    virtual void reloadSeat(const std::shared_ptr<OrderInfoModel>& order,
                            const std::optional<std::vector<std::string>>& seatNumbers) = 0;
};

class CardDetailView : public BaseAnimationView, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<CardDetailView> create(const Rect& frame, const std::shared_ptr<NavigationController>& navigation,
                                                  int dataType, const std::shared_ptr<OrderInfoModel>& order);
    CardDetailView(const Rect& frame, int dataType, std::shared_ptr<OrderInfoModel> order);
    ~CardDetailView() override;

    // Counts down `seconds` (the start value shows twice); at 0 the pop-up closes and the card
    // pack reloads. 0 or fewer: "00:00" and no count-down.
    void setCountDownTime(long seconds);
    void setIsFromChooseSeat(bool on) { _isFromChooseSeat = on; }
    bool isFromChooseSeat() const { return _isFromChooseSeat; }
    void setCardDetailDelegate(std::weak_ptr<CardDetailViewDelegate> delegate) { _delegate = std::move(delegate); }

    int dataType() const { return _dataType; }
    const std::shared_ptr<OrderInfoModel>& orderModel() const { return _orderModel; }
    std::shared_ptr<NavigationController> navigationController() const { return _navigation.lock(); }

    // Controls.
    void buyPay();
    void cancelOrder();
    // Draws the order's picture (with its poster once fetched) and hands it to the album step;
    // taps while a picture is being made are ignored.
    void onButtonSavePhoto();
    bool isMakingPicture() const { return _isMakingPicture; }
    // Hands a picture to the photo album: an alert asking for access on failure, else a 1-s tip.
    void saveImageToPhotos(const Image& image);

    // Table.
    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    void willMoveToSuperview(View* newSuperview) override;

    // Views, read by tests.
    const std::shared_ptr<Label>& cinemaLabel() const { return _cinemaLabel; }
    const std::shared_ptr<Label>& statusLabel() const { return _statusLabel; }
    const std::shared_ptr<Label>& countDownLabel() const { return _countDownLabel; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<Button>& saveButton() const { return _btnSave; }
    const std::shared_ptr<Button>& buyButton() const { return _btnBuy; }
    const std::shared_ptr<Button>& cancelButton() const { return _btnCancel; }
    bool hasStatusBand() const { return _isHaveHeader; }
    long memberRowCount() const { return _vipCount; }
    bool isCountingDown() const { return _countDown.isRunning(); }

private:
    void isHaveVipCard();
    void initCtrl();
    void setCtrlText();
    void buyPayOrder();
    // The closing steps: each closes at once, then tells the seat page or the card pack.
    void refreshCur();
    void overTimeTip();
    void toCardpageView();
    void cancelOrderSuccess(const Json& userInfo);
    void cancelOrderFailed();
    void tellSeatPage();
    std::shared_ptr<CardDetailTableViewCell> cellForRow(long row);
    std::shared_ptr<Button> makeOrderButton(const Rect& frame, const std::string& title);

    int _dataType;
    std::shared_ptr<OrderInfoModel> _orderModel;
    std::weak_ptr<NavigationController> _navigation;
    std::weak_ptr<CardDetailViewDelegate> _delegate;
    bool _isFromChooseSeat = false;
    bool _isMakingPicture = false;
    bool _isHaveHeader = false;
    long _vipCount = 0;
    std::optional<std::vector<std::string>> _releasedSeats;
    CountDown _countDown;
    std::map<long, std::shared_ptr<CardDetailTableViewCell>> _cells; // one per row, kept for measuring

    std::shared_ptr<ImageView> _headerImage;
    std::shared_ptr<Label> _cinemaLabel;
    std::shared_ptr<Label> _statusLabel;
    std::shared_ptr<Label> _countDownLabel;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<Button> _btnSave;
    std::shared_ptr<Button> _btnBuy;
    std::shared_ptr<Button> _btnCancel;
};
