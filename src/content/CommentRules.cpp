/*
 * Rules over comment records and plain numbers, with no views involved. replyTarget builds on
 * floorOf to turn a comment into a quoted floor, and removeComment edits a list in place.
 */
#include "CommentRules.h"

#include "core/Tool.h"

#include <algorithm>

namespace comment {

std::shared_ptr<CommentReplyInfo> floorOf(const CommentInfo& c)
{
    auto floor = std::make_shared<CommentReplyInfo>();
    floor->attitude = c.attitude;
    floor->commentContent = c.commentContent;
    floor->commentId = c.commentId;
    floor->nickName = c.nickName;
    // likeCount becomes the floor's praiseCount. State 1 is the live form; removeComment sets 0 on
    // a deleted floor.
    floor->praiseCount = c.likeCount;
    floor->publishTime = c.publishTime;
    floor->roleName = c.roleName;
    floor->userId = c.userId;
    floor->userLogoUrl = c.userLogoUrl;
    floor->commentState = 1;
    return floor;
}

std::optional<ReplyTarget> replyTarget(const CommentInfo& comment, long floor)
{
    ReplyTarget target;
    // Any negative index answers the comment itself: two existing floors become three, ending with
    // the comment as a floor.
    if (floor < 0) {
        target.commentId = comment.commentId;
        target.floors = comment.repliesList;
        target.floors.push_back(floorOf(comment));
        return target;
    }
    // With three floors, index 1 answers floor 1's id and quotes floors 0 and 1. Index 3, or a
    // null floor, gives nullopt.
    if (size_t(floor) >= comment.repliesList.size() || !comment.repliesList[size_t(floor)])
        return std::nullopt;
    target.commentId = comment.repliesList[size_t(floor)]->commentId;
    target.floors.assign(comment.repliesList.begin(), comment.repliesList.begin() + floor + 1);
    return target;
}

SendCheck checkSend(const std::string& text)
{
    if (text.empty())
        return SendCheck::Empty;
    // Measured by Tool::convertToInt; exactly 200 still passes.
    if (Tool::convertToInt(text) > kMaxLength)
        return SendCheck::TooLong;
    return SendCheck::Ok;
}

bool editAllowed(long currentLength, TextRange range, const std::string& replacement, bool composing)
{
    // A pure deletion passes. An empty replacement over an empty range falls through to the length
    // check.
    if (replacement.empty() && range.length > 0)
        return true;
    if (composing)
        return true;
    // With 198 units, replacing 1 unit with 3 gives 200 and passes; with 4 it gives 201 and is
    // refused.
    return currentLength + long(ns::length(replacement)) - range.length <= kMaxLength;
}

double toolBarY(double anchorY, double anchorHeight, double anchorWindowY, bool floor)
{
    // An anchor within 30 points of the window top puts the bar below the label. A row anchor at y
    // 100, 20 tall, gives 127.
    if (anchorWindowY < 30)
        return anchorY + anchorHeight + (floor ? 5 : 7);
    return anchorY - (floor ? 30 : 37);
}

long toolBarWidth(double screenWidth)
{
    // A 375-point screen gives 297; 414 gives 300. Fractions are cut off.
    return long(std::min(screenWidth - 78, 300.0));
}

long toolBarButtonWidth(long width, bool own)
{
    // Integer division: 297 gives 74 with "删除", else 99.
    return width / (own ? 4 : 3);
}

void removeComment(std::vector<std::shared_ptr<CommentInfo>>& list, std::int64_t id)
{
    // Null entries are dropped along with the match. In each remaining comment only the first
    // matching floor is marked deleted.
    std::erase_if(list, [id](const auto& c) { return !c || c->commentId == id; });
    for (const auto& c : list) {
        for (const auto& floor : c->repliesList) {
            if (floor && floor->commentId == id) {
                floor->commentState = 0;
                break;
            }
        }
    }
}

} // namespace comment
