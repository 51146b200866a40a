#pragma once
// The article pages' and feeds' rules that need no window: where a tapped link leads, what a
// linked page's query names, the bar's margins and count badges, and the time and type lines of
// a feed row.
#include "ArticleInfo.h"

#include <cstdint>
#include <string>

namespace article {

// A link tapped inside an article page.
struct LinkTarget {
    enum class Kind { Nothing, UserPage, LinkedPage };
    Kind kind = Kind::Nothing;
    std::int64_t userId = 0;   // UserPage
    std::string event;         // UserPage: "contentEvent73" for "art://&<id>", else "contentEvent67"
};
// "art://<id>" and "art://&<id>" open that user's page (the leading decimal digits of the host
// text, read as a 64-bit number; none, or a number too large, opens nothing); http(s) links open
// the linked page; every other scheme opens nothing.
LinkTarget linkTarget(const std::string& url);

// What a linked page's query names. The query is cut at every "&" or ";"; a piece that splits at
// "=" into exactly two parts gives a key and a value, both percent-decoded, and a later key
// replaces an earlier one.
struct LinkQuery {
    std::string articleId;    // "article_id", "" when absent
    std::string actionSource; // "actionSource", "" when absent
    std::int64_t actionId = 0; // "actionId" as an integer, 0 when absent
};
LinkQuery linkQuery(const std::string& url);

// The bar's side margin and button gap: 5 and 10 on the 320 × 640, 640 × 960 and 640 × 1136
// screen modes, 15 and 20 on every other.
struct BarMargins {
    double side = 15;
    double gap = 20;
};
BarMargins barMargins();

// A count badge of the bar: 25 wide with "image_count2.png" up to 99, 31 wide with
// "image_count3.png" from 100.
double badgeWidth(std::int64_t count);
const char* badgeImage(std::int64_t count);

// The feeds: 0 friends, 1 one user, 2 followed films.
enum class FeedType { Friends = 0, User = 1, Films = 2 };
// The row's time: the followed-films feed shows the publishing time; the others the action's
// time when the action is not "发表了文章" and has a time, else the publishing time.
std::string feedTimeText(int pageType, const ArticleInfo& article);
// The row's type line: the followed-films feed "在<film>action" ("<action>" without a film
// title); the others the action, preceded by the acting user's nickname when someone other than
// the author acted.
std::string feedTypeLine(int pageType, const ArticleInfo& article);

} // namespace article
