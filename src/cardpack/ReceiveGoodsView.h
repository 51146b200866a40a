#pragma once
// The pop-up of one goods order: its pick-up state, the goods, totals, cinema and customer
// service, redeemed at the counter by staff code or by button ("/cardPack/exchangeGoods").
#include "ReceiveItemView.h"
#include "models/GoodsModels.h"

class ReceiveGoodsView : public ReceiveItemView {
public:
    // orderType: 1 valid list, 2 past list; type: the item's kind in the card pack.
    static std::shared_ptr<ReceiveGoodsView> create(const Rect& frame, const std::shared_ptr<NavigationController>& navigation,
                                                    const std::shared_ptr<GoodsListDetialModel>& goods, int type,
                                                    int orderType);
    ReceiveGoodsView(const Rect& frame, std::shared_ptr<GoodsListDetialModel> goods, int type, int orderType);

    const std::shared_ptr<GoodsListDetialModel>& goodsModel() const { return _goodsModel; }

protected:
    std::string titleText() const override;
    std::vector<Row> rows() const override;
    bool startsInResult() const override;
    long exchangeType() const override;
    std::string exchangeDesc() const override;
    void fillResult(ReceiveGoodsTableViewCell& cell) const override;
    void fillRow(ReceiveGoodsTableViewCell& cell, Row row) const override;
    void sendCode(const std::string& code, Done done, Failed failed) override;
    void sendButton(Done done, Failed failed) override;
    void markTaken(std::int64_t epochMillis) override;
    std::string alertTitle() const override { return "兑换卖品"; }
    double buttonFailureSeconds() const override { return 2; }

private:
    std::shared_ptr<GoodsListDetialModel> _goodsModel;
    int _orderType; // the item's kind; kept
};
