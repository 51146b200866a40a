#pragma once
// The showtime calls: the showtimes of one film in one cinema, and the seat map of one showtime.
#include "models/SeatModels.h"
#include "models/ShowTimeModels.h"

#include <functional>
#include <memory>

class HttpTask;

class ServicesShowTime {
public:
    using Failure = std::function<void(const Error&)>;
    // The seat page's failure callback gets the request handle before the error.
    using TaskFailure = std::function<void(const std::shared_ptr<HttpTask>&, const Error&)>;

    // "/showtime/ShowtimesByCinemaIdAndMovieId": {"movieId", "cinemaId", "deviceWidth"}.
    static void getCinemaMovieShowTime(std::int64_t movieId, std::int64_t cinemaId,
                                       std::function<void(std::shared_ptr<ShowTimeModel>)> success, Failure failure);
    // "/showtime/OnlineSeatsByShowtimeId": {"showtimeId", "deviceWidth"}.
    static void getMovieShowTimeDetial(std::int64_t showtimeId,
                                       std::function<void(std::shared_ptr<ShowTimeDetialModel>)> success,
                                       TaskFailure failure);
};
