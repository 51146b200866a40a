#pragma once
// The film community's reading calls on the content endpoint: past topic issues, one issue,
// the feeds of followed films, friends and one user, the articles about a cinema or a film, and
// one article's details. Each success gets "b" mapped onto its record (nullptr when "b" is
// missing, empty where it must not be, or does not map); each failure an error whose text is
// "h"."m" and whose code is the status (403: sign in again) or the transport's.
#include "models/ContentModels.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ServicesContent {
public:
    using Failure = std::function<void(const Error&)>;
    template <class T>
    using Success = std::function<void(std::shared_ptr<T>)>;

    // "/content/topic/past/v1.2" {"page_no": text, "width"}; an empty "b" still maps.
    static void getRecommendPastList(std::int64_t page, Success<MorningEveningDrumListModel> success, Failure failure);
    // "/content/topic" {"id": text, "width"}; id 0 asks for the latest issue.
    static void getTopicList(std::int64_t topicId, Success<ContentBlockModel> success, Failure failure);
    // "/user/movie/feed" {"page_no": number, "width"}.
    static void getAttentionFilmList(std::int64_t page, Success<AttentionFilmModel> success, Failure failure);
    // "/user/friends/feed" {"page_no": number, "width"}.
    static void getAttentionFriendsList(std::int64_t page, Success<AttentionFilmModel> success, Failure failure);
    // "/user/feed" with the caller's body.
    static void getPersonCenterList(const Json& body, Success<AttentionFilmModel> success, Failure failure);
    // The caller's full URL (content base + "/content/by_cinema" or "/content/by_movie") and body.
    static void getFilmCinemaList(const Json& body, const std::string& url, Success<FilmCinemaModel> success,
                                  Failure failure);
    // "/content/article" with the caller's body ({"article_id", "source", "action_id"}).
    static void getContentDetial(const Json& body, Success<ContentDetialModel> success, Failure failure);
};
