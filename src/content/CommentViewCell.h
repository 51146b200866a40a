#pragma once
// One row of the comment page: avatar, nickname, role and time, a heart with the like count,
// the quoted chain of earlier comments stacked as numbered floors in a rounded box, the
// comment's text with its attitude icon, and an 8-point band. Taps on the avatar, nickname,
// heart and floors go to the delegate (the page). The text label carries tag 1000 and the like
// count tag 1001; a floor's text label carries tag 1001 as well.
#include "RecommendInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <vector>

class CommentReplyView;

class CommentCellDeleagte {
public:
    virtual ~CommentCellDeleagte() = default;
    virtual void touchUpReplyView(const std::shared_ptr<CommentReplyView>& floor) {}
    virtual void touchUpLike(const std::shared_ptr<Button>& button) {}
    virtual void touchUpUserLogo(const std::shared_ptr<View>& avatar) {}
    virtual void touchUpNick(const std::shared_ptr<Button>& nick) {}
};

// One quoted floor: its number, nickname, role and text, or in the deleted form only the
// number and "该评论已被河蟹" at 40 % black.
class CommentReplyView : public View {
public:
    static constexpr const char* kDeletedText = "该评论已被河蟹";
    static std::shared_ptr<CommentReplyView> create();

    bool isDeleted = false;
    std::shared_ptr<Label> labelNumber;
    std::shared_ptr<Label> labelNickName;
    std::shared_ptr<Label> labelUserRole;
    std::shared_ptr<Label> labelCommentContent; // tag 1001

    // Lays the labels out in the normal or deleted form and sizes the floor.
    void updateFrame();

private:
    void build();
};

class CommentViewCell : public TableViewCell {
public:
    static constexpr long kContentTag = 1000;
    static constexpr long kLikeCountTag = 1001;
    static constexpr const char* kSizingIdentifier = "CELLHEGITH";

    static std::shared_ptr<CommentViewCell> create(const std::string& reuseIdentifier);
    explicit CommentViewCell(const std::string& reuseIdentifier);

    std::weak_ptr<CommentCellDeleagte> deleagte;
    std::shared_ptr<ImageView> imageUserLogo;
    std::shared_ptr<Button> buttonNickName;
    std::shared_ptr<Label> labelUserRole;
    std::shared_ptr<Label> labelPublishTime;
    std::shared_ptr<Button> buttonLike;
    std::shared_ptr<Label> labelLikeCount;
    std::shared_ptr<ImageView> imageAttitude;
    std::shared_ptr<Label> labelCommentContent;
    std::vector<std::shared_ptr<CommentReplyView>> repliesList;
    std::shared_ptr<View> viewSeq;
    std::shared_ptr<View> repliesView;

    // Fills the controls and floors from a comment (the old floors box goes first) and lays
    // the row out; `loadAvatar` off keeps the placeholder (a sizing cell loads nothing).
    void fill(const CommentInfo& comment, bool loadAvatar = true);
    // Draws the heart and count: the count is hidden below 1.
    void drawLike(bool liked, std::int64_t count);
    // Lays the row out; the content view's height is the row height.
    void updateFrame();

private:
    void build();
};

// The comment cell holding a control, walking up from it; null when there is none.
std::shared_ptr<CommentViewCell> commentCellOf(const std::shared_ptr<View>& control);
