#pragma once
// One member card the cinema sells, on the membership view's "VIP特权" page: the card with the
// user's holding of it (opened, days left, balance) and one block per buyable item with its
// price button. The row measures itself: after filling, the content view's height is the row's.
#include "models/MemberModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/extras/RippleButton.h"

#include <memory>
#include <string>
#include <vector>

// Told which item of which card the user wants to buy: the button's tag is the item's index.
class buyCardDelegate {
public:
    virtual ~buyCardDelegate() = default;
    virtual void onBtnBuy(Button& button, long index) = 0;
};

class UserVipTableViewCell : public TableViewCell {
public:
    // Items beyond these are not laid out.
    static constexpr size_t kMaxItems = 100;
    static constexpr size_t kMaxDescriptions = 100;

    static std::shared_ptr<UserVipTableViewCell> create(const std::string& reuseIdentifier = "UserVipTableViewCell")
    {
        return std::make_shared<UserVipTableViewCell>(reuseIdentifier);
    }
    explicit UserVipTableViewCell(const std::string& reuseIdentifier);

    // First: the card part's texts.
    void setMemberCellData(const std::shared_ptr<CardListModel>& card, long index,
                           const std::shared_ptr<MemberModel>& memberModel);
    // Second: layout, icon, item blocks and the row's height.
    void setBuyInfo(const std::shared_ptr<CardListModel>& card, const std::shared_ptr<MemberModel>& memberModel);
    void onButtonBuy(Button& button);

    std::weak_ptr<::buyCardDelegate> buyDelegate() const { return _buyCardDelegate; }
    void setBuyCardDelegate(std::weak_ptr<::buyCardDelegate> d) { _buyCardDelegate = std::move(d); }

    struct Item {
        std::shared_ptr<Label> main, days;
        std::shared_ptr<RippleButton> price;
        std::vector<std::shared_ptr<Label>> descriptions;
        std::shared_ptr<View> separator;
    };
    // Read by tests and the table.
    double rowHeight() const { return _rowHeight; }
    long index() const { return _index; }
    const std::vector<Item>& items() const { return _items; }
    std::shared_ptr<ImageView> _imageIcon;
    std::shared_ptr<Label> _labelName, _labelBalance, _labelDesc, _labelCinema, _labelRemain, _labelState;
    std::shared_ptr<View> _lineTop, _lineBottom, _lineEnd, _strip;

private:
    void btnBuyShow(const CardListModel& card, bool isGray);
    void btnBuyHide();

    long _index = 0;
    double _rowHeight = 0;
    std::vector<Item> _items;
    std::weak_ptr<::buyCardDelegate> _buyCardDelegate;
};
