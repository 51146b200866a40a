/*
 * Both showtime requests go through ZQClient::record, and each body carries
 * Tool::getLoadImageDeviceWidth() as "deviceWidth".
 */
#include "ServicesShowTime.h"

#include "net/ZQClient.h"
#include "core/Tool.h"

void ServicesShowTime::getCinemaMovieShowTime(std::int64_t movieId, std::int64_t cinemaId,
                                              std::function<void(std::shared_ptr<ShowTimeModel>)> success,
                                              Failure failure)
{
    // Movie and cinema ids go as numbers.
    Json body = { { "movieId", movieId }, { "cinemaId", cinemaId }, { "deviceWidth", Tool::getLoadImageDeviceWidth() } };
    ZQClient::record<ShowTimeModel>(ZQServer::ticketUrl("/showtime/ShowtimesByCinemaIdAndMovieId"), body,
                                    std::move(success), std::move(failure));
}

void ServicesShowTime::getMovieShowTimeDetial(std::int64_t showtimeId,
                                              std::function<void(std::shared_ptr<ShowTimeDetialModel>)> success,
                                              TaskFailure failure)
{
    Json body = { { "showtimeId", showtimeId }, { "deviceWidth", Tool::getLoadImageDeviceWidth() } };
    // ZQClient::record takes a TaskFailure here, so this call's failure callback also receives the
    // HttpTask.
    ZQClient::record<ShowTimeDetialModel>(ZQServer::ticketUrl("/showtime/OnlineSeatsByShowtimeId"), body,
                                          std::move(success), std::move(failure));
}
