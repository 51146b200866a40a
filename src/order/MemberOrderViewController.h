/*
 * Holds the page's inputs, its views and the `pricing` state that drive the member-card
 * confirmation. The owner sets the card item, the card and a reload delegate before the page
 * loads. The page serves as its own table data source and delegate, as the delegate of every row
 * cell, and as the reload delegate handed to the payment page. All amounts and counts live in
 * `pricing`, which the views only display.
 */
#pragma once
// Confirmation of a member-card item purchase: the member-card red packets the user may apply,
// the item with its price, and the total, discount and amount to pay. "下一步" creates the card
// order and opens the payment page at once (no seat lock, no poll).
#include "app/BackViewController.h"
#include "models/MemberModels.h"
#include "order/MemberOrderPricing.h"
#include "order/MemberOrderTableViewCell.h"
#include "order/PayViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <memory>

// Told to reload the member cards once a purchase is confirmed.
class refreshMemberDelegate {
public:
    virtual ~refreshMemberDelegate() = default;
    // Reached from getMemberCard, which the payment page calls through the reload delegate
    // interface.
    virtual void refreshMemberCard() = 0;
};

// The controller plays four roles at once: table data source, table delegate, cell delegate, and
// the reload delegate passed on to PayViewController.
class MemberOrderViewController : public BackViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public MemberOrderTableViewCellDelegate,
                                  public reLoadMemberDelegate {
public:
    static std::shared_ptr<MemberOrderViewController> create() { return std::make_shared<MemberOrderViewController>(); }

    // These setters take effect only if they are called before viewDidLoad, which copies the item
    // and the card into the fields used afterwards.
    void set_buyCardModel(std::shared_ptr<MemberCardDetialModel> item) { _buyCardModel = std::move(item); }
    void set_cardListModel(std::shared_ptr<CardListModel> card) { _cardListModel = std::move(card); }
    // Held weakly, so the page never keeps its opener alive.
    void set_mDelegate(std::weak_ptr<refreshMemberDelegate> d) { _mDelegate = std::move(d); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void getMemberCard() override;
    bool changeredPacketValue(RedPacketCellVO& vo, bool isMinu) override;
    void addMorePacket() override;
    void onButtonNext();
    void onButtonBack();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    // Read by tests.
    MemberOrderPricing pricing;
    // These return the stored pointers, which stay null until initCtrl runs after a successful
    // red-packet fetch.
    const std::shared_ptr<TableView>& tableView() const { return _tableOrder; }
    const std::shared_ptr<Button>& btnNext() const { return _btnNext; }
    const std::shared_ptr<Label>& labelAllPrice() const { return _labelAllPrice; }
    const std::shared_ptr<Label>& labelDikou() const { return _labelDikou; }
    const std::shared_ptr<ImageView>& imageDikou() const { return _imageDikou; }
    const std::shared_ptr<Label>& lablePriceSum() const { return _lablePriceSum; }
    const std::shared_ptr<Label>& labelTip() const { return labelTip_; }

private:
    // Used for both the cell and the height callbacks, so rows and heights come from the same
    // layout.
    std::shared_ptr<MemberOrderTableViewCell> cellForRow(long row);
    void initCtrl();
    void refreshDikouPrice();

    // The `_buyCardModel` and `_cardListModel` fields are written by the setters; the other two
    // are copied from them in viewDidLoad and are the ones every later method reads.
    std::shared_ptr<MemberCardDetialModel> _buyCardModel, _memberDetailModel;
    std::shared_ptr<CardListModel> _cardListModel, _cinemaCardModel;
    std::weak_ptr<refreshMemberDelegate> _mDelegate;
    // Counts card-item rows; it is 0 before viewDidLoad and 1 after.
    int vipCount = 0;

    std::shared_ptr<ImageView> imageViewHead, _imageDikou;
    std::shared_ptr<TableView> _tableOrder;
    std::shared_ptr<Label> _labelAllPrice, _labelDikou, _lablePriceSum, labelTip_;
    std::shared_ptr<Button> _btnNext;
};
