#pragma once
// One pay type on the payment page: its icon and name, and for Apple Pay the China UnionPay
// and QuickPass logos after the name. The separator shows when the page asks for it.
#include "models/PayModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class PayTableViewCell : public TableViewCell {
public:
    static std::shared_ptr<PayTableViewCell> create(const std::string& reuseIdentifier = "UITableViewCell")
    {
        return std::make_shared<PayTableViewCell>(reuseIdentifier);
    }
    explicit PayTableViewCell(const std::string& reuseIdentifier);

    // "WX_APP", "ALIPAYCASH" and "SXAPPLEPAY" have their icons; others show none.
    void setCellData(const std::shared_ptr<PayTypeModle>& model);

    std::shared_ptr<ImageView> _imageViewPayType;
    std::shared_ptr<Label> _labelPayType;
    std::shared_ptr<Label> _labelLine;
    std::shared_ptr<ImageView> _imageViewUnionPay;
    std::shared_ptr<ImageView> _imageViewPayQuickPass;

private:
    void initLayuot();
};
