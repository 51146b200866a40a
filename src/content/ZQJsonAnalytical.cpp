/*
 * Turns the content endpoint's records into the screens' view models. analyticalContentBlock
 * builds one article and is reused by the topic, film and feed converters; each of those keeps
 * only items of kind "article" and stamps them with kArticleType. The helpers in the anonymous
 * namespace turn absent optional fields into an empty text or false. The last three functions read
 * loosely typed JSON replies, accepting a value as a number, a boolean or a numeric text, and
 * return false or 0 when nothing fits.
 */
#include "ZQJsonAnalytical.h"

#include "core/Tool.h"
#include "platform/foundation/Date.h"

namespace {
// Present and not "0".
bool likeFlagOf(const std::optional<Number>& n) { return n && n->stringValue() != "0"; }

// Gives "" for an absent field, so view models never hold an optional text.
std::string analyticalText(const std::optional<std::string>& s) { return s.value_or(""); }

const char* kArticleType = "文章";

// Only the exact text "article" passes. A missing kind, or any other kind, is rejected.
bool isArticle(const std::optional<std::string>& kind) { return kind && *kind == "article"; }

} // namespace

std::shared_ptr<ArticleInfo> ZQJsonAnalytical::analyticalContentBlock(const ContentArticleModel& model)
{
    auto info = std::make_shared<ArticleInfo>();
    info->articleId = Number::valueOrZero(model.id);
    info->commentCount = Number::valueOrZero(model.comment_count);
    info->isLike = likeFlagOf(model.is_like);
    info->likeCount = Number::valueOrZero(model.like_count);
    info->url = Tool::urlIsNull(model.article_url);
    info->title = analyticalText(model.title);
    info->summary = analyticalText(model.abstract);
    info->publishTime = analyticalText(model.published_at);
    // When image_list is empty, imageList stays null. analyticalContentDetial, by contrast, always
    // creates an imageList.
    if (!model.image_list.empty()) {
        info->imageList = std::make_shared<ArticleImageList>();
        for (const auto& image : model.image_list) {
            auto picture = std::make_shared<ArticleImageInfo>();
            // A null image entry still adds a default picture, so imageList has as many entries as
            // image_list.
            if (image) {
                picture->paragraphId = Number::valueOrZero(image->paragraph_id);
                picture->imageUrl = Tool::urlIsNull(image->value);
                picture->contentType = analyticalText(image->content_type);
                picture->aside = analyticalText(image->aside);
            }
            info->imageList->push_back(picture);
        }
    }
    // With no publisher, the user fields keep their ArticleInfo defaults.
    if (const auto& by = model.published_by) {
        info->userId = Number::valueOrZero(by->id);
        info->userLogo = Tool::urlIsNull(by->portrait_url);
        info->nickName = analyticalText(by->nickname);
        info->roleName = analyticalText(by->user_type);
    }
    return info;
}

std::shared_ptr<ArticleInfo> ZQJsonAnalytical::analyticalAttentionFriendsJson(const ContentArticleModel& model)
{
    // Same result as analyticalContentBlock. The feed converter calls this name.
    return analyticalContentBlock(model);
}

// Uses the same "yyyy.M.d" form as publishDate, so the two can be compared as text.
std::string ZQJsonAnalytical::todayText() { return Date::format(Date::nowMillis(), "yyyy.M.d"); }

std::shared_ptr<RecommendInfo> ZQJsonAnalytical::analyticalRecommendInfo(const ContentBlockModel& model)
{
    auto info = std::make_shared<RecommendInfo>();
    info->recommendId = Number::valueOrZero(model.id);
    info->name = analyticalText(model.name);
    info->title = analyticalText(model.content);
    info->logoUrl = Tool::urlIsNull(model.logo_url);
    // Type 1 only when the label equals this exact text. A missing label, or any other label,
    // gives 0.
    info->recommendType = model.label && *model.label == "晨钟" ? 1 : 0;
    info->headerImageUrl = Tool::urlIsNull(model.bandage_url);
    info->lunar = analyticalText(model.lunar_date);
    info->headerUrl = Tool::urlIsNull(model.topic_url);
    info->likeCount = Number::valueOrZero(model.like_count);
    if (model.date) {
        // A missing or unparsable date leaves publishDate and isToday at their defaults.
        if (auto day = Date::parse(*model.date, "yyyy-M-d")) {
            info->publishDate = Date::format(*day, "yyyy.M.d");
            // isToday is a text comparison with the device's current date, so it follows the
            // device clock and time zone.
            info->isToday = info->publishDate == todayText();
        }
    }
    info->summary = analyticalText(model.bandage_desc1);
    info->summary2 = analyticalText(model.bandage_desc2);
    info->isLike = likeFlagOf(model.is_like);
    // Articles keep their order in content_list. Null items and non-article items are skipped, not
    // replaced.
    for (const auto& item : model.content_list) {
        if (!item || !isArticle(item->content_type) || !item->article)
            continue;
        auto article = analyticalContentBlock(*item->article);
        article->articleType = kArticleType;
        info->articleList.push_back(article);
    }
    return info;
}

