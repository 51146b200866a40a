// The daily topic's rules without a window: content converters, the article row's layout, the
// issue times with the footer's texts and the countdown, the calendar's pairing and merge, and
// where the picture share writes its lines.
#include "content/RecommendCell.h"
#include "content/RecommendRules.h"
#include "content/RecommendShare.h"
#include "content/ZQJsonAnalytical.h"
#include "core/Tool.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

// Maps the JSON through T::map and records a non-fatal failure with the dumped JSON when the
// result is null. It still returns that pointer, so a caller that must stop on failure checks it
// itself, as the odd-comment loop does with ASSERT_TRUE.
template <typename T>
std::shared_ptr<T> map(const Json& j)
{
    auto r = T::map(j);
    EXPECT_TRUE(r) << j.dump();
    return r;
}

// Frames built from divisions such as (width - 24) * 425 / 688 are not exact, so each of the four
// components is compared within 1e-9 rather than with operator==.
void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// The optional from Date::parse is dereferenced unchecked, so every text passed here must match
// the pattern exactly, milliseconds included.
std::int64_t localTime(const std::string& text) { return *Date::parse(text, "yyyy-MM-dd HH:mm:ss.SSS"); }

} // namespace

TEST(TopicConverters, TopicKeepsArticlesOnlyAndReadsItsFields)
{
    // The wall clock is pinned to the last second of the topic's own day so that isToday comes out
    // true. The second half of the test moves it forward by one second.
    RunLoop::main().setWallClockMillis(localTime("2016-03-07 23:59:59.000"));
    const Json topic = {
        { "id", 12 }, { "label", "晨钟" }, { "content", "标题" }, { "date", "2016-3-7" }, { "is_like", 1 },
        { "like_count", "9" },
        { "content_list",
          { { { "content_type", "activity" } },
            { { "content_type", "article" },
              { "article", { { "id", 1 }, { "image_list", Json::array() }, { "published_by", { { "id", 5 } } } } } },
            { { "content_type", "article" },
              { "article",
                { { "id", 2 }, { "image_list", { { { "paragraph_id", 3 }, { "aside", "注" } } } } } } },
            { { "content_type", "video" }, { "article", { { "id", 3 } } } } } } };
    // Of the four content_list entries, only the two whose content_type is "article" survive; the
    // activity entry and the video entry, even though the latter carries an article, are dropped.
    auto info = ZQJsonAnalytical::analyticalRecommendInfo(*map<ContentBlockModel>(topic));
    EXPECT_EQ(info->recommendId, 12);
    // recommendType 1 is what the label 晨钟 yields; readThroughText further down renders type 1
    // back as 晨钟.
    EXPECT_EQ(info->recommendType, 1);
    EXPECT_EQ(info->title, "标题");
    // like_count arrives as the text "9" and is read as a number.
    EXPECT_EQ(info->likeCount, 9);
    EXPECT_TRUE(info->isLike);
    // The dashed publish date is rewritten with dots and its unpadded month and day are kept as
    // they are.
    EXPECT_EQ(info->publishDate, "2016.3.7");
    EXPECT_TRUE(info->isToday);
    // A missing logo_url becomes an empty string, not an absent value.
    EXPECT_EQ(info->logoUrl, "");
    ASSERT_EQ(info->articleList.size(), 2u);
    EXPECT_EQ(info->articleList[0]->articleType, "文章");
    EXPECT_FALSE(info->articleList[0]->imageList) << "an empty picture list stays absent";
    EXPECT_EQ(info->articleList[0]->userId, 5);
    EXPECT_EQ(info->articleList[1]->userId, 0) << "no author: empty author fields";
    ASSERT_TRUE(info->articleList[1]->imageList);
    EXPECT_EQ(info->articleList[1]->imageList->front()->aside, "注");
    // An image entry that has only paragraph_id and aside keeps its aside and gets an empty
    // imageUrl.
    EXPECT_EQ(info->articleList[1]->imageList->front()->imageUrl, "");

    // One second later it is another day; a date of another form is no date.
    RunLoop::main().setWallClockMillis(localTime("2016-03-08 00:00:00.000"));
    EXPECT_FALSE(ZQJsonAnalytical::analyticalRecommendInfo(*map<ContentBlockModel>(topic))->isToday);
    auto undated = ZQJsonAnalytical::analyticalRecommendInfo(*map<ContentBlockModel>({ { "date", "7 March" } }));
    EXPECT_EQ(undated->publishDate, "");
    EXPECT_FALSE(undated->isToday);
}

