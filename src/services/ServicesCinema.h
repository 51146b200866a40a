#pragma once
// The cinema and film calls of the ticketing endpoint: followed cinemas, search, cinemas by id,
// the default cinema, following, a cinema's films, a film's page, the want-to-see mark and the
// hand-over of a cinema chosen while logged out.
#include "models/CinemaModels.h"
#include "net/RequestResult.h"

#include <functional>
#include <memory>
#include <vector>

class ServicesCinema {
public:
    using Failure = std::function<void(const Error&)>;
    using CinemaList = std::function<void(std::vector<std::shared_ptr<CinemaModel>>)>;
    using StatusSuccess = std::function<void(std::shared_ptr<RequestResult>)>;

    // "/user/getUserFollowCinemaList" with the caller's body ("longitude", "latitude").
    static void getUserCinema(const Json& body, CinemaList success, Failure failure);
    // "/cinema/searchCinemas" with the caller's body ("cinemaName" or "cinemaId", position).
    static void getCinemaList(const Json& body, CinemaList success, Failure failure);
    // "/cinema/getCinemaList" with the caller's body ("cinemaIds", position). Failure -140:
    // the followed-cinema screen shows an empty list.
    static void getCinemaListForId(const Json& body, CinemaList success, Failure failure);
    // "/cinema/getDefaultCinema", no body. Failure -530: the account has no default cinema.
    static void getDefaultCinema(std::function<void(std::shared_ptr<CinemaModel>)> success, Failure failure);
    static void setDefaultCinema(std::int64_t cinemaId, StatusSuccess success, Failure failure);
    static void deleteFollowCinema(const std::vector<std::int64_t>& cinemaIds, StatusSuccess success, Failure failure);
    static void addFollowCinema(const std::vector<std::int64_t>& cinemaIds, StatusSuccess success, Failure failure);
    // "/movie/getMovie": {"movieId": the text, "width": 640 whatever the screen}.
    static void getMovieDetial(const std::string& movieId, std::function<void(std::shared_ptr<MovieModel>)> success,
                               Failure failure);
    static void getHotMoviesByCinemaId(std::int64_t cinemaId,
                                       std::function<void(std::vector<std::shared_ptr<HotMovieListModel>>)> success,
                                       Failure failure);
    // "/user/synchronizeUserData" with the caller's body ("defaultCinemaId", "followCinemaIds").
    static void synchroCinemaData(const Json& body, StatusSuccess success, Failure failure);
    // "/user/addOrCancelFollowMovie": "isFollow" is a JSON boolean.
    static void addOrCancelFollowMovie(std::int64_t movieId, bool isFollow,
                                       std::function<void(std::shared_ptr<FollowMovieModel>)> success,
                                       Failure failure);
};
