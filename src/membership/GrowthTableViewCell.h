#pragma once
// Every row of the stand-alone growth page: the header (the user, the cartoon played frame by
// frame without end, the turning dial hand, "reached/needed" and the next gift's description),
// the band over the gift list, one gift with its end date, and the footer.
#include "GrowthDialCell.h"
#include "models/GrowthModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

// Told of a tap on the header's avatar.
class growthDelegate {
public:
    virtual ~growthDelegate() = default;
    virtual void onButtonHead() = 0;
};

class GrowthTableViewCell : public GrowthDialCell {
public:
    static std::shared_ptr<GrowthTableViewCell> create(const std::string& reuseIdentifier = "GrowthTableViewCell");
    explicit GrowthTableViewCell(const std::string& reuseIdentifier);

    void setUserAndGrowthCellPostion();
    // Fills the header and asks for the signed-in user's profile (every header build does).
    void setUserAndGrowthCellText(const std::shared_ptr<GrowthValueModel>& growth);
    void setAwardPostion();
    void setAwardCellText(const std::shared_ptr<GrowthCardDetialModel>& gift);
    // Only "可使用的优惠" draws the band; any other text leaves the row empty.
    void setSplitLine(const std::string& text);
    void onButtonHead();

    std::weak_ptr<::growthDelegate> cellDelegate() const { return _growthDelegate; }
    void setGrowthDelegate(std::weak_ptr<::growthDelegate> d) { _growthDelegate = std::move(d); }

    std::shared_ptr<Button> _btnHeadImage;
    std::shared_ptr<Label> _labelNick, _labelUserTel, _labelProcessDesc, _labelDescribe, _labelName, _labelLine,
        _labelLineText;
    std::shared_ptr<ImageView> _imageViewSex, _imageViewGrowthGif, _imageViewGrowthProcess, _imageAward;

private:
    void initCtrl();
    std::weak_ptr<::growthDelegate> _growthDelegate;
};
