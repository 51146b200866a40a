#pragma once
// The one cell class of the membership view's "成长任务" page, in three layouts: the growth
// progress (the cartoon played once, the turning ring, "reached/needed" and the next gift's
// description), the section line, and one growth award (a coupon and its end date).
#include "GrowthDialCell.h"
#include "models/CardPackModels.h"
#include "models/GrowthModels.h"
#include "platform/ui/Label.h"
#include "platform/ui/extras/GifImageView.h"

#include <memory>
#include <string>

class MemberGrowthTableViewCell : public GrowthDialCell {
public:
    static std::shared_ptr<MemberGrowthTableViewCell> create(const std::string& reuseIdentifier = "MemberGrowthTableViewCell")
    {
        return std::make_shared<MemberGrowthTableViewCell>(reuseIdentifier);
    }
    explicit MemberGrowthTableViewCell(const std::string& reuseIdentifier);

    // Progress layout; no record counts as an empty one.
    void setGrowthCellText(const std::shared_ptr<GrowthValueModel>& growth);
    // "有效的成长奖励" as the small left-aligned section line, anything else as the centred note.
    void setSplitLine(const std::string& text);
    void setAwardPostion();
    void setAwardCellText(const std::shared_ptr<NewsCommonListModel>& award);
    // The cartoon is about to start over: it plays once.
    void animationWillRepeat(GifImageView& player);

    std::shared_ptr<GifImageView> _imageViewGif;
    std::shared_ptr<ImageView> _imageViewRing, _imageAward;
    std::shared_ptr<Label> _labelProcess, _labelDescribe, _labelAward, _labelLine;

private:
    void initCtrl();
};
