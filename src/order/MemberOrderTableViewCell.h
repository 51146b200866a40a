#pragma once
// The rows of the member-card purchase confirmation: a member-card red-packet kind with minus,
// count and plus (the second row may carry the button revealing the rest), and the card item
// being bought with its validity and price. Taps go to the delegate, which answers whether a
// count changed.
#include "models/MemberModels.h"
#include "order/MemberOrderPricing.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class MemberOrderTableViewCellDelegate {
public:
    virtual ~MemberOrderTableViewCellDelegate() = default;
    // Plus or minus on a row's kind; true when the change was made.
    virtual bool changeredPacketValue(RedPacketCellVO& vo, bool isMinu) = 0;
    virtual void addMorePacket() = 0;
};

class MemberOrderTableViewCell : public TableViewCell {
public:
    static std::shared_ptr<MemberOrderTableViewCell> create(const std::string& reuseIdentifier = "BuildOrderTableViewCell");
    explicit MemberOrderTableViewCell(const std::string& reuseIdentifier);

    void setPacketData(const std::shared_ptr<RedPacketCellVO>& vo);
    void layoutPacket(long row, bool isShowMore);
    void setMemberCellText(const std::shared_ptr<MemberCardDetialModel>& item, const std::shared_ptr<CardListModel>& card);
    void layoutMemberCard(long row);

    // Plus is tag 0, minus tag 1.
    void onButtonCount(long tag);
    void onButtonPacketMore();

    std::weak_ptr<MemberOrderTableViewCellDelegate> orderCellDelegate;
    std::shared_ptr<RedPacketCellVO> _redPacketCellModel;
    long _currentIndexPath = 0;

    std::shared_ptr<View> labelBg, lableLineShort, lableLineLong, _viewAlpha, _btnPlusViewAlpha, _btnMinusViewAlpha;
    std::shared_ptr<ImageView> _imageViewVip, imageSep, _imageCommonIcon;
    std::shared_ptr<Label> labelFilmName, labelFilmLanguage, lableDate, labelService, _labelLeftCount, lableExplain,
        _labelCount, labelFilmPrice;
    std::shared_ptr<Button> _btnPlus, _btnMinus, _btnPacketMore;
};