std::vector<std::shared_ptr<ArticleInfo>>
ZQJsonAnalytical::analyticalFilmCinemaList(const std::vector<std::shared_ptr<ContentListModel>>& list)
{
    std::vector<std::shared_ptr<ArticleInfo>> out;
    for (const auto& item : list) {
        if (!item || !isArticle(item->content_type) || !item->article)
            continue;
        auto article = analyticalContentBlock(*item->article);
        article->articleType = kArticleType;
        out.push_back(article);
    }
    return out;
}

std::vector<std::shared_ptr<ArticleInfo>>
ZQJsonAnalytical::analyticalAttentionFriendsList(const std::vector<std::shared_ptr<FeedListModel>>& feed)
{
    std::vector<std::shared_ptr<ArticleInfo>> out;
    // Feed entries also carry the action. actionUserInfo and actionId are set only when the entry
    // has them; otherwise they keep their defaults.
    for (const auto& entry : feed) {
        if (!entry || !isArticle(entry->content_type) || !entry->article)
            continue;
        auto article = analyticalAttentionFriendsJson(*entry->article);
        article->articleType = kArticleType;
        article->userAction = analyticalText(entry->action);
        if (entry->action_by)
            article->actionUserInfo = analyticalUserInfo(*entry->action_by);
        if (entry->action_id)
            article->actionId = Number::valueOrZero(entry->action_id);
        article->actionTime = analyticalText(entry->action_at);
        out.push_back(article);
    }
    return out;
}

std::vector<std::shared_ptr<ArticleInfo>>
ZQJsonAnalytical::analyticalMovieFeedList(const std::vector<std::shared_ptr<FeedListModel>>& feed)
{
    std::vector<std::shared_ptr<ArticleInfo>> out;
    for (const auto& entry : feed) {
        if (!entry || !isArticle(entry->content_type) || !entry->article)
            continue;
        auto article = analyticalContentBlock(*entry->article);
        article->articleType = kArticleType;
        article->userAction = analyticalText(entry->action);
        // movieInfo is set only when the entry carries a movie.
        if (const auto& movie = entry->movie) {
            auto film = std::make_shared<MovieInfo>();
            film->movieId = Number::valueOrZero(movie->id);
            film->movieTitle = analyticalText(movie->title);
            film->logoUrl = Tool::urlIsNull(movie->logo_url);
            article->movieInfo = film;
        }
        out.push_back(article);
    }
    return out;
}

std::shared_ptr<BrowseUserModel> ZQJsonAnalytical::analyticalUserInfo(const publishUserModel& user)
{
    auto out = std::make_shared<BrowseUserModel>();
    // The id, nickname and user_type optionals are copied unchanged. Only the portrait URL goes
    // through Tool::urlIsNull.
    out->id = user.id;
    out->portrait_url = Tool::urlIsNull(user.portrait_url);
    out->nickname = user.nickname;
    out->user_type = user.user_type;
    return out;
}

