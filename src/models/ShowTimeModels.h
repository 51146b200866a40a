#pragma once
// Records of "/showtime/ShowtimesByCinemaIdAndMovieId": the showtimes of one film in one
// cinema by day. HallModel, CinemaInfoModle and MovieInfoModel are shared with the seat map
// and the order records.
#include "models/ZQModel.h"

struct HallModel : ZQModel<HallModel> {
    std::optional<Number> hallId;
    std::optional<std::string> hallName;
    std::optional<std::string> hallSizeDesc;
    std::optional<std::string> hallFeatureCode;    // exactly "IMAX" marks an IMAX hall
    std::optional<Number> seatRowCount;
    std::optional<Number> seatColumnCount;

    static void fields(ZQFields<HallModel>& f);
};
extern template class ZQModel<HallModel>;

struct CinemaInfoModle : ZQModel<CinemaInfoModle> {
    std::optional<Number> cinemaId;
    std::optional<std::string> cinemaName;
    std::optional<std::string> cinemaAddress;

    static void fields(ZQFields<CinemaInfoModle>& f);
};
extern template class ZQModel<CinemaInfoModle>;

struct MovieInfoModel : ZQModel<MovieInfoModel> {
    std::optional<Number> movieId;
    std::optional<std::string> movieTitle;
    std::optional<std::string> duration;
    std::optional<std::string> rate;
    std::optional<std::string> movieLogoUrl;
    std::optional<std::string> movieHorizontalLogoUrl;

    static void fields(ZQFields<MovieInfoModel>& f);
};
extern template class ZQModel<MovieInfoModel>;

// One display price of a showtime; "cinemaCardId" -1 is the list price without a card.
struct displayPriceListModel : ZQModel<displayPriceListModel> {
    std::optional<Number> priceBasic;              // fen
    std::optional<Number> priceService;            // fen per ticket
    std::optional<Number> cinemaCardId;
    std::optional<std::string> cinemaCardName;

    static void fields(ZQFields<displayPriceListModel>& f);
};
extern template class ZQModel<displayPriceListModel>;

struct ShowTimesModel : ZQModel<ShowTimesModel> {
    std::optional<Number> showtimeId;
    std::optional<Number> startPlayTime;           // epoch ms
    std::optional<Number> endPlayTime;             // epoch ms; shown only when > 0
    std::optional<Number> startSaleTime;
    std::optional<Number> endSaleTime;
    std::optional<Number> isTicket;
    std::optional<std::string> language;
    std::optional<std::string> versionDesc;
    std::shared_ptr<HallModel> hall;
    std::vector<std::shared_ptr<displayPriceListModel>> displayPriceList; // best first

    static void fields(ZQFields<ShowTimesModel>& f);
};
extern template class ZQModel<ShowTimesModel>;

struct DateShowTimeModel : ZQModel<DateShowTimeModel> {
    std::optional<std::string> showDate;
    std::vector<std::shared_ptr<ShowTimesModel>> showtimes;

    static void fields(ZQFields<DateShowTimeModel>& f);
};
extern template class ZQModel<DateShowTimeModel>;

struct AdModel : ZQModel<AdModel> {
    std::optional<Number> needShow;
    std::optional<std::string> adText;

    static void fields(ZQFields<AdModel>& f);
};
extern template class ZQModel<AdModel>;

// The whole reply; "showtimes"[i] belongs to "showDates"[i].
struct ShowTimeModel : ZQModel<ShowTimeModel> {
    std::shared_ptr<CinemaInfoModle> cinema;
    std::shared_ptr<MovieInfoModel> movie;
    std::vector<Number> showDates;                 // epoch ms within each day
    std::vector<std::shared_ptr<DateShowTimeModel>> showtimes;
    std::shared_ptr<AdModel> ad;

    static void fields(ZQFields<ShowTimeModel>& f);
};
extern template class ZQModel<ShowTimeModel>;