// is_like reaches the converters as a number, a string, a boolean or not at all. Both the article
// summary and likeReplyValue must turn each of these into the same truth value.
TEST(TopicConverters, LikeForms)
{
    struct Case {
        Json isLike;
        bool summary; // the converters' flag: present and not "0"
        bool reply;   // a like reply's "is_like"
    };
    const Case cases[] = {
        { 1, true, true }, { 0, false, false }, { "1", true, true }, { "0", false, false },
        { true, true, true }, { false, false, false }, { nullptr, false, false },
    };
    for (const auto& c : cases) {
        Json article = { { "id", 1 } };
        // The nullptr case leaves the key out of the article entirely. The summary converter
        // therefore sees a missing key, while likeReplyValue is handed a JSON null directly.
        if (!c.isLike.is_null())
            article["is_like"] = c.isLike;
        EXPECT_EQ(ZQJsonAnalytical::analyticalContentBlock(*map<ContentArticleModel>(article))->isLike, c.summary)
            << c.isLike.dump();
        EXPECT_EQ(ZQJsonAnalytical::likeReplyValue(c.isLike), c.reply) << c.isLike.dump();
    }
}

TEST(TopicConverters, FeedsFilmListsCommentsAndArticleRecords)
{
    const Json feed = { { { "content_type", "activity" }, { "article", { { "id", 1 } } } },
                        { { "content_type", "article" }, { "article", { { "id", 2 } } }, { "action", "赞了" } },
                        { { "content_type", "article" },
                          { "article", { { "id", 3 } } },
                          { "action_by", { { "id", 8 }, { "nickname", "小王" } } },
                          { "action_id", 44 },
                          { "movie", { { "id", 12 }, { "title", "星际" }, { "logo_url", "" } } } } };
    // The three entries are parsed once and fed to both feed converters. Each converter drops the
    // activity entry, so three entries become two rows.
    const auto entries = *FeedListModel::mapArray(feed);
    // The friends list keeps action, action_by and action_id, and leaves movieInfo absent even
    // when the entry carries a movie.
    auto friends = ZQJsonAnalytical::analyticalAttentionFriendsList(entries);
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0]->userAction, "赞了");
    EXPECT_FALSE(friends[0]->actionUserInfo);
    EXPECT_EQ(friends[0]->actionId, 0);
    ASSERT_TRUE(friends[1]->actionUserInfo);
    EXPECT_EQ(friends[1]->actionUserInfo->nickname, "小王");
    EXPECT_EQ(friends[1]->actionId, 44);
    EXPECT_FALSE(friends[1]->movieInfo);

    // The film list is the mirror image of the friends list: it keeps the movie and leaves
    // actionUserInfo absent.
    auto films = ZQJsonAnalytical::analyticalMovieFeedList(entries);
    ASSERT_EQ(films.size(), 2u);
    EXPECT_FALSE(films[0]->movieInfo);
    ASSERT_TRUE(films[1]->movieInfo);
    EXPECT_EQ(films[1]->movieInfo->movieId, 12);
    EXPECT_EQ(films[1]->movieInfo->movieTitle, "星际");
    EXPECT_EQ(films[1]->movieInfo->logoUrl, "");
    EXPECT_FALSE(films[1]->actionUserInfo);

    // The content-list converter also keeps only the article entries, here one of two.
    auto list = ZQJsonAnalytical::analyticalFilmCinemaList(*ContentListModel::mapArray(
        Json { { { "content_type", "activity" } }, { { "content_type", "article" }, { "article", { { "id", 9 } } } } }));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->articleType, "文章");

    // The first comment quotes two parents: one whose status holds text and one whose status is
    // empty. The second comment has no parent key at all.
    const Json comments = { { "comment_list",
                              { { { "comment_id", 1 },
                                  { "published_by", { { "id", 3 } } },
                                  { "is_like", true },
                                  { "parent",
                                    { { { "comment_id", 7 }, { "status", "该评论已被删除" }, { "is_like", false } },
                                      { { "comment_id", 8 }, { "status", "" }, { "is_like", false } } } } },
                                { { "comment_id", 2 }, { "published_by", { { "id", 4 } } }, { "is_like", false } } } } };
    auto parsed = ZQJsonAnalytical::analyticalCommentList(*map<NewCommentModel>(comments));
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_TRUE(parsed[0]->isLike);
    ASSERT_EQ(parsed[0]->repliesList.size(), 2u);
    // The parent carrying the status text gets commentState 0, and the one with an empty status
    // gets 1.
    EXPECT_EQ(parsed[0]->repliesList[0]->commentState, 0);
    EXPECT_EQ(parsed[0]->repliesList[1]->commentState, 1);
    // With no parent key, the reply list is empty rather than absent.
    EXPECT_TRUE(parsed[1]->repliesList.empty());

    // One comment missing a key the converters do not need must not cost the page its
    // neighbours: each odd comment sits between two ordinary ones and is kept with its
    // missing values empty.
    struct OddComment {
        const char* name;
        Json comment;
        bool isLike;
        std::int64_t userId;
        // floors is the expected size of repliesList. firstFloorState and firstFloorUser are
        // checked only when it is non-zero.
        size_t floors;
        int firstFloorState;
        std::int64_t firstFloorUser;
    };
    const Json author = { { "id", 6 }, { "nickname", "豆豆" } };
    // In the first case, a quoted floor with content and an author but no status reads as state 1
    // with user 6. In the second, a quoted floor with only an id and a status reads as state 0
    // with user 0.
    const OddComment odd[] = {
        { "a quoted floor without is_like",
          { { "comment_id", 11 }, { "published_by", author }, { "is_like", true },
            { "parent", { { { "comment_id", 7 }, { "content", "前面" }, { "published_by", author } } } } },
          true, 6, 1, 1, 6 },
        { "a deleted quoted comment with an id and a status only",
          { { "comment_id", 11 }, { "published_by", author }, { "is_like", false },
            { "parent", { { { "comment_id", 7 }, { "status", "该评论已被删除" } } } } },
          false, 6, 1, 0, 0 },
        { "a comment without is_like", { { "comment_id", 11 }, { "published_by", author } }, false, 6, 0, 0, 0 },
        { "a comment without published_by", { { "comment_id", 11 }, { "is_like", true } }, true, 0, 0, 0, 0 },
        { "a comment with a null author and null is_like",
          { { "comment_id", 11 }, { "published_by", nullptr }, { "is_like", nullptr } }, false, 0, 0, 0, 0 },
    };
    for (const auto& c : odd) {
        SCOPED_TRACE(c.name);
        const Json ordinary = { { "comment_id", 1 }, { "published_by", author }, { "is_like", false } };
        // The odd comment sits at index 1, between two ordinary comments, so the checks below also
        // show that its neighbours survive.
        const auto model = map<NewCommentModel>({ { "comment_list", { ordinary, c.comment, ordinary } } });
        ASSERT_TRUE(model);
        const auto shown = ZQJsonAnalytical::analyticalCommentList(*model);
        // All three comments must come through; none is dropped because of the odd one.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[1]->commentId, 11);
        EXPECT_EQ(shown[1]->isLike, c.isLike);
        EXPECT_EQ(shown[1]->userId, c.userId);
        // The nickname is expected exactly when an author id was read, and is empty otherwise.
        EXPECT_EQ(shown[1]->nickName, c.userId ? "豆豆" : "");
        ASSERT_EQ(shown[1]->repliesList.size(), c.floors);
        if (c.floors) {
            EXPECT_EQ(shown[1]->repliesList[0]->commentId, 7);
            EXPECT_EQ(shown[1]->repliesList[0]->commentState, c.firstFloorState);
            EXPECT_EQ(shown[1]->repliesList[0]->userId, c.firstFloorUser);
        }
    }

    // The first text block has no value. The summary comes out as "第一段" exactly, so the valueless
    // block does not yield an empty summary and the second paragraph is not appended.
    auto record = ZQJsonAnalytical::analyticalContentDetial(*map<ContentDetialModel>(
        { { "id", 5 },
          { "content",
            { { { "content_type", "text" } },
              { { "content_type", "text" }, { "value", "第一段" } },
              { { "content_type", "text" }, { "value", "第二段" } } } } }));
    ASSERT_TRUE(record->imageList) << "an article record always has a list";
    EXPECT_TRUE(record->imageList->empty());
    EXPECT_EQ(record->summary, "第一段");
}

