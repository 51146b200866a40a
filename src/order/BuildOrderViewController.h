/*
 * Declares the confirmation screen as a back-navigating controller that serves as its own table
 * data source and delegate, and as the delegate of its order rows and of the payment-failure view.
 * Callers fill it through the setters. Goods items, goods rows, the small-sale count and the price
 * list go straight into the public BuildOrderPricing member. The draft, the sale flag, the goods
 * texts, the small-sale price and the full goods and small-sale lists stay in private fields.
 * Read-only accessors expose those inputs, the labels, the table, the next button, the order id
 * and the polling state.
 */
#pragma once
// Order confirmation of a ticket purchase: the order (film, showtime, seats, goods), the member
// cards, count cards, packages and red packets the user may apply, the total, the deduction and
// the amount to pay. "Next" creates the order and polls it once a second until the seats are
// locked, then opens the payment page (or, when nothing is to pay, waits for the tickets and
// opens the card pack). The prices themselves are BuildOrderPricing's.
#include "app/BackViewController.h"
#include "models/GoodsModels.h"
#include "models/OrderModels.h"
#include "models/SeatModels.h"
#include "order/BuildOrderModel.h"
#include "order/BuildOrderPricing.h"
#include "order/BuildOrderTableViewCell.h"
#include "order/PayFaildVIew.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemAlert.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <vector>

class BuildOrderViewController : public BackViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public BuildOrderTableViewCellDelegate,
                                 public PayFaildVIewDelegate {
public:
    // Returns the controller in a shared_ptr with every field at its in-class default: no draft,
    // zero prices, empty lists, no timer and no failure view.
    static std::shared_ptr<BuildOrderViewController> create() { return std::make_shared<BuildOrderViewController>(); }
    ~BuildOrderViewController() override;

    // Inputs, set before the push.
    void set_orderModel(std::shared_ptr<BuildOrderModel> draft) { _orderModel = std::move(draft); }
    // The price list is kept only inside pricing, not on the controller, so later price reads go
    // through that member.
    void setPriceListModel(std::shared_ptr<PriceListModel> prices) { pricing.prices = std::move(prices); }
    void setIsHaveSale(bool on) { isHaveSale = on; }
    void setArrGoodsList(std::vector<std::shared_ptr<GoodsListModel>> items) { pricing.goodsItems = std::move(items); }
    // Each call replaces pricing.goodsRows wholesale, so an earlier set of rows is dropped.
    void set_arrGoods(std::vector<std::shared_ptr<SmallSaleModel>> rows) { pricing.goodsRows = std::move(rows); }
    void set_arrayGoods(std::vector<std::string> texts) { _arrayGoods = std::move(texts); }
    void setSmallSaleCount(long count) { pricing.smallSaleCount = count; }
    // Unlike the small-sale count, this price in fen stays on the controller rather than in
    // pricing, and smallSalePriceValue reads it back.
    void setSmallSalePrice(std::int64_t fen) { smallSalePrice = fen; }
    // The full goods and small-sale lists are kept apart from the ones in pricing, and only their
    // sizes are exposed.
    void setArrGoodListModel(std::vector<std::shared_ptr<GoodsListModel>> all) { arrGoodListModel = std::move(all); }
    void setArrSmallSale(std::vector<std::shared_ptr<SmallSaleModel>> all) { arrSmallSale = std::move(all); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void loadMemberInfo();
    void onButtonBack();
    void onButtonCreateOrder();
    void createOrder();
    // "支付影票": the order again without goods.
    void createTicketOnlyOrder();
    void alertViewClickedButtonAtIndex(SystemAlert& alert, long index);
    void CreateOrderIsSuccess();
    void runOrderStatus();
    void stopTimer();
    void jumpPayWaySelectView(const std::shared_ptr<OrderWhileModel>& status);
    void toUserCardVC();
    void pop();
    void showOrderFaildView(const std::shared_ptr<OrderWhileModel>& status);
    void payFailedToCard() override;

    void isUsePacket(bool plus, long row, const std::shared_ptr<RedPacketListModel>& packet,
                     const std::shared_ptr<RedPacketCellModel>& state) override;
    void isUseCard(bool chosen, const std::shared_ptr<CardStateModel>& state) override;
    void addMorePacket() override;

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    // Read by tests.
    BuildOrderPricing pricing;
    const std::shared_ptr<BuildOrderModel>& orderModel() const { return _orderModel; }
    bool haveSale() const { return isHaveSale; }
    const std::vector<std::string>& arrayGoods() const { return _arrayGoods; }
    std::int64_t smallSalePriceValue() const { return smallSalePrice; }
    size_t arrSmallSaleCount() const { return arrSmallSale.size(); }
    size_t arrGoodListModelCount() const { return arrGoodListModel.size(); }
    const std::shared_ptr<TableView>& tableView() const { return _tableOrder; }
    const std::shared_ptr<Button>& btnNext() const { return _btnNext; }
    const std::shared_ptr<Label>& labelAllPrice() const { return _labelAllPrice; }
    const std::shared_ptr<Label>& labelRealPay() const { return _labelRealPay; }
    const std::shared_ptr<Label>& labelDikou() const { return _labelDikou; }
    const std::shared_ptr<ImageView>& imageDikou() const { return _imageDikou; }
    const std::shared_ptr<Label>& labelTip() const { return _labelTip; }
    const std::shared_ptr<PayFaildVIew>& payFaildView() const { return _payFaildView; }
    const std::string& orderId() const { return _orderId; }
    // True exactly while a timer object is held, so _orderTimer has to be reset to null, not
    // merely stopped, for this to report false.
    bool polling() const { return static_cast<bool>(_orderTimer); }
    int lockSeatTimeCount() const { return _lockSeatTimeCount; }
    // Public and writable from outside, unlike the rest of the screen's state.
    std::vector<std::shared_ptr<cinemaCardItemListModel>> arrayCanUseCard;
    std::vector<std::shared_ptr<RedPacketListModel>> arrayPacket;

private:
    std::shared_ptr<BuildOrderTableViewCell> cellForRow(long row);
    void initCtrl();
    void showPrices();
    void restoreDraft();
    void showAlert(long tag);
    void popBack(long places);
    // Falls back to 0 when no draft has been set, so it can be read before set_orderModel without
    // a null check.
    std::int64_t showtimeId() const { return _orderModel ? _orderModel->showtimeId : 0; }

    // Null until set_orderModel is called; showtimeId() guards against that.
    std::shared_ptr<BuildOrderModel> _orderModel;
    bool isHaveSale = false;
    std::vector<std::string> _arrayGoods;
    std::int64_t smallSalePrice = 0;
    std::vector<std::shared_ptr<GoodsListModel>> arrGoodListModel;
    std::vector<std::shared_ptr<SmallSaleModel>> arrSmallSale;
    std::int64_t defaultTotalPrice = 0, defaultServicePrice = 0;

    std::int64_t _cikaId = 0;
    std::string _orderId;
    // Held only while the order status is being polled; polling() tests this pointer.
    std::shared_ptr<Timer> _orderTimer;
    int _lockSeatTimeCount = 0;
    bool isPushPayViewController = false;
    std::shared_ptr<PayFaildVIew> _payFaildView;
    std::shared_ptr<SystemAlert> _alert;

    std::shared_ptr<ImageView> imageViewHead;
    std::shared_ptr<TableView> _tableOrder;
    std::shared_ptr<ImageView> _imageDikou;
    std::shared_ptr<Label> _labelDikou, _labelAllPrice, _labelRealPay, _labelTip;
    std::shared_ptr<Button> _btnNext;
};
