#pragma once
// The comment page's rules, as plain functions: whom a reply answers and which floors the new
// comment quotes, whether a text may be sent or typed, where the action toolbar stands and how
// wide it is, and what a deletion does to the list.
#include "RecommendInfo.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AttributedString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace comment {

constexpr long kMaxLength = 200; // UTF-16 units, and the display length allowed

// A reply fixed when the send starts: the id sent as "comment_id" and the floors of the new
// comment, from the oldest quoted comment to the one answered.
struct ReplyTarget {
    std::int64_t commentId = 0;
    std::vector<std::shared_ptr<CommentReplyInfo>> floors;
};

// The floor a comment becomes when it is quoted.
std::shared_ptr<CommentReplyInfo> floorOf(const CommentInfo& comment);

// Answering `comment` itself (floor -1): its floors then itself. Answering its floor i: its
// floors 0 to i. A floor index past the floors answers nothing.
std::optional<ReplyTarget> replyTarget(const CommentInfo& comment, long floor);

enum class SendCheck { Ok, Empty, TooLong };
// Empty text, or a display length (Chinese one, Latin a half) above 200.
SendCheck checkSend(const std::string& text);

// Whether typing `replacement` over `range` keeps the text within 200 units. A deletion always
// passes; so does any change while an input method is composing (its text is not yet
// committed, and cutting it would break the composition).
bool editAllowed(long currentLength, TextRange range, const std::string& replacement, bool composing);

// The toolbar over a row's text (floor false) or a floor's text (floor true): its y in the
// table, given the anchor label's y in the table, its height and its top in the window.
double toolBarY(double anchorY, double anchorHeight, double anchorWindowY, bool floor);
// Its width: the smaller of (screen width - 78) and 300, whole points.
long toolBarWidth(double screenWidth);
// The width of each of the first buttons: a third, or a quarter when "删除" is offered.
long toolBarButtonWidth(long width, bool own);

// Removes the comment with `id` and turns the first matching floor of every other comment
// into its deleted form.
void removeComment(std::vector<std::shared_ptr<CommentInfo>>& list, std::int64_t id);

} // namespace comment
