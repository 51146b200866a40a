#pragma once
// The one row class of the ticket order confirmation, drawing five kinds of row: a usable card
// with its check box, a red-packet kind with minus, count and plus, the film with showtime,
// seats and ticket subtotal, one goods line, and the no-refund notice. It reports choices to
// its delegate and never computes a price; only a check-box tap writes to a shared model.
#include "models/GoodsModels.h"
#include "models/RedPacketModels.h"
#include "order/BuildOrderModel.h"
#include "order/BuildOrderPricing.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <vector>

class BuildOrderTableViewCellDelegate {
public:
    virtual ~BuildOrderTableViewCellDelegate() = default;
    virtual void isUsePacket(bool plus, long row, const std::shared_ptr<RedPacketListModel>& packet,
                             const std::shared_ptr<RedPacketCellModel>& state) { }
    virtual void isUseCard(bool chosen, const std::shared_ptr<CardStateModel>& state) { }
    virtual void addMorePacket() { }
};

class BuildOrderTableViewCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "BuildOrderTableViewCell";
    static std::shared_ptr<BuildOrderTableViewCell> create(const std::string& reuseIdentifier = kReuseIdentifier);
    explicit BuildOrderTableViewCell(const std::string& reuseIdentifier);

    void setCardData(const std::shared_ptr<cinemaCardItemListModel>& item, const std::shared_ptr<CardStateModel>& state,
                     bool isLastCard);
    void layoutCard(long row, bool isShowMore);
    void setPacketData(const std::shared_ptr<RedPacketListModel>& packet, const std::shared_ptr<RedPacketCellModel>& state);
    void layoutPacket(long row, bool isShowMore);
    void layoutFilmSeatDetial(int height, long row, bool isTicket);
    void setCellImgFilm(const std::shared_ptr<BuildOrderModel>& draft, const std::shared_ptr<SmallSaleModel>& sale,
                        const std::vector<std::string>& arrCardName);
    void layoutBuyTip(int height);

    void onButtonCard();
    void onButtonPacket(long tag);
    void onButtonPacketMore();

    std::weak_ptr<BuildOrderTableViewCellDelegate> orderCellDelegate;
    std::shared_ptr<CardStateModel> _cardModel;
    std::shared_ptr<RedPacketListModel> _packetModel;
    std::shared_ptr<RedPacketCellModel> _redPacketCellModel;
    long _currentIndexPath = 0;

    std::shared_ptr<View> labelBg;
    std::shared_ptr<ImageView> _imageViewVip, imageSep, imageViewFilm, imageSepDown, _imageCommonIcon;
    std::shared_ptr<Label> labelFilmName, labelFilmLanguage, lableDate, lableTime, labelHall, labelPlayType,
        labelFilmPrice, labelUsedCard1, labelUsedCard2, labelService, lableExplain, lableBuyTip, _labelCount;
    std::shared_ptr<View> lableLineShort, lableLineLong, seatView, _viewAlpha, plusAlphaView, minusAlphaView;
    std::shared_ptr<Button> _btnCard, _btnPlus, _btnMinus, _btnPacketMore;

private:
    void placeBadges(const std::vector<std::string>& names);
    bool _isTicket = true;
};
