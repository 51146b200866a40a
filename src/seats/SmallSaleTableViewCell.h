#pragma once
// One concession row: a white card with the item's icon, name, selling cinema, price for the
// order's card (with the list price struck through when it is higher), description, end date,
// and the quantity between minus and plus. The rows are as tall as their description.
#include "ExView/SmallViews.h"
#include "models/GoodsModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class SmallSaleTableViewCellDelegate {
public:
    virtual ~SmallSaleTableViewCellDelegate() = default;
    // The row's plus (isPlus) or minus button was tapped.
    virtual void changeValue(const std::shared_ptr<SmallSaleModel>& row, bool isPlus) = 0;
};

class SmallSaleTableViewCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SmallSaleTableViewCell";
    static std::shared_ptr<SmallSaleTableViewCell> create(const std::string& reuseIdentifier = kReuseIdentifier);
    explicit SmallSaleTableViewCell(const std::string& reuseIdentifier);

    void setCellData(const std::shared_ptr<SmallSaleModel>& row);
    // Lays the row out for its texts; afterwards the content view is as high as the row.
    void setCellFrame();
    // Plus is tag 0, minus tag 1.
    void onButtonCount(const Button& button);

    std::weak_ptr<SmallSaleTableViewCellDelegate> saleCellDelegate;
    std::shared_ptr<SmallSaleModel> _smallSaleModel;

    std::shared_ptr<View> backView;
    std::shared_ptr<ImageView> _imageLogo;
    std::shared_ptr<Label> _labelSaleName;
    std::shared_ptr<Label> _labelSaleType;
    std::shared_ptr<Label> _labelFirstPrice;
    std::shared_ptr<Label> _labelCardName;
    std::shared_ptr<LPLabel> _labelSecondPrice;
    std::shared_ptr<Label> _labelSaleDetail;
    std::shared_ptr<Label> _labelEndTime;
    std::shared_ptr<Label> _labelCount;
    std::shared_ptr<Button> btnPlus;
    std::shared_ptr<Button> btnMinus;
};
