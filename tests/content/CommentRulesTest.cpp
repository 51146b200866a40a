// The comment page's rules without a window: the reply chain, the send and typing limits, the
// toolbar's place and width, the delete cascade, and the row heights of the comment cell.
#include "content/CommentRules.h"
#include "content/CommentViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace {

// Builds a floor whose nickname and text end in its id. State 1 is a live floor and 0 a deleted
// one, as the delete and cell tests below read it.
std::shared_ptr<CommentReplyInfo> makeFloor(std::int64_t id, int state = 1, const std::string& text = "楼层")
{
    auto f = std::make_shared<CommentReplyInfo>();
    f->commentId = id;
    f->commentState = state;
    f->nickName = "影迷" + std::to_string(id);
    f->commentContent = text + std::to_string(id);
    return f;
}

// Gives the comment 9 likes and attitude -1, so the reply chain test can show both carried over.
// Floors get ids id*10+i, so makeComment(7, 3) has floors 70, 71 and 72.
std::shared_ptr<CommentInfo> makeComment(std::int64_t id, int floors = 0)
{
    auto c = std::make_shared<CommentInfo>();
    c->commentId = id;
    c->likeCount = 9;
    c->attitude = -1;
    c->nickName = "夜猫看片";
    c->commentContent = "评论" + std::to_string(id);
    for (int i = 0; i < floors; ++i)
        c->repliesList.push_back(makeFloor(id * 10 + i));
    return c;
}

// Reduces floors to their ids, so a chain can be compared as one vector.
std::vector<std::int64_t> ids(const std::vector<std::shared_ptr<CommentReplyInfo>>& floors)
{
    std::vector<std::int64_t> out;
    for (const auto& f : floors)
        out.push_back(f->commentId);
    return out;
}

} // namespace

