#pragma once
// One award row of the award pop-up: the icon by grant type, the name and "X<count>", over a
// light separator; 57 points high.
#include "models/ActivityModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class PurchaseSucceededTableViewCell : public TableViewCell {
public:
    static std::shared_ptr<PurchaseSucceededTableViewCell> create(const std::string& reuseIdentifier = "PurchaseSucceededTableViewCell")
    {
        return std::make_shared<PurchaseSucceededTableViewCell>(reuseIdentifier);
    }
    explicit PurchaseSucceededTableViewCell(const std::string& reuseIdentifier);

    void setPurchaseSucceededCellFrame(const std::shared_ptr<grantListModel>& grant);
    // The name's width by the screen mode: 162, 163, 260, else 215.
    static double nameWidth();

    std::shared_ptr<Label> _labelActivityContent;
    std::shared_ptr<ImageView> _imageActivityGift;
    std::shared_ptr<Label> _labelGrantCount;
    std::shared_ptr<Label> _labelLine;
};
