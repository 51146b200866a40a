#pragma once
// View models of one topic issue, of one calendar day and of one comment with its quoted floors.
#include "ArticleInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct RecommendInfo {
    std::int64_t recommendId = 0;
    std::string logoUrl;
    std::string name;
    std::string title;
    std::string summary;
    std::string summary2;
    std::int32_t recommendType = 0; // 1 morning ("晨钟"), 0 evening
    std::string headerImageUrl;
    std::string lunar;
    // "yyyy.M.d" from the topic reply; "yyyy-MM-dd" in the calendar (and on the topic shown
    // once the calendar has merged it).
    std::string publishDate;
    std::vector<std::shared_ptr<ArticleInfo>> articleList;
    bool isLike = false;
    bool isView = false;
    bool isToday = false;
    std::string headerUrl;
    std::int64_t likeCount = 0;
};

// One calendar row: the morning and the evening issue of a day, either may be missing.
struct RecommendPastInfo {
    std::shared_ptr<RecommendInfo> moringRecommend;
    std::shared_ptr<RecommendInfo> nightRecommend;
};

struct CommentReplyInfo {
    std::int64_t commentId = 0;
    std::string userLogoUrl;
    std::int64_t userId = 0;
    std::string nickName;
    std::string roleName;
    std::string publishTime;
    std::int64_t praiseCount = 0;
    std::string commentContent;
    std::int64_t attitude = 0;
    int commentState = 0; // 0 shows the deleted form
};

struct CommentInfo {
    std::int64_t commentId = 0;
    std::string userLogoUrl;
    std::int64_t userId = 0;
    std::string nickName;
    std::string roleName;
    std::string publishTime;
    std::int64_t likeCount = 0;
    std::string commentContent;
    std::int64_t attitude = 0; // 1 support, -1 against, 0 none
    bool isLike = false;
    std::vector<std::shared_ptr<CommentReplyInfo>> repliesList;
};