// An answered index of -1 means the comment itself: the sent id is the comment's, and the chain is
// all its floors followed by the comment. An index i answers floor i, sending its id with floors 0
// to i. An index past the last floor gives no target.
TEST(CommentRules, ReplyChain)
{
    struct Case {
        const char* what;
        int floors;
        long answered;
        std::optional<std::int64_t> sentId;
        std::vector<std::int64_t> chain;
    };
    const Case cases[] = {
        { "the comment itself, after its floors", 3, -1, 7, { 70, 71, 72, 7 } },
        { "floor 2 of five: floors 0 to 2", 5, 2, 72, { 70, 71, 72 } },
        { "a comment without floors: itself", 0, -1, 7, { 7 } },
        { "a floor past the end answers nothing", 2, 2, std::nullopt, {} },
        { "a floor of a comment without floors", 0, 0, std::nullopt, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = comment::replyTarget(*makeComment(7, c.floors), c.answered);
        ASSERT_EQ(t.has_value(), c.sentId.has_value());
        if (!t)
            continue;
        EXPECT_EQ(t->commentId, *c.sentId);
        EXPECT_EQ(ids(t->floors), c.chain);
    }
    // The answered comment becomes a floor carrying its like count as praise.
    const auto t = comment::replyTarget(*makeComment(7), -1);
    const auto& last = *t->floors.back();
    EXPECT_EQ(last.praiseCount, 9);
    EXPECT_EQ(last.attitude, -1);
    EXPECT_EQ(last.commentState, 1);
    EXPECT_EQ(last.commentContent, "评论7");
}

TEST(CommentRules, SendAndTypingLimits)
{
    using comment::SendCheck;
    struct Send {
        std::string text;
        SendCheck expected;
    };
    // The display length counts an ASCII letter as half and a Chinese character as one, rounding
    // up. So 400 letters count as 200, while 401 count as 200.5, which rounds to 201 and is too
    // long.
    const Send sends[] = {
        { "", SendCheck::Empty },
        { std::string(200, 'a'), SendCheck::Ok },         // display length 100
        { std::string(400, 'a'), SendCheck::Ok },         // exactly 200
        { std::string(401, 'a'), SendCheck::TooLong },    // 200.5 rounds up
        { [] { std::string s; for (int i = 0; i < 200; ++i) s += "好"; return s; }(), SendCheck::Ok },
        { [] { std::string s; for (int i = 0; i < 201; ++i) s += "好"; return s; }(), SendCheck::TooLong },
    };
    for (const auto& s : sends)
        EXPECT_EQ(comment::checkSend(s.text), s.expected) << s.text.size();

    struct Edit {
        const char* what;
        long length;
        TextRange range;
        std::string replacement;
        bool composing;
        bool allowed;
    };
    // length and range are in UTF-16 units. The cases fit length - range length + replacement
    // length <= 200: 200 - 10 + 10 = 200 is allowed and 190 + 11 = 201 is refused. Text being
    // composed is allowed regardless.
    const Edit edits[] = {
        { "the 200th unit", 199, { 199, 0 }, "a", false, true },
        { "the 201st unit", 200, { 200, 0 }, "a", false, false },
        { "a paste that would pass 200 is refused whole", 190, { 190, 0 }, std::string(11, 'b'), false, false },
        { "a paste replacing a selection fits", 200, { 0, 10 }, std::string(10, 'b'), false, true },
        { "a deletion at the cap", 200, { 199, 1 }, "", false, true },
        { "a composition under way is not cut", 200, { 200, 0 }, "zhong", true, true },
        { "a surrogate pair counts two units", 199, { 199, 0 }, "𠀀", false, false },
    };
    for (const auto& e : edits)
        EXPECT_EQ(comment::editAllowed(e.length, e.range, e.replacement, e.composing), e.allowed) << e.what;
}

TEST(CommentRules, ToolBarPlaceAndWidth)
{
    struct Place {
        const char* what;
        double anchorY, height, windowY;
        bool floor;
        double y;
    };
    // With anchor 300 and height 17, a row's bar goes 37 above the anchor (263) or 7 below the
    // text's bottom (324). A row flips below when it is under 30 from the window top, so 29.9
    // flips and 30 does not. A floor's bar goes 30 above (270) or 5 below (322).
    const Place places[] = {
        { "row text low on the screen: above", 300, 17, 200, false, 263 },
        { "row text near the top: below", 300, 17, 29.9, false, 324 },
        { "row text exactly 30 from the top: above", 300, 17, 30, false, 263 },
        { "floor text: above by 30", 300, 17, 200, true, 270 },
        { "floor text near the top: below by 5", 300, 17, 10, true, 322 },
    };
    for (const auto& p : places)
        EXPECT_EQ(comment::toolBarY(p.anchorY, p.height, p.windowY, p.floor), p.y) << p.what;

    struct Width {
        double screen;
        bool own;
        long width, button, last;
    };
    // Without delete, the bar holds three equal buttons: 242 / 3 rounded down is 80. With delete,
    // it holds four: 242 / 4 gives 60, and the last takes what is left, 242 - 3 * 60 = 62.
    const Width widths[] = {
        { 320, false, 242, 80, 80 },
        { 320, true, 242, 60, 62 },
        { 414, false, 300, 100, 100 },
        { 414, true, 300, 75, 75 },
    };
    for (const auto& w : widths) {
        const long width = comment::toolBarWidth(w.screen);
        const long b = comment::toolBarButtonWidth(width, w.own);
        EXPECT_EQ(width, w.width) << w.screen;
        EXPECT_EQ(b, w.button) << w.screen << w.own;
        EXPECT_EQ(w.own ? width - 3 * b : b, w.last) << w.screen << w.own;
    }
}

// Comment 1 appears twice among b's floors and once among c's. Only the first match in each
// comment is marked, and comment 1's own row is removed.
TEST(CommentRules, DeletingMarksTheFirstMatchingFloorOfEveryComment)
{
    auto a = makeComment(1);
    auto b = makeComment(2);
    b->repliesList = { makeFloor(1), makeFloor(5), makeFloor(1) };
    auto c = makeComment(3);
    c->repliesList = { makeFloor(9), makeFloor(1) };
    std::vector<std::shared_ptr<CommentInfo>> list = { a, b, c };
    comment::removeComment(list, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], b);
    EXPECT_EQ(b->repliesList[0]->commentState, 0);
    EXPECT_EQ(b->repliesList[1]->commentState, 1);
    EXPECT_EQ(b->repliesList[2]->commentState, 1); // only the first match
    EXPECT_EQ(c->repliesList[0]->commentState, 1);
    EXPECT_EQ(c->repliesList[1]->commentState, 0);
}

