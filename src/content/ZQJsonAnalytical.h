#pragma once
// The one place where the content endpoint's records meet the screens' view models. Every
// call builds new objects and never fails: a missing key gives an empty text, 0 or false; an
// item of any kind but "article" in a topic, feed or film list is left out.
#include "ArticleInfo.h"
#include "RecommendInfo.h"
#include "models/ContentModels.h"
#include "models/UserModel.h"

#include <memory>
#include <vector>

class ZQJsonAnalytical {
public:
    static std::shared_ptr<RecommendInfo> analyticalRecommendInfo(const ContentBlockModel& model);
    static std::shared_ptr<ArticleInfo> analyticalContentBlock(const ContentArticleModel& model);
    static std::shared_ptr<ArticleInfo> analyticalAttentionFriendsJson(const ContentArticleModel& model);
    static std::vector<std::shared_ptr<ArticleInfo>>
    analyticalAttentionFriendsList(const std::vector<std::shared_ptr<FeedListModel>>& feed);
    static std::vector<std::shared_ptr<ArticleInfo>>
    analyticalMovieFeedList(const std::vector<std::shared_ptr<FeedListModel>>& feed);
    static std::vector<std::shared_ptr<ArticleInfo>>
    analyticalFilmCinemaList(const std::vector<std::shared_ptr<ContentListModel>>& list);
    static std::shared_ptr<BrowseUserModel> analyticalUserInfo(const publishUserModel& user);
    static std::vector<std::shared_ptr<CommentInfo>> analyticalCommentList(const NewCommentModel& model);
    static std::shared_ptr<ArticleInfo> analyticalContentDetial(const ContentDetialModel& model);

    // A like reply's "is_like": true, 1 and "1" count as liked.
    static bool likeReplyValue(const Json& value);
    // Today's date in the device's zone, as "yyyy.M.d".
    static std::string todayText();
};
