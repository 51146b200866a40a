/*
 * Shared row logic for the article lists: it fills and measures RecommendCells from ArticleInfo
 * records, records read articles in Config, and sends like and remove requests to the content
 * endpoint. A like is drawn on the cell before the request goes out, and the record takes the
 * server's values only when a 200 reply arrives. Like changes made elsewhere arrive as
 * notifications, and countChange and applyLikeChange fold them into a list's records. No state is
 * kept here; each list passes in its own cells, records and callbacks.
 */
#include "ArticleRows.h"

#include "CommentViewController.h"
#include "ZQJsonAnalytical.h"
#include "core/Config.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/ui/NavigationController.h"
#include "platform/foundation/Log.h"

namespace articlerows {

namespace {

std::int64_t integerIn(const Json& json, const char* key)
{
    // A missing key, a non-object or an unparseable value all give 0, so a number 7 and a text "7"
    // both read as 7.
    const Json* v = json.is_object() ? json::find(json, key) : nullptr;
    if (!v)
        return 0;
    if (auto n = Number::fromJson(*v))
        return n->longLongValue();
    if (v->is_string())
        if (auto n = Number::fromString(v->get<std::string>()))
            return n->longLongValue();
    return 0;
}

} // namespace

Color readSummaryColor() { return Color::rgb(141, 141, 141); }
Color unreadSummaryColor() { return Color::rgb(98, 99, 102); }

void fillCell(RecommendCell& cell, const ArticleInfo& article, const RowLines& lines, bool measuring)
{
    cell.articleId = article.articleId;
    const Image placeholder = Image::named("image_user_logo_default.png");
    // A measuring cell never starts an image download; its height is all that is used.
    if (measuring || article.userLogo.empty())
        cell.imageViewUserLogo->setImage(placeholder);
    else
        cell.imageViewUserLogo->setImageWithURL(article.userLogo, placeholder);
    cell.buttonNick->setTitle(article.nickName);
    cell.labelRole->setText(article.roleName);
    cell.labelPublishTime->setText(lines.time);
    cell.labelType->setText(lines.type);
    cell.buttonDelete->setHidden(lines.deleteHidden);
    // The fixed picture size is set before updateFrame lays the cell out, so rows with images are
    // measured at the same size.
    cell.articleImageHeight = 425;
    cell.articleImageWidht = 688;
    // Display type 1 is used when the record has images, 0 when there is only a cover, and 2 when
    // there is neither.
    if (article.hasImages()) {
        if (!measuring)
            cell.articleImageList = article.imageList;
        cell.displayImageType = 1;
    } else if (!article.coverUrl.empty()) {
        if (!measuring)
            cell.articleImageList = article.imageList;
        cell.displayImageType = 0;
    } else {
        cell.displayImageType = 2;
    }
    cell.labelTitle->setText(article.title);
    cell.labelSummary->setText(article.summary);
    cell.labelSummary->setTextColor(article.isView ? readSummaryColor() : unreadSummaryColor());
    cell.buttonLike->setImage(Image::named(article.isLike ? "button_heart_red.png" : "button_heart_gray.png"));
    cell.labelLike->setText(std::to_string(article.likeCount));
    cell.labelComment->setText(std::to_string(article.commentCount));
    cell.updateFrame();
}

double rowHeight(const ArticleInfo& article, const RowLines& lines)
{
    // A fresh cell is built for every call, so nothing from a reused row leaks into the measured
    // height.
    auto cell = RecommendCell::create(RecommendCell::kSizingIdentifier);
    fillCell(*cell, article, lines, true);
    return cell->contentView()->frame().height() + 1;
}

void markRead(ArticleInfo& article, const std::shared_ptr<RecommendCell>& cell)
{
    // Seen ids are kept as one string of comma-terminated ids, for example "7," plus article 9
    // becomes "7,9,"; the token is appended only when it is not already found.
    const std::string token = std::to_string(article.articleId) + ",";
    const auto seen = Config::getSeenArticleIds();
    if (!seen || seen->empty())
        Config::setSeenArticleIds(token);
    else if (seen->find(token) == std::string::npos)
        Config::setSeenArticleIds(*seen + token);
    article.isView = true;
    if (cell)
        cell->labelSummary->setTextColor(readSummaryColor());
}

void drawLike(RecommendCell& cell, bool liked, std::int64_t count)
{
    cell.buttonLike->setImage(Image::named(liked ? "button_heart_red.png" : "button_heart_gray.png"));
    // The count label is looked up by tag rather than through labelLike, and a count of 0 clears
    // its text.
    if (auto label = std::dynamic_pointer_cast<Label>(cell.contentView()->viewWithTag(RecommendCell::kLikeCountTag)))
        label->setText(count == 0 ? std::string() : std::to_string(count));
}

void sendLike(const std::shared_ptr<ArticleInfo>& article, bool like,
              std::function<void(long status, const std::string& message)> done)
{
    // The content_type is "activity" only for the 活动 article type; every other type is sent as
    // "article".
    const Json body = { { "id", std::to_string(article->articleId) },
                        { "content_type", article->articleType == "活动" ? "activity" : "article" },
                        { "is_like", like ? 1 : 0 } };
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/content/like"), body,
        [article, done](const std::shared_ptr<HttpTask>&, const Json& reply) {
            const auto head = zqclient::contentHead(reply);
            const Json* b = json::find(reply, "b");
            // The record changes only on status 200 with an object body, so a refused like leaves
            // isLike and likeCount as they were.
            if (head.status == 200 && b && b->is_object()) {
                article->isLike = ZQJsonAnalytical::likeReplyValue(b->value("is_like", Json()));
                article->likeCount = integerIn(*b, "like_count");
            }
            if (done)
                done(long(head.status), head.message);
        },
        [done](const std::shared_ptr<HttpTask>&, const Error&) {
            if (done)
                done(0, std::string());
        });
}

