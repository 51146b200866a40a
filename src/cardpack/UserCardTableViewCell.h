#pragma once
// One card of a card-pack list: a ticket order, a goods order, a coupon or a red packet with
// its cinema, name, date and count and an icon for its kind. Past items are dimmed, and a long
// press on one of them reveals "删除", which asks the list to delete the item.
#include "models/CardPackModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewIndexPath.h"

#include <memory>

class UserCardTableViewCellDelegate {
public:
    virtual ~UserCardTableViewCellDelegate() = default;
    virtual void deleteCell(const IndexPath& indexPath) = 0;
};

class UserCardTableViewCell : public TableViewCell {
public:
    static std::shared_ptr<UserCardTableViewCell> create(const std::string& reuseIdentifier = "UserCardTableViewCell");
    explicit UserCardTableViewCell(const std::string& reuseIdentifier);

    // Fills the card for `item` of a list of `cellType` (1 valid, 2 past).
    void setValueData(const std::shared_ptr<NewsCommonListModel>& item, long cellType, const IndexPath& indexPath,
                      long cardType);
    // Shows the delete overlay when a long press begins on a past item.
    void handleTableviewCellLongPressed(GestureRecognizer& recognizer);
    // "删除": asks the delegate to delete this row.
    void delegateCell();
    // Hide the delete overlay (fading 0.3 s).
    void deleteCellCancel();
    void deleteCellOK() { deleteCellCancel(); }

    // Selecting or highlighting changes nothing on screen.
    void setSelected(bool, bool = false) override {}
    void setHighlighted(bool, bool = false) override {}

    const std::shared_ptr<NewsCommonListModel>& orderModel() const { return _orderModel; }
    long cardType() const { return _cardType; }
    void setCardType(long type) { _cardType = type; }
    const IndexPath& indexPath() const { return _indexPath; }
    void setDelegate(std::weak_ptr<UserCardTableViewCellDelegate> d) { _delegate = std::move(d); }

    // Views, read by tests.
    std::shared_ptr<ImageView> _bgView;
    std::shared_ptr<ImageView> _cardIcon;
    std::shared_ptr<Label> _cinemaName;
    std::shared_ptr<Label> _productNumber;
    std::shared_ptr<Label> _date;
    std::shared_ptr<Label> _productName;
    std::shared_ptr<Label> _surplusCount;
    std::shared_ptr<ImageView> _imageCommonIcon;
    std::shared_ptr<View> _deleteView;
    std::shared_ptr<Button> _deleteBtn;

private:
    void build();

    std::shared_ptr<NewsCommonListModel> _orderModel;
    long _cardType = 0;
    long _cellType = 0;
    IndexPath _indexPath;
    std::weak_ptr<UserCardTableViewCellDelegate> _delegate;
};
