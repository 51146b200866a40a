/*
 * Sends the content-endpoint reads, each through ZQClient::content with the model that the
 * caller's success callback expects. Calls that build their own body add the picture width from
 * Tool::getLoadImageDeviceWidth. The others forward the caller's body untouched, and
 * getFilmCinemaList also takes the whole URL from the caller. No state is held between calls.
 */
#include "ServicesContent.h"

#include "net/ZQClient.h"
#include "core/Tool.h"

void ServicesContent::getRecommendPastList(std::int64_t page, Success<MorningEveningDrumListModel> success,
                                           Failure failure)
{
    // Here page_no goes as text, but in the two feed calls below it goes as a number, so page 2 is
    // "2" here and 2 there.
    Json body = { { "page_no", std::to_string(page) }, { "width", Tool::getLoadImageDeviceWidth() } };
    // Only this call turns requireBody off.
    ZQClient::content<MorningEveningDrumListModel>(ZQServer::contentUrl("/content/topic/past/v1.2"), body,
                                                   std::move(success), std::move(failure), { .requireBody = false });
}

void ServicesContent::getTopicList(std::int64_t topicId, Success<ContentBlockModel> success, Failure failure)
{
    // The topic id goes as text, like the page number above.
    Json body = { { "id", std::to_string(topicId) }, { "width", Tool::getLoadImageDeviceWidth() } };
    ZQClient::content<ContentBlockModel>(ZQServer::contentUrl("/content/topic"), body, std::move(success),
                                         std::move(failure));
}

void ServicesContent::getAttentionFilmList(std::int64_t page, Success<AttentionFilmModel> success, Failure failure)
{
    Json body = { { "page_no", page }, { "width", Tool::getLoadImageDeviceWidth() } };
    ZQClient::content<AttentionFilmModel>(ZQServer::contentUrl("/user/movie/feed"), body, std::move(success),
                                          std::move(failure));
}

void ServicesContent::getAttentionFriendsList(std::int64_t page, Success<AttentionFilmModel> success,
                                              Failure failure)
{
    Json body = { { "page_no", page }, { "width", Tool::getLoadImageDeviceWidth() } };
    ZQClient::content<AttentionFilmModel>(ZQServer::contentUrl("/user/friends/feed"), body, std::move(success),
                                          std::move(failure));
}

void ServicesContent::getPersonCenterList(const Json& body, Success<AttentionFilmModel> success, Failure failure)
{
    // The body is forwarded as given, so the page and user keys come from the caller.
    ZQClient::content<AttentionFilmModel>(ZQServer::contentUrl("/user/feed"), body, std::move(success),
                                          std::move(failure));
}

void ServicesContent::getFilmCinemaList(const Json& body, const std::string& url, Success<FilmCinemaModel> success,
                                        Failure failure)
{
    // The URL is used whole, as the caller gives it; this call adds no base and no path.
    ZQClient::content<FilmCinemaModel>(url, body, std::move(success), std::move(failure));
}

void ServicesContent::getContentDetial(const Json& body, Success<ContentDetialModel> success, Failure failure)
{
    // Passes the caller's body to "/content/article" unchanged.
    ZQClient::content<ContentDetialModel>(ZQServer::contentUrl("/content/article"), body, std::move(success),
                                          std::move(failure));
}
