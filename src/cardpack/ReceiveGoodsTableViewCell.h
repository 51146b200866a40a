#pragma once
// Every row of the goods, coupon and red-packet pop-ups: a white card on the panel's background
// with the elements of one row kind placed and filled. The panel sets the card, shows the row's
// marker (the item icon or the top hairline) and calls one fill; rows of variable height then
// leave their height in contentHeight().
#include "models/CardPackModels.h"
#include "models/GoodsModels.h"
#include "models/RedPacketModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class ReceiveGoodsTableViewCell : public TableViewCell {
public:
    static std::shared_ptr<ReceiveGoodsTableViewCell> create(const std::string& reuseIdentifier = "ReceiveGoodsTableViewCell");
    explicit ReceiveGoodsTableViewCell(const std::string& reuseIdentifier);

    // The instruction under the code boxes or the "点击领取" button.
    void setTopCellFrame(const std::string& text);
    // Result state of a goods order: its refund state first, then the order's state, then the
    // pick-up state.
    void setTopCellFrameSuccess(const std::shared_ptr<GoodsListDetialModel>& goods);
    void setCouponSuccessTopCellFrameSuccess(const std::shared_ptr<NewsCouponInfoModel>& coupon);
    void setTopCouponCellFrameSuccess();

    void setGoodsCellFrame(const std::shared_ptr<GoodsListDetialModel>& goods);
    void setCouponCellFrame(const std::shared_ptr<NewsCouponInfoModel>& coupon);
    void setRedPacketCellFrame(const std::shared_ptr<RedPacketModel>& packet);
    void setTotalInfoCellFrame(const std::shared_ptr<GoodsListDetialModel>& goods);
    void setRedPacketTotalInfoCellFrame(const std::shared_ptr<RedPacketModel>& packet);
    void setCinemaCellFrame(const std::shared_ptr<GoodsListDetialModel>& goods);
    void setCouponCinemaCellFrame(const std::shared_ptr<NewsCouponInfoModel>& coupon);
    void setCusCenterCellFrame();
    void setCouponCusCenterCellFrame() { setCusCenterCellFrame(); }

    // The content view's height after a fill (the row height of variable rows).
    double contentHeight() const { return contentView()->frame().height(); }

    std::shared_ptr<Label> _labelBg;
    std::shared_ptr<ImageView> _imagePartition;
    std::shared_ptr<Label> _labelTip;
    std::shared_ptr<Label> _labelBeforeTime;
    std::shared_ptr<Label> _labelvalidEndTime;
    std::shared_ptr<ImageView> _imageGoodsSuccess;
    std::shared_ptr<Label> _labelLine;
    std::shared_ptr<ImageView> _imageGoodIcon;
    std::shared_ptr<Label> _labelGoodsName;
    std::shared_ptr<Label> _surplusCount;
    std::shared_ptr<Label> _labelGoodsSellCount;
    std::shared_ptr<Label> _labelGoodsLine;
    std::shared_ptr<ImageView> _imageCommonIcon;
    std::shared_ptr<Label> _labelGoodsDetial;
    std::shared_ptr<Label> _labelGoodsCount;
    std::shared_ptr<Label> _labelOrderId;
    std::shared_ptr<Label> _labelServiceCharge;
    std::shared_ptr<Label> _labelPriceTotal;
    std::shared_ptr<Label> _labelCinemaName;
    std::shared_ptr<Label> _labelCinemaAddress;
    std::shared_ptr<Label> _labelCusCenter;
    std::shared_ptr<Label> _labelTel;
    std::shared_ptr<Label> _labelTime;
    std::shared_ptr<Label> _labelEmployExplain;
    std::shared_ptr<ImageView> _imageDown;
    // Made by the red-packet row: the captions and the separator of the limit section.
    std::shared_ptr<Label> _labelCinemaCaption;
    std::shared_ptr<Label> _labelLimitCaption;
    std::shared_ptr<View> _limitLine;

private:
    void build();
    void placeStatus(const std::string& picture, const std::string& text);
    void itemRow(const std::string& icon, const std::string& name, const std::optional<std::string>& description);
    void cinemaRow(const std::optional<std::string>& name, const std::optional<std::string>& address);
    void setHeight(double cardHeight, double contentHeight);
};
