/*
 * Link and display rules for article pages. linkTarget sorts a tapped URL into a web page or a
 * user page taken from an "art" link, and linkQuery reads the article id, action source and action
 * id from a query string. The rest picks bar margins from the screen mode, badge size and image
 * from a count, and the time and type lines of a feed row by page type.
 */
#include "ArticleRules.h"

#include "platform/foundation/Device.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cctype>
#include <limits>
#include <map>

namespace article {

namespace {

std::string lower(std::string s)
{
    // Each byte is lowered on its own, so only ASCII letters change.
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The leading decimal digits of `text`, or nothing when there are none or they overflow.
std::optional<std::int64_t> leadingNumber(const std::string& text)
{
    std::int64_t value = 0;
    size_t i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        // This test keeps value*10+digit at or below the int64 maximum, so an overlong digit run
        // gives nothing instead of wrapping.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (i == 0)
        return std::nullopt;
    return value;
}

std::string decoded(const std::string& text)
{
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

} // namespace

LinkTarget linkTarget(const std::string& url)
{
    LinkTarget target;
    // With no colon the default target is returned unchanged; the scheme is compared without
    // regard to case.
    const size_t colon = url.find(':');
    if (colon == std::string::npos)
        return target;
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme == "http" || scheme == "https") {
        target.kind = LinkTarget::Kind::LinkedPage;
        return target;
    }
    if (scheme != "art")
        return target;
    // The host text read by hand: URL parsers refuse a host such as "&123".
    std::string rest = url.substr(colon + 1);
    if (rest.rfind("//", 0) == 0)
        rest.erase(0, 2);
    const std::string host = rest.substr(0, rest.find_first_of("/?#"));
    const bool amp = !host.empty() && host[0] == '&';
    const auto id = leadingNumber(amp ? host.substr(1) : host);
    if (!id)
        return target;
    target.kind = LinkTarget::Kind::UserPage;
    target.userId = *id;
    target.event = amp ? "contentEvent73" : "contentEvent67";
    return target;
}

LinkQuery linkQuery(const std::string& url)
{
    LinkQuery result;
    const size_t mark = url.find('?');
    if (mark == std::string::npos)
        return result;
    std::string query = url.substr(mark + 1);
    query = query.substr(0, query.find('#'));
    std::map<std::string, std::string> values;
    size_t start = 0;
    // Pieces are split on & or ;, and only pieces with exactly one '=' are kept, with both sides
    // percent-decoded; a later duplicate key overwrites an earlier one. The check start <= size
    // also reads a trailing empty piece, and the loop stops once start passes the end.
    while (start <= query.size()) {
        const size_t end = std::min(query.find_first_of("&;", start), query.size());
        const std::string piece = query.substr(start, end - start);
        const size_t eq = piece.find('=');
        if (eq != std::string::npos && piece.find('=', eq + 1) == std::string::npos)
            values[decoded(piece.substr(0, eq))] = decoded(piece.substr(eq + 1));
        start = end + 1;
    }
    // Keys that are absent come back as empty strings through operator[].
    result.articleId = values["article_id"];
    result.actionSource = values["actionSource"];
    if (const std::string& id = values["actionId"]; !id.empty()) {
        // For example "-12" gives -12 and "abc" gives 0; an absent actionId leaves the default
        // value.
        const bool negative = id[0] == '-';
        const auto n = leadingNumber(negative ? id.substr(1) : id);
        result.actionId = n ? (negative ? -*n : *n) : 0;
    }
    return result;
}

BarMargins barMargins()
{
    const auto mode = Device::current().currentMode();
    auto is = [&mode](double w, double h) { return mode && mode->width == w && mode->height == h; };
    // Only these three exact screen modes get the narrow margins; an unknown mode gets the wide
    // ones.
    if (is(320, 640) || is(640, 960) || is(640, 1136))
        return { 5, 10 };
    return { 15, 20 };
}

// Both badge rules switch at 100: a count of 99 gets width 25 with image_count2, and 100 gets 31
// with image_count3.
double badgeWidth(std::int64_t count) { return count < 100 ? 25 : 31; }

const char* badgeImage(std::int64_t count) { return count > 99 ? "image_count3.png" : "image_count2.png"; }

std::string feedTimeText(int pageType, const ArticleInfo& article)
{
    if (pageType == int(FeedType::Films))
        return article.publishTime;
    // Outside the films feed, the action time is shown unless the action is 发表了文章 or no action
    // time was given.
    if (article.userAction != "发表了文章" && !article.actionTime.empty())
        return article.actionTime;
    return article.publishTime;
}

std::string feedTypeLine(int pageType, const ArticleInfo& article)
{
    if (pageType == int(FeedType::Films)) {
        const std::string film = article.movieInfo ? article.movieInfo->movieTitle : std::string();
        if (!film.empty())
            return "在<" + film + ">" + article.userAction;
        return "<" + article.userAction + ">";
    }
    const auto& actor = article.actionUserInfo;
    if (!actor)
        return article.userAction;
    // An actor without an id counts as 0; when the actor is the article's author the nickname is
    // left out.
    const std::int64_t actorId = actor->id ? actor->id->longLongValue() : 0;
    if (actorId == article.userId)
        return article.userAction;
    return actor->nickname.value_or("") + article.userAction;
}

} // namespace article
