#pragma once
// The article as every community list and article page shows it. One object travels by
// reference: the row, the "notifition_pushContentview" object and the article page's record are
// the same ArticleInfo, so a like on the page shows on the row. Texts are empty when the server
// gives none; `imageList` is absent for a summary without pictures and an empty list for an
// article record without pictures (readers treat both as "no pictures").
#include "models/UserModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ArticleImageInfo {
    std::int64_t paragraphId = 0;
    std::string imageUrl;
    std::string contentType;
    std::string aside; // the caption drawn on the picture
};

struct MovieInfo {
    std::string movieTitle;
    std::int64_t movieId = 0;
    std::string logoUrl;
};

using ArticleImageList = std::vector<std::shared_ptr<ArticleImageInfo>>;

struct ArticleInfo {
    std::int64_t articleId = 0;
    std::int64_t userId = 0;
    std::string userLogo;
    std::string nickName;
    std::string roleName;
    std::string publishTime;
    std::string articleType; // "文章"; a list likes "activity" instead of "article" for "活动"
    std::string coverUrl;    // never filled; a fallback only when not empty
    std::string title;
    std::string summary;
    std::string content;
    std::int64_t likeCount = 0;
    std::int64_t commentCount = 0;
    bool isLike = false;
    std::string url;
    std::shared_ptr<ArticleImageList> imageList;
    bool isView = false;
    std::string userAction;
    std::shared_ptr<BrowseUserModel> actionUserInfo;
    std::string actionTime;
    std::shared_ptr<MovieInfo> movieInfo;
    std::string actionSource;
    std::int64_t actionId = 0;

    bool hasImages() const { return imageList && !imageList->empty(); }
};
