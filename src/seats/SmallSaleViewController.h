#pragma once
// The concession page between seat choice and order confirmation: the goods on sale for the
// showtime, priced for the member card of the chosen ticket price, each with a quantity within
// its limit, and the running total of tickets and goods. "Next" writes the total into the
// draft and hands the draft and the chosen goods to order confirmation; the quantities stay
// for a return. Order confirmation's "重选卖品" ("notifition_refreshSmallSale") starts the
// list again from nothing.
#include "models/GoodsModels.h"
#include "models/SeatModels.h"
#include "order/BuildOrderModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "seats/SmallSaleTableViewCell.h"

#include <cstdint>
#include <memory>
#include <vector>

class SmallSaleViewController : public ViewController,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public SmallSaleTableViewCellDelegate {
public:
    static std::shared_ptr<SmallSaleViewController> create() { return std::make_shared<SmallSaleViewController>(); }
    ~SmallSaleViewController() override;

    // Set by the seat page before the push.
    void set_orderModel(std::shared_ptr<BuildOrderModel> draft) { _orderModel = std::move(draft); }
    void setPriceListModel(std::shared_ptr<PriceListModel> prices) { priceListModel = std::move(prices); }
    void set_arrList(std::vector<std::shared_ptr<GoodsListModel>> list) { _arrList = std::move(list); }
    void set_showTimeId(std::int64_t id) { _showTimeId = id; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // Keeps the offered items of `list` and appends one row for each.
    void loadGoodsData(const std::vector<std::shared_ptr<GoodsListModel>>& list);
    // Back to no quantities, the ticket subtotal as the total, and the list asked for again.
    void refreshData();
    void changeValue(const std::shared_ptr<SmallSaleModel>& row, bool isPlus) override;
    void onButtonNext();
    void onButtonBack();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    // Read by tests.
    const std::shared_ptr<BuildOrderModel>& orderModel() const { return _orderModel; }
    const std::vector<std::shared_ptr<SmallSaleModel>>& rows() const { return _arrData; }
    const std::vector<std::shared_ptr<GoodsListModel>>& arrList() const { return _arrList; }
    std::int64_t total() const { return totalPrice; }
    const std::shared_ptr<Label>& priceSumLabel() const { return _lablePriceSum; }
    const std::shared_ptr<TableView>& tableView() const { return _myTable; }

private:
    std::int64_t ticketSubtotal() const;
    std::int64_t cardId() const;
    void resetTotal();
    void showChangedTotal();

    std::shared_ptr<BuildOrderModel> _orderModel;
    std::vector<std::shared_ptr<GoodsListModel>> _arrList;
    std::int64_t _showTimeId = 0;
    std::shared_ptr<PriceListModel> priceListModel;
    std::vector<std::shared_ptr<SmallSaleModel>> _arrData;
    std::int64_t totalPrice = 0; // fen

    std::shared_ptr<ImageView> imageViewHead;
    std::shared_ptr<Label> _lablePriceSum;
    std::shared_ptr<TableView> _myTable;
    std::shared_ptr<SmallSaleTableViewCell> _measuringCell;
};
