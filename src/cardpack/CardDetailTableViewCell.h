#pragma once
// The rows of the order detail pop-up, which together look like a paper order form: a white
// panel inset 15 pt from the screen edges, opened by a top cap, divided by separator pictures
// and closed by a bottom cap with the cinema, the customer centre and the totals under the last
// row. Each row is filled, then laid out; afterwards contentHeight() is the row's height.
#include "models/OrderModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

class CardDetailTableViewCell : public TableViewCell {
public:
    static std::shared_ptr<CardDetailTableViewCell> create(const std::string& reuseIdentifier = {});
    explicit CardDetailTableViewCell(const std::string& reuseIdentifier);

    // The member card bought with the order ("cardOrder").
    void setMemberCellText(const std::shared_ptr<CardOrderModle>& card);
    void layoutMemberCard();

    // The pick-up codes of "onlineTickets" "ticketKey" (one or two) and the instructions.
    void setTicketOrderCodeData(const std::shared_ptr<OrderInfoModel>& order);
    void setTicketOrderCodeFrame();

    // The ticket row (isTicket) or the concession row of "goodsOrderList"[index]; index 0 opens
    // the form with the top cap; isLast adds the footer. dataType is the pop-up's display type:
    // only an unpaid order (4) shows a discount.
    void setTicketData(const std::shared_ptr<OrderInfoModel>& order, bool isLast, bool isTicket, long index,
                       int dataType);
    void setTicketFrame(const std::shared_ptr<OrderInfoModel>& order, bool isTicket);

    double contentHeight() const { return _contentHeight; }

    // Read by tests and the pop-up.
    std::shared_ptr<ImageView> _imagePartition;
    std::shared_ptr<Label> _labelMovieName;
    std::shared_ptr<Label> _labelATicketsName, _labelATicketsCode;
    std::shared_ptr<Label> _labelBTicketsName, _labelBTicketsCode;
    std::shared_ptr<Label> _labelTips;
    std::shared_ptr<Label> _lableExplain;
    std::shared_ptr<Label> _labelVersion;
    std::shared_ptr<Label> _labelDate;
    std::shared_ptr<Label> _labelTimes;
    std::shared_ptr<Label> _labelHall;
    std::shared_ptr<View> _seatsView;
    std::shared_ptr<View> viewline1, viewline2, viewline3, viewline4;
    std::shared_ptr<Label> _labelOrderId;
    std::shared_ptr<Label> _labelPriceTotal;
    std::shared_ptr<Label> _labelServiceCharge;
    std::shared_ptr<Label> _labelCinemaName;
    std::shared_ptr<Label> _labelCinemaAddress;
    std::shared_ptr<Label> _labelCusCenter;
    std::shared_ptr<Label> _labelTel;
    std::shared_ptr<Label> _labelTime;
    std::shared_ptr<ImageView> _imageDown;
    std::shared_ptr<ImageView> _imageDikou;
    std::shared_ptr<Label> _labelDikou;
    std::shared_ptr<Label> _labelTotalPrice;
    std::shared_ptr<Label> _labelRealPrice;
    std::shared_ptr<Label> _labelTotal;
    std::shared_ptr<Label> _labelReal;
    std::shared_ptr<Label> _labelBg;
    std::shared_ptr<ImageView> _imageGoodIcon;

private:
    void build();
    void layoutCommon(double iconBottom);
    void layoutFooter();
    void finishHeight(double height);

    bool _isLast = false;
    bool _topCap = false; // the first row opens the form with the cap turned over
    double _contentHeight = 0;
};