void likeTapped(const std::shared_ptr<RecommendCell>& cell, const std::shared_ptr<ArticleInfo>& article,
                std::function<void(long status)> done)
{
    // The drawing is a guess made before any reply: with 5 likes and not liked, the heart turns
    // red with 6, while the record keeps 5 until sendLike's reply.
    const bool like = !article->isLike;
    drawLike(*cell, like, article->likeCount + (like ? 1 : -1));
    if (like)
        RecommendCell::heartbeatView(cell->buttonLike, 0.4);
    sendLike(article, like, [done](long status, const std::string& message) {
        if (status != 200 && status != 403 && status != 0)
            Log::line(message);
        if (done)
            done(status);
    });
}

void removeArticle(std::int64_t articleId, std::function<void(long status)> done)
{
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/content/article/remove"), Json { { "article_id", std::to_string(articleId) } },
        [done](const std::shared_ptr<HttpTask>&, const Json& reply) {
            if (done)
                done(long(zqclient::contentHead(reply).status));
        },
        nullptr);
}

void pushComments(const std::shared_ptr<NavigationController>& navigation, std::int64_t articleId)
{
    if (!navigation)
        return;
    auto page = CommentViewController::create();
    page->setArticleId(articleId);
    navigation->pushViewController(page, true);
}

std::optional<Json> countChange(const Notification& notification)
{
    // The user info is preferred; the notification's object is used only when the user info is not
    // a JSON object.
    if (notification.userInfo.is_object())
        return notification.userInfo;
    if (const auto* json = std::any_cast<Json>(&notification.object); json && json->is_object())
        return *json;
    return std::nullopt;
}

bool applyLikeChange(const std::vector<std::shared_ptr<ArticleInfo>>& rows, const Notification& notification)
{
    const auto found = countChange(notification);
    if (!found)
        return false;
    const Json& change = *found;
    const std::int64_t id = integerIn(change, "articleId");
    const std::int64_t delta = integerIn(change, "changeLikeCount");
    for (const auto& article : rows) {
        if (!article || article->articleId != id)
            continue;
        // A record that already shows this like (the shared record the article page changed)
        // is only drawn again.
        if (article->isLike != (delta > 0)) {
            article->likeCount += delta;
            article->isLike = delta > 0;
        }
        return true;
    }
    return false;
}

} // namespace articlerows