TEST(CommentCell, RowHeightsAndFloors)
{
    // The screen size is global device state, so the old size is saved here and restored at the
    // end.
    const Size before = Screen::main().bounds().size;
    Device::current().setScreenSize(375, 667);
    auto cell = CommentViewCell::create(CommentViewCell::kSizingIdentifier);
    auto plain = makeComment(1);
    cell->fill(*plain, false);
    const double time = cell->labelPublishTime->frame().maxY();
    // A comment without floors has no box. Its text sits 30 below the publish time, and the row
    // ends 33 below the text.
    EXPECT_EQ(cell->labelCommentContent->frame().y(), time + 30);
    EXPECT_FALSE(cell->repliesView);
    const double plainHeight = cell->contentView()->frame().height();
    EXPECT_EQ(plainHeight, cell->labelCommentContent->frame().maxY() + 33);

    auto five = makeComment(2, 5);
    cell->fill(*five, false);
    ASSERT_TRUE(cell->repliesView);
    ASSERT_EQ(cell->repliesList.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cell->repliesList[size_t(i)]->labelNumber->text(), std::to_string(i + 1) + " 楼");
    // Five floors, four dividing lines.
    EXPECT_EQ(cell->repliesView->subviews().size(), 9u);
    const Rect box = cell->repliesView->frame();
    // The floor box starts 25 below the publish time, and the text follows 29 below the box.
    EXPECT_EQ(box.y(), time + 25);
    EXPECT_EQ(cell->labelCommentContent->frame().y(), box.maxY() + 29);
    const double fiveHeight = cell->contentView()->frame().height();

    // A deleted floor: number and "该评论已被河蟹" only, 36 points high.
    auto withDeleted = makeComment(3);
    withDeleted->repliesList = { makeFloor(30, 0) };
    cell->fill(*withDeleted, false);
    ASSERT_EQ(cell->repliesList.size(), 1u);
    const auto& gone = cell->repliesList[0];
    EXPECT_TRUE(gone->isDeleted);
    EXPECT_EQ(gone->labelCommentContent->text(), CommentReplyView::kDeletedText);
    EXPECT_TRUE(gone->labelNickName->isHidden());
    EXPECT_EQ(gone->frame().height(), 36);
    // The box is the floor's 36 points plus 19 more.
    EXPECT_EQ(cell->repliesView->frame().height(), 36 + 19);
    EXPECT_GT(fiveHeight, cell->contentView()->frame().height());

    // Refilled for a comment without floors, the row drops the old box.
    auto old = cell->repliesView;
    cell->fill(*plain, false);
    EXPECT_FALSE(old->superview());
    EXPECT_TRUE(cell->repliesList.empty());
    EXPECT_EQ(cell->contentView()->frame().height(), plainHeight);

    // Like count: hidden at 0, shown from 1.
    cell->drawLike(false, 0);
    EXPECT_TRUE(cell->labelLikeCount->isHidden());
    cell->drawLike(true, 1);
    EXPECT_FALSE(cell->labelLikeCount->isHidden());
    EXPECT_EQ(cell->labelLikeCount->text(), "1");
    Device::current().setScreenSize(before.width, before.height);
}
