#pragma once
// One row of the payment result page (also the member-card row of the card purchase result):
// a white card with the kind's icon, a title, a second line, the quantity and, for tickets,
// the time. The ticket layout takes a top offset (0 under the Apple Pay band, else 22).
#include "models/MemberModels.h"
#include "models/OrderModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class OrderFinishViewCell : public TableViewCell {
public:
    static std::shared_ptr<OrderFinishViewCell> create(const std::string& reuseIdentifier = "OrderFinishViewCell")
    {
        return std::make_shared<OrderFinishViewCell>(reuseIdentifier);
    }
    explicit OrderFinishViewCell(const std::string& reuseIdentifier);

    void setLayuotForMovieTickets(double top);
    void setLayuotForMemberCard();
    // Film, "MM月dd日" of the showtime, "%lu张" seats, "HH:mm".
    void setOrderCellData(const std::shared_ptr<OrderInfoModel>& model);
    // Card name, "有效期：%@天", "%@张" of the exchange count for type 2 else "1张".
    void setMemberCardCtrlText(const std::shared_ptr<CardOrderModle>& model);
    // Goods name and description, "%d%@" of count and unit.
    void setGoodsCtrlText(const std::shared_ptr<GoodsListCardPackModel>& model);

    std::shared_ptr<Label> _labelWhitheBg;
    std::shared_ptr<ImageView> _imageViewPayType;
    std::shared_ptr<Label> _labelGoodsName, _labelDate, _labelCount, _labelTime;
};