std::vector<std::shared_ptr<CommentInfo>> ZQJsonAnalytical::analyticalCommentList(const NewCommentModel& model)
{
    std::vector<std::shared_ptr<CommentInfo>> out;
    for (const auto& c : model.comment_list) {
        if (!c)
            continue;
        auto info = std::make_shared<CommentInfo>();
        info->commentId = Number::valueOrZero(c->comment_id);
        info->commentContent = analyticalText(c->content);
        info->publishTime = analyticalText(c->published_at);
        // Copied straight from the record, unlike the article converters, which use likeFlagOf.
        info->isLike = c->is_like;
        info->likeCount = Number::valueOrZero(c->like_count);
        info->attitude = Number::valueOrZero(c->emotion);
        if (const auto& by = c->published_by) {
            info->userLogoUrl = Tool::urlIsNull(by->portrait_url);
            info->nickName = analyticalText(by->nickname);
            info->roleName = analyticalText(by->user_type);
            info->userId = Number::valueOrZero(by->id);
        }
        // Each parent entry becomes one reply, in order. Null entries are skipped.
        for (const auto& p : c->parent) {
            if (!p)
                continue;
            auto reply = std::make_shared<CommentReplyInfo>();
            reply->commentId = Number::valueOrZero(p->comment_id);
            reply->commentContent = analyticalText(p->content);
            reply->publishTime = analyticalText(p->published_at);
            if (const auto& by = p->published_by) {
                reply->userLogoUrl = Tool::urlIsNull(by->portrait_url);
                reply->nickName = analyticalText(by->nickname);
                reply->roleName = analyticalText(by->user_type);
                reply->userId = Number::valueOrZero(by->id);
            }
            // State 0 only when the status equals this exact text. A missing status, or any other
            // status, gives 1.
            reply->commentState = p->status && *p->status == "该评论已被删除" ? 0 : 1;
            info->repliesList.push_back(reply);
        }
        out.push_back(info);
    }
    return out;
}

std::shared_ptr<ArticleInfo> ZQJsonAnalytical::analyticalContentDetial(const ContentDetialModel& model)
{
    auto info = std::make_shared<ArticleInfo>();
    info->articleId = Number::valueOrZero(model.id);
    info->url = Tool::urlIsNull(model.article_url);
    info->title = analyticalText(model.title);
    info->likeCount = Number::valueOrZero(model.like_count);
    info->commentCount = Number::valueOrZero(model.comment_count);
    info->isLike = likeFlagOf(model.is_like);
    // Always created, even when the content has no images, so callers of this converter never see
    // a null imageList.
    info->imageList = std::make_shared<ArticleImageList>();
    bool summarySet = false;
    for (const auto& paragraph : model.content) {
        if (!paragraph || !paragraph->content_type)
            continue;
        if (*paragraph->content_type == "image") {
            auto picture = std::make_shared<ArticleImageInfo>();
            // Here the paragraph id arrives as text and is parsed. A missing id gives 0.
            picture->paragraphId = paragraph->paragraph_id
                                       ? Number::valueOrZero(Number::fromString(*paragraph->paragraph_id))
                                       : 0;
            picture->imageUrl = Tool::urlIsNull(paragraph->value);
            picture->contentType = *paragraph->content_type;
            picture->aside = analyticalText(paragraph->aside);
            info->imageList->push_back(picture);
        } else if (*paragraph->content_type == "text" && !summarySet && paragraph->value) {
            info->summary = *paragraph->value;
            summarySet = true;
        }
    }
    return info;
}

bool ZQJsonAnalytical::likeReplyValue(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    // The number must equal exactly 1, so 2 or 0.5 count as not liked. null, arrays and objects
    // fall through to false.
    if (value.is_number())
        return value.get<double>() == 1;
    if (value.is_string())
        return value.get<std::string>() == "1";
    return false;
}

long ZQJsonAnalytical::replyStatus(const Json& reply)
{
    // Reads reply["h"]["s"], for example {"h":{"s":3}} gives 3. A non-object reply, a missing "h"
    // or a non-object "h" gives 0.
    if (!reply.is_object() || !reply.contains("h") || !reply["h"].is_object())
        return 0;
    const auto n = Number::fromJson(reply["h"].value("s", Json()));
    return n ? n->longValue() : 0;
}

std::int64_t ZQJsonAnalytical::integerIn(const Json& json, const char* key)
{
    if (!json.is_object())
        return 0;
    // Tries a JSON number first, then a numeric text, for example {"id":"42"} gives 42. A
    // non-object, a missing key or unparsable text gives 0.
    const auto n = Number::fromJson(json.value(key, Json()));
    if (n)
        return n->longLongValue();
    if (json.contains(key) && json[key].is_string())
        if (auto m = Number::fromString(json[key].get<std::string>()))
            return m->longLongValue();
    return 0;
}