TEST(TopicArticleCell, Layout)
{
    struct Case {
        double width;
        bool pictures;
        std::string title;
        std::string time;
        bool deleteShown;
        double typeWidth;
    };
    // typeWidth is 160 everywhere except on the 320-point screen with the delete button shown,
    // where it drops to 150. At 375 points the shown delete button leaves it at 160.
    const Case cases[] = {
        { 320, false, "", "", false, 160 },      { 320, false, "", "", true, 150 },
        { 375, false, "", "", true, 160 },       { 375, true, "标题", "3分钟前", false, 160 },
        { 320, true, "一个很长的标题", "", false, 160 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Only the screen width varies; the height stays at 568 in every case.
        Device::current().setScreenSize(c.width, 568);
        auto cell = RecommendCell::create("RecommendCell10");
        cell->buttonNick->setTitle("影迷");
        cell->labelPublishTime->setText(c.time);
        cell->labelType->setText("发布了文章");
        cell->buttonDelete->setHidden(!c.deleteShown);
        // The 688 × 425 source size sets the picture's aspect ratio. At width 375 the container is
        // 351 wide and 351 * 425 / 688 ≈ 216.83 tall.
        cell->articleImageWidht = 688;
        cell->articleImageHeight = 425;
        if (c.pictures) {
            cell->articleImageList = std::make_shared<ArticleImageList>(
                ArticleImageList { std::make_shared<ArticleImageInfo>(ArticleImageInfo { 1, "http://x/a.jpg", "image", "注" }) });
            cell->displayImageType = 1;
        }
        cell->labelTitle->setText(c.title);
        cell->labelSummary->setText("一行摘要");
        cell->labelLike->setText("0");
        cell->labelComment->setText("12");
        cell->updateFrame();

        EXPECT_EQ(cell->buttonNick->frame().origin, (Point { 63, 20 }));
        const Rect time = cell->labelPublishTime->frame();
        const Rect type = cell->labelType->frame();
        EXPECT_EQ(type.y(), cell->buttonNick->frame().maxY());
        // With a time shown, the type label starts 15 points after the time's right edge. With no
        // time, it starts at 63, level with the nick button.
        EXPECT_EQ(type.x(), c.time.empty() ? 63 : time.maxX() + 15) << "no time: no gap";
        EXPECT_EQ(type.width(), c.typeWidth);
        if (c.deleteShown) {
            // The delete button is 80 × 30, flush with the right edge, and starts 15 points above
            // the time label's top.
            expectRect(cell->buttonDelete->frame(), Rect { c.width - 80, time.y() - 15, 80, 30 });
        }

        // y tracks where the next block must start: 73 from the top (53 + 20) when there is no
        // picture.
        double y = 53 + 20;
        EXPECT_EQ(cell->viewOfImageContainer->isHidden(), !c.pictures);
        if (c.pictures) {
            // For example, at width 320 the picture is 296 wide and 296 * 425 / 688 ≈ 182.85 tall,
            // with its top at 73 and a 20-point gap below it.
            const double h = (c.width - 24) * 425 / 688;
            expectRect(cell->viewOfImageContainer->frame(), Rect { 12, 73, c.width - 24, h });
            ASSERT_TRUE(cell->zoomImageView);
            EXPECT_EQ(cell->zoomImageView->frame().size, (Size { c.width - 24, h }));
            y = 73 + h + 20;
        }
        EXPECT_EQ(cell->labelTitle->isHidden(), c.title.empty());
        if (!c.title.empty()) {
            EXPECT_EQ(cell->labelTitle->frame().y(), y);
            // A shown title pushes the summary 10 points below its bottom. A hidden title takes no
            // space.
            y = cell->labelTitle->frame().maxY() + 10;
        }
        // The width bound of 1e6 keeps the text from wrapping, so this is the height of exactly
        // one line in the summary's font.
        const double line = Tool::boundingRectWithSize("一行摘要", Font::systemFont(16), Size { 1e6, 20 }).height;
        expectRect(cell->labelSummary->frame(), Rect { 15, y, c.width - 30, line });
        // The share button is 53 × 53 at x 5, 10 points below the summary. The comment button sits
        // at width - 58, and the cell's height ends 20 points below the share button.
        expectRect(cell->buttonShare->frame(), Rect { 5, y + line + 10, 53, 53 });
        EXPECT_EQ(cell->buttonComment->frame().x(), c.width - 58);
        EXPECT_EQ(cell->labelLike->text(), "") << "a count of 0 shows nothing";
        EXPECT_EQ(cell->labelComment->text(), "12");
        EXPECT_EQ(cell->contentView()->frame().height(), cell->buttonShare->frame().maxY() + 20);
    }
}

// Forty repeats of the five-character text cannot fit in three lines at width 320 - 30, so the
// summary's height must stop at exactly three single-line heights.
TEST(TopicArticleCell, LongSummaryIsCutToThreeLinesAndHeartbeatNeedsABeat)
{
    Device::current().setScreenSize(320, 568);
    auto cell = RecommendCell::create("RecommendCell11");
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "很长的摘要";
    cell->labelSummary->setText(longText);
    cell->updateFrame();
    const double line = Tool::boundingRectWithSize(longText, Font::systemFont(16), Size { 1e6, 20 }).height;
    EXPECT_EQ(cell->labelSummary->frame().height(), 3 * line);

    // Called with the three trailing numbers, heartbeatView adds no animation. Called with only
    // the first, it adds exactly one animation, keyed "heartbeatView".
    RecommendCell::heartbeatView(cell->buttonLike, 0.4, 0.8, 0.1);
    EXPECT_FALSE(cell->buttonLike->hasAnimations());
    RecommendCell::heartbeatView(cell->buttonLike, 0.4);
    EXPECT_EQ(cell->buttonLike->animationKeys(), (std::vector<std::string> { "heartbeatView" }));
}

TEST(TopicFooter, IssueTimesFooterTextsAndCountdown)
{
    using topic::IssueTime;
    struct Case {
        const char* now;
        // std::nullopt falls back to the default time. The last case shows that a malformed "1030"
        // and an empty text fall back too: from 08:00 the countdown runs to the default 09:00,
        // which gives 01:00:00.
        std::optional<std::string> morning, evening;
        const char* countdown;
        const char* seeYou;
    };
    // The defaults behave as 09:00 and 18:00. From 12:00:00.400 the remaining 5:59:59.6 is shown
    // as 05:59:59, so a partial second is dropped. From 18:00 the next issue is the following
    // morning, 15 hours away. At 09:00:30 the countdown already runs to 18:00, while the see-you
    // text still names 09:00.
    const Case cases[] = {
        { "2026-12-13 08:59:30.000", std::nullopt, std::nullopt, "00:00:30", "亲爱的，我们早上09:00再见" },
        { "2026-12-13 12:00:00.000", std::nullopt, std::nullopt, "06:00:00", "亲爱的，我们晚上18:00再见" },
        { "2026-12-13 12:00:00.400", std::nullopt, std::nullopt, "05:59:59", "亲爱的，我们晚上18:00再见" },
        { "2026-12-13 18:00:00.000", std::nullopt, std::nullopt, "15:00:00", "亲爱的，我们早上09:00再见" },
        // Inside the morning issue's minute: the evening issue is next, to the second.
        { "2026-12-13 09:00:30.000", std::nullopt, std::nullopt, "08:59:30", "亲爱的，我们早上09:00再见" },
        { "2026-12-13 07:00:00.000", "10:30", "19:05", "03:30:00", "亲爱的，我们早上10:30再见" },
        { "2026-12-13 12:00:00.000", "10:30", "19:05", "07:05:00", "亲爱的，我们晚上19:05再见" },
        { "2026-12-13 08:00:00.000", "1030", "", "01:00:00", "亲爱的，我们早上09:00再见" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        const IssueTime m = topic::parseIssueTime(c.morning, topic::kDefaultMorning);
        const IssueTime n = topic::parseIssueTime(c.evening, topic::kDefaultEvening);
        EXPECT_EQ(topic::countdownText(localTime(c.now), m, n), c.countdown);
        EXPECT_EQ(topic::seeYouText(localTime(c.now), m, n), c.seeYou);
    }
    // A today topic of type 1 names the day with "今天的" and the 晨钟 label. A default RecommendInfo
    // is not today, so it names its publishDate, and its default type gives 暮鼓.
    RecommendInfo today;
    today.isToday = true;
    today.recommendType = 1;
    EXPECT_EQ(topic::readThroughText(today), "今天的晨钟已经看完");
    RecommendInfo older;
    older.publishDate = "2016.3.7";
    EXPECT_EQ(topic::readThroughText(older), "2016.3.7的暮鼓已经看完");
}

TEST(TopicCalendar, PairingIntoDays)
{
    // is_view is sent as the text "0" or "1", not as a number or a boolean.
    auto entry = [](int id, const char* date, const char* label, const char* isView = "0") {
        return Json { { "id", id }, { "date", date }, { "label", label }, { "name", "期" + std::to_string(id) },
                      { "is_view", isView } };
    };
    struct Case {
        const char* name;
        Json page;
        std::vector<std::pair<int, int>> rows; // morning id, evening id (0: empty)
    };
    // The rows keep the page's order and pair 晨钟 as morning and 暮鼓 as evening for each date. A
    // later entry with the same date and label replaces the earlier one, labels other than these
    // two are dropped, and an empty page gives no rows.
    const Case cases[] = {
        { "two days", { entry(4, "2016-03-08", "暮鼓"), entry(3, "2016-03-08", "晨钟"), entry(2, "2016-03-07", "暮鼓"),
                        entry(1, "2016-03-07", "晨钟") }, { { 3, 4 }, { 1, 2 } } },
        { "evening only", { entry(4, "2016-03-08", "暮鼓") }, { { 0, 4 } } },
        { "a repeated label replaces", { entry(3, "2016-03-08", "晨钟"), entry(5, "2016-03-08", "晨钟") }, { { 5, 0 } } },
        { "unknown labels are left out", { entry(9, "2016-03-09", "午茶"), entry(3, "2016-03-08", "晨钟") }, { { 3, 0 } } },
        { "empty page", Json::array(), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = topic::pairPastIssues(*MorningEveningDrumModel::mapArray(c.page));
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // An empty slot is compared as id 0.
            EXPECT_EQ(rows[i]->moringRecommend ? rows[i]->moringRecommend->recommendId : 0, c.rows[i].first);
            EXPECT_EQ(rows[i]->nightRecommend ? rows[i]->nightRecommend->recommendId : 0, c.rows[i].second);
        }
    }
    // A day split over two pages gives a row on each.
    auto first = topic::pairPastIssues(*MorningEveningDrumModel::mapArray(Json { entry(4, "2016-03-08", "暮鼓") }));
    auto second = topic::pairPastIssues(*MorningEveningDrumModel::mapArray(Json { entry(3, "2016-03-08", "晨钟", "1") }));
    ASSERT_EQ(first.size() + second.size(), 2u);
    // The text "1" in is_view reads as true, and publishDate keeps the dashed form of the list.
    EXPECT_TRUE(second[0]->moringRecommend->isView);
    EXPECT_EQ(second[0]->moringRecommend->publishDate, "2016-03-08");
}

TEST(TopicCalendar, MergingTheTopicOnScreen)
{
    // Each case starts from one row that has a morning issue (id 3) on the row's date and an empty
    // evening slot.
    auto rowsOf = [](const char* date) {
        auto morning = std::make_shared<RecommendInfo>();
        morning->recommendId = 3;
        morning->recommendType = 1;
        morning->publishDate = date;
        return std::vector<std::shared_ptr<RecommendPastInfo>> { std::make_shared<RecommendPastInfo>(
            RecommendPastInfo { morning, nullptr }) };
    };
    // name and title differ so that the test can tell which of the two the merged topic ends up
    // showing.
    auto topicOf = [](int type, const char* date) {
        auto t = std::make_shared<RecommendInfo>();
        t->recommendId = 4;
        t->recommendType = type;
        t->publishDate = date;
        t->name = "今日暮鼓";
        t->title = "夜晚适合看一部老电影";
        return t;
    };
    struct Case {
        const char* name;
        int type;
        const char* topicDate;
        const char* rowDate;
        bool before, after;
    };
    const Case cases[] = {
        { "evening of the first day", 0, "2016.3.7", "2016-03-07", false, true },
        { "one-digit month and day, two-digit already", 0, "2016.12.17", "2016-12-17", false, true },
        { "evening of another day", 0, "2016.3.8", "2016-03-07", true, false },
        { "a morning topic keeps the flag", 1, "2016.3.7", "2016-03-07", true, true },
        { "a date already in the list's form", 0, "2016-03-07", "2016-03-07", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = rowsOf(c.rowDate);
        auto current = topicOf(c.type, c.topicDate);
        // For an evening topic (type 0), the result says whether the topic went into the row: true
        // when the calendar dates match, false otherwise, even when true came in. A morning topic
        // hands the incoming true back unchanged and fills no slot.
        EXPECT_EQ(topic::mergeCurrentTopic(rows, current, c.before), c.after);
        // In every case the topic is marked viewed and its publishDate is turned into the
        // calendar's dashed form.
        EXPECT_TRUE(current->isView);
        EXPECT_EQ(current->publishDate.find('.'), std::string::npos);
        if (c.type == 0 && c.after) {
            EXPECT_EQ(rows[0]->nightRecommend, current);
            // A merged evening topic's title is overwritten with its name.
            EXPECT_EQ(current->title, "今日暮鼓");
        } else {
            EXPECT_FALSE(rows[0]->nightRecommend);
        }
    }
    // calendarDate swaps the dots for dashes and pads a one-digit month and day to two digits.
    EXPECT_EQ(topic::calendarDate("2016.3.7"), "2016-03-07");
}

TEST(TopicShare, PictureTextRectanglesAndArticleValues)
{
    // The header picture of a 320-point screen (640 × 960) and of a 375-point one (750 × 1334).
    struct Case {
        Size picture, label, label2;
        bool small;
        Rect first, second;
    };
    // In the small case, the canvas is 640 × 440 (220.16 × 2 = 440.32, floored). The first rect
    // starts 40 points above the picture's bottom (220.16 - 40 = 180.16) and is 570 × 36, twice
    // the label. The second starts at 180.16 + 36 + 14. In the large case, the first rect starts
    // at 258 and the second at 258 + 72 + 14 = 344.
    const Case cases[] = {
        { { 320, 220.16 }, { 285, 18 }, { 285, 20 }, true, { 40, 180.16, 570, 36 }, { 40, 230.16, 570, 40 } },
        { { 375, 258 }, { 340, 36 }, { 340, 20 }, false, { 40, 258, 680, 72 }, { 40, 344, 680, 40 } },
    };
    for (const auto& c : cases) {
        const auto r = topic::shareTextRects(c.picture, c.label, c.label2, c.small);
        EXPECT_EQ(r.canvas, (Size { std::floor(c.picture.width * 2), std::floor(c.picture.height * 2) }));
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.second, c.second);
    }
    ArticleInfo article;
    article.articleId = 7;
    article.url = "http://h/a/7.html?x=1";
    article.title = "标题";
    // An article with no image list and no cover has an empty share image.
    EXPECT_EQ(articleShareValues(article).shareImgUrl, "") << "no picture and no cover";
    article.imageList = std::make_shared<ArticleImageList>(
        ArticleImageList { std::make_shared<ArticleImageInfo>(ArticleImageInfo { 1, "http://h/p.jpg", "image", "" }) });
    const auto v = articleShareValues(article);
    EXPECT_EQ(v.shareImgUrl, "http://h/p.jpg");
    EXPECT_EQ(v.shareObjectId, 7);
    // The URL already has a query, so the extra parameters are appended after an "&". With no user
    // in this test, user_id comes out as 0.
    EXPECT_EQ(v.shareUrl, "http://h/a/7.html?x=1&isclient=0&user_id=0&actionSource=topic&actionId=0");
}
