#pragma once
// What every list of article rows does the same way: filling a RecommendCell from its record,
// measuring a row, marking an opened article as read, the like heart drawn before the server
// answers, the like and delete requests, and applying a like made on an article page.
#include "ArticleInfo.h"
#include "RecommendCell.h"
#include "platform/foundation/NotificationCenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NavigationController;

namespace articlerows {

// The lines a list decides for itself.
struct RowLines {
    std::string time;
    std::string type;
    bool deleteHidden = true;
};

// Fills the cell and lays it out. A measuring cell gets the placeholder avatar and no pictures.
void fillCell(RecommendCell& cell, const ArticleInfo& article, const RowLines& lines, bool measuring);
// The row's height: a fresh measuring cell's content height plus 1.
double rowHeight(const ArticleInfo& article, const RowLines& lines);

// Opening a row: adds the id to the read articles, marks the record read and greys the row's
// summary.
void markRead(ArticleInfo& article, const std::shared_ptr<RecommendCell>& cell);

// The heart and the count label (tag 1100; an empty text for 0).
void drawLike(RecommendCell& cell, bool liked, std::int64_t count);

// "/content/like" for an article row; on status 200 the record takes the server's values
// before `done` hears the status (0 after a transport failure) and the head's message.
void sendLike(const std::shared_ptr<ArticleInfo>& article, bool like,
              std::function<void(long status, const std::string& message)> done);
// A row's like tapped: draws the heart and count the server is expected to answer (a beat for a
// like), sends it, logs a refusal other than 403 and hands the status to `done`.
void likeTapped(const std::shared_ptr<RecommendCell>& cell, const std::shared_ptr<ArticleInfo>& article,
                std::function<void(long status)> done);
// "/content/article/remove"; `done` hears the status, or nothing after a transport failure.
void removeArticle(std::int64_t articleId, std::function<void(long status)> done);

// A like made on an article page ({"articleId", "changeLikeCount"}, texts or numbers): the first
// row with that id takes the change unless it already shows it. False when no row matches.
// The "articleId" and change a count notification carries (as its object or its user info).
std::optional<Json> countChange(const Notification& notification);

// The article's comment page, pushed on the given stack.
void pushComments(const std::shared_ptr<NavigationController>& navigation, std::int64_t articleId);

bool applyLikeChange(const std::vector<std::shared_ptr<ArticleInfo>>& rows, const Notification& notification);

// The summary colours of read and unread rows.
Color readSummaryColor();
Color unreadSummaryColor();

} // namespace articlerows
