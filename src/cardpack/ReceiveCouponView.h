#pragma once
// The pop-up of one exchange coupon (card-pack kinds 2, 3 and 8): its use state, the coupon,
// its cinema and customer service, redeemed by staff code or by button ("/cardPack/useCoupon").
// The tapped list item's kind decides the title and the rows.
#include "ReceiveItemView.h"
#include "models/CardPackModels.h"

class ReceiveCouponView : public ReceiveItemView {
public:
    static std::shared_ptr<ReceiveCouponView> create(const Rect& frame, const std::shared_ptr<NavigationController>& navigation,
                                                     const std::shared_ptr<NewsCouponInfoModel>& coupon,
                                                     const std::shared_ptr<NewsCommonListModel>& item, int type,
                                                     int orderType);
    ReceiveCouponView(const Rect& frame, std::shared_ptr<NewsCouponInfoModel> coupon,
                      std::shared_ptr<NewsCommonListModel> item, int type, int orderType);

    const std::shared_ptr<NewsCouponInfoModel>& couponModel() const { return _couponModel; }
    const std::shared_ptr<NewsCommonListModel>& orderModel() const { return _orderModel; }

protected:
    std::string titleText() const override;
    std::vector<Row> rows() const override;
    bool startsInResult() const override;
    long exchangeType() const override;
    std::string exchangeDesc() const override;
    double buttonCardHeight() const override { return 183; }
    void fillResult(ReceiveGoodsTableViewCell& cell) const override;
    void fillRow(ReceiveGoodsTableViewCell& cell, Row row) const override;
    void sendCode(const std::string& code, Done done, Failed failed) override;
    void sendButton(Done done, Failed failed) override;
    void markTaken(std::int64_t epochMillis) override;
    std::string alertTitle() const override { return "领取兑换券"; }
    double buttonFailureSeconds() const override { return 3; }

private:
    long long itemDataType() const;
    std::int64_t couponId() const;

    std::shared_ptr<NewsCouponInfoModel> _couponModel;
    std::shared_ptr<NewsCommonListModel> _orderModel;
    int _couponType; // sent back as the coupon type
};
