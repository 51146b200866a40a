#pragma once
// The one article row of the community lists: author picture, nickname and role, time and type
// line, an optional delete button, the first picture with its caption, title (2 lines), summary
// (3 lines), and a bar with share, like and comment controls closed by a 10-point band. The list
// fills it and calls updateFrame; the row height is the content view's height. The picture view
// is made once per cell, so a cell is only reused for the same article and row.
#include "ArticleInfo.h"
#include "ExView/ZoomImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>

class RecommendCellDelegate {
public:
    virtual ~RecommendCellDelegate() = default;
    virtual void touchUpComment(const std::shared_ptr<View>& sender) = 0;
    virtual void touchUpLikeArticle(const std::shared_ptr<View>& sender) = 0;
    virtual void touchUpShare(const std::shared_ptr<View>& sender) = 0;
    virtual void touchUpUserLogo(const std::shared_ptr<View>& sender) = 0;
    virtual void touchUpNick(const std::shared_ptr<View>& sender) = 0;
    // Sent once the user confirmed the delete question.
    virtual void touchUpDelete(const std::shared_ptr<View>& sender) {}
};

class RecommendCell : public TableViewCell {
public:
    static constexpr const char* kSizingIdentifier = "CELLHEGITH";
    static constexpr long kSummaryTag = 1101;
    static constexpr long kLikeCountTag = 1100;
    static constexpr const char* kHeartbeatKey = "heartbeatView";

    static std::shared_ptr<RecommendCell> create(const std::string& reuseIdentifier);
    explicit RecommendCell(const std::string& reuseIdentifier);

    std::int64_t articleId = 0;
    int displayImageType = 2; // 2: no picture area
    double articleImageWidht = 0;
    double articleImageHeight = 0;
    std::weak_ptr<RecommendCellDelegate> cellDeleagte;
    std::shared_ptr<ArticleImageList> articleImageList;

    std::shared_ptr<ImageView> imageViewUserLogo;
    std::shared_ptr<Button> buttonNick;
    std::shared_ptr<Label> labelRole;
    std::shared_ptr<Label> labelPublishTime;
    std::shared_ptr<Label> labelType;
    std::shared_ptr<Label> labelTitle;
    std::shared_ptr<Label> labelSummary;
    std::shared_ptr<Button> buttonShare;
    std::shared_ptr<Button> buttonLike;
    std::shared_ptr<Label> labelLike;
    std::shared_ptr<Button> buttonComment;
    std::shared_ptr<Label> labelComment;
    std::shared_ptr<View> viewSeq;
    std::shared_ptr<ZoomImageView> zoomImageView;
    std::shared_ptr<View> viewOfImageContainer;
    std::shared_ptr<Button> buttonDelete;

    // Lays out the filled cell and sizes the content view to the bottom of the band.
    void updateFrame();

    // One beat of 0.4 s at most 0.8: the lists' like heart.
    static void heartbeatView(const std::shared_ptr<View>& view, double duration);
    // Scales 0.8, maxSize, maxSize − 0.3, 1 at 0.05, 0.2, 0.6, 1.0 of each beat, duration ÷
    // durationPerBeat beats; nothing for an absent view or beats of 0.1 s or less.
    static void heartbeatView(const std::shared_ptr<View>& view, double duration, double maxSize,
                              double durationPerBeat);

private:
    void build();
    void showDeleteQuestion();
    template <typename F>
    void send(F f, const std::shared_ptr<View>& sender);
};

// The cell a control of a row belongs to (the control is a direct subview of its content view).
std::shared_ptr<RecommendCell> recommendCellOf(const std::shared_ptr<View>& control);
