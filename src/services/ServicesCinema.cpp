/*
 * Wraps the cinema and film requests of the ticketing endpoint, each as a single ZQClient call,
 * with no state kept. Cinema lists are read from the "cinemas" member and single records from a
 * named member, while follow and default changes come back only as a status. Several calls pass
 * the caller's body through untouched, so the keys they send are set by the caller.
 */
#include "ServicesCinema.h"

#include "net/ZQClient.h"
#include "core/Tool.h"

void ServicesCinema::getUserCinema(const Json& body, CinemaList success, Failure failure)
{
    // The follow list and the search use the same model and member name and differ only in path.
    ZQClient::list<CinemaModel>(ZQServer::ticketUrl("/user/getUserFollowCinemaList"), body, std::move(success), std::move(failure),
                                { .member = "cinemas" });
}

void ServicesCinema::getCinemaList(const Json& body, CinemaList success, Failure failure)
{
    ZQClient::list<CinemaModel>(ZQServer::ticketUrl("/cinema/searchCinemas"), body, std::move(success), std::move(failure),
                                { .member = "cinemas" });
}

void ServicesCinema::getCinemaListForId(const Json& body, CinemaList success, Failure failure)
{
    // The one reply of this class that is not written to the console.
    ZQClient::list<CinemaModel>(ZQServer::ticketUrl("/cinema/getCinemaList"), body, std::move(success), std::move(failure),
                                { .member = "cinemas", .log = false });
}

void ServicesCinema::getDefaultCinema(std::function<void(std::shared_ptr<CinemaModel>)> success, Failure failure)
{
    // nullptr goes as the body, so this request carries no parameters.
    ZQClient::record<CinemaModel>(ZQServer::ticketUrl("/cinema/getDefaultCinema"), nullptr, std::move(success), std::move(failure),
                                  { .member = "cinema" });
}

void ServicesCinema::setDefaultCinema(std::int64_t cinemaId, StatusSuccess success, Failure failure)
{
    ZQClient::status(ZQServer::ticketUrl("/cinema/setDefaultCinema"), { { "cinemaId", cinemaId } }, std::move(success),
                     std::move(failure));
}

void ServicesCinema::deleteFollowCinema(const std::vector<std::int64_t>& cinemaIds, StatusSuccess success,
                                        Failure failure)
{
    // The id vector becomes a JSON array of numbers, and an empty vector sends an empty array.
    ZQClient::status(ZQServer::ticketUrl("/cinema/removeFollowCinema"), { { "cinemaIds", Json(cinemaIds) } }, std::move(success),
                     std::move(failure));
}

void ServicesCinema::addFollowCinema(const std::vector<std::int64_t>& cinemaIds, StatusSuccess success,
                                     Failure failure)
{
    // Same body shape as removal, so the two calls differ only in path.
    ZQClient::status(ZQServer::ticketUrl("/cinema/addFollowCinema"), { { "cinemaIds", Json(cinemaIds) } }, std::move(success),
                     std::move(failure));
}

void ServicesCinema::getMovieDetial(const std::string& movieId, std::function<void(std::shared_ptr<MovieModel>)> success,
                                    Failure failure)
{
    // The film page asks for its pictures at a fixed width, not the screen's.
    Json body = { { "movieId", movieId }, { "width", 640 } };
    // directStatusRecord is used only here, for the film page record.
    ZQClient::directStatusRecord<MovieModel>(ZQServer::ticketUrl("/movie/getMovie"), body, std::move(success), std::move(failure));
}

void ServicesCinema::getHotMoviesByCinemaId(
    std::int64_t cinemaId, std::function<void(std::vector<std::shared_ptr<HotMovieListModel>>)> success,
    Failure failure)
{
    // Unlike getMovieDetial, this call takes its picture width from Tool::getLoadImageDeviceWidth
    // rather than a fixed value.
    Json body = { { "cinemaId", cinemaId }, { "deviceWidth", Tool::getLoadImageDeviceWidth() } };
    ZQClient::list<HotMovieListModel>(ZQServer::ticketUrl("/cinema/HotMoviesByCinemaId"), body, std::move(success),
                                      std::move(failure), { .member = "movies" });
}

void ServicesCinema::synchroCinemaData(const Json& body, StatusSuccess success, Failure failure)
{
    // Passes the caller's body unchanged, and only the status comes back.
    ZQClient::status(ZQServer::ticketUrl("/user/synchronizeUserData"), body, std::move(success), std::move(failure));
}

void ServicesCinema::addOrCancelFollowMovie(std::int64_t movieId, bool isFollow,
                                            std::function<void(std::shared_ptr<FollowMovieModel>)> success,
                                            Failure failure)
{
    // The reply is mapped onto FollowMovieModel with the default options, so no member name is
    // given.
    Json body = { { "movieId", movieId }, { "isFollow", isFollow } };
    ZQClient::record<FollowMovieModel>(ZQServer::ticketUrl("/user/addOrCancelFollowMovie"), body, std::move(success),
                                       std::move(failure));
}
