#pragma once
// Records of "/showtime/ShowtimesByCinemaIdAndMovieId": the showtimes of one film in one
// cinema by day. HallModel, CinemaInfoModle and MovieInfoModel are shared with the seat map
// and the order records.
#include "models/TicketFieldKeys.h"

struct HallModel : ZQModel<HallModel> {
    std::optional<Number> hallId;
    std::optional<std::string> hallName;
    std::optional<std::string> hallSizeDesc;
    std::optional<std::string> hallFeatureCode;    // exactly "IMAX" marks an IMAX hall
    std::optional<Number> seatRowCount;
    std::optional<Number> seatColumnCount;

    static void fields(ZQFields<HallModel>& f)
    {
        using S = HallModel;
        ZQ_KEY(hallId);
        ZQ_KEY(hallName);
        ZQ_KEY(hallSizeDesc);
        ZQ_KEY(hallFeatureCode);
        ZQ_KEY(seatRowCount);
        ZQ_KEY(seatColumnCount);
    }
};

struct CinemaInfoModle : ZQModel<CinemaInfoModle> {
    std::optional<Number> cinemaId;
    std::optional<std::string> cinemaName;
    std::optional<std::string> cinemaAddress;

    static void fields(ZQFields<CinemaInfoModle>& f)
    {
        using S = CinemaInfoModle;
        ZQ_KEY(cinemaId);
        ZQ_KEY(cinemaName);
        ZQ_KEY(cinemaAddress);
    }
};

struct MovieInfoModel : ZQModel<MovieInfoModel> {
    std::optional<Number> movieId;
    std::optional<std::string> movieTitle;
    std::optional<std::string> duration;
    std::optional<std::string> rate;
    std::optional<std::string> movieLogoUrl;
    std::optional<std::string> movieHorizontalLogoUrl;

    static void fields(ZQFields<MovieInfoModel>& f)
    {
        using S = MovieInfoModel;
        ZQ_KEY(movieId);
        ZQ_KEY(movieTitle);
        ZQ_KEY(duration);
        ZQ_KEY(rate);
        ZQ_KEY(movieLogoUrl);
        ZQ_KEY(movieHorizontalLogoUrl);
    }
};

// One display price of a showtime; "cinemaCardId" -1 is the list price without a card.
struct displayPriceListModel : ZQModel<displayPriceListModel> {
    std::optional<Number> priceBasic;              // fen
    std::optional<Number> priceService;            // fen per ticket
    std::optional<Number> cinemaCardId;
    std::optional<std::string> cinemaCardName;

    static void fields(ZQFields<displayPriceListModel>& f)
    {
        using S = displayPriceListModel;
        ZQ_KEY(priceBasic);
        ZQ_KEY(priceService);
        ZQ_KEY(cinemaCardId);
        ZQ_KEY(cinemaCardName);
    }
};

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

    static void fields(ZQFields<ShowTimesModel>& f)
    {
        using S = ShowTimesModel;
        ZQ_KEY(showtimeId);
        ZQ_KEY(startPlayTime);
        ZQ_KEY(endPlayTime);
        ZQ_KEY(startSaleTime);
        ZQ_KEY(endSaleTime);
        ZQ_KEY(isTicket);
        ZQ_KEY(language);
        ZQ_KEY(versionDesc);
        ZQ_KEY(hall);
        ZQ_KEY(displayPriceList);
    }
};

struct DateShowTimeModel : ZQModel<DateShowTimeModel> {
    std::optional<std::string> showDate;
    std::vector<std::shared_ptr<ShowTimesModel>> showtimes;

    static void fields(ZQFields<DateShowTimeModel>& f)
    {
        using S = DateShowTimeModel;
        ZQ_KEY(showDate);
        ZQ_KEY(showtimes);
    }
};

struct AdModel : ZQModel<AdModel> {
    std::optional<Number> needShow;
    std::optional<std::string> adText;

    static void fields(ZQFields<AdModel>& f)
    {
        using S = AdModel;
        ZQ_KEY(needShow);
        ZQ_KEY(adText);
    }
};

// The whole reply; "showtimes"[i] belongs to "showDates"[i].
struct ShowTimeModel : ZQModel<ShowTimeModel> {
    std::shared_ptr<CinemaInfoModle> cinema;
    std::shared_ptr<MovieInfoModel> movie;
    std::vector<Number> showDates;                 // epoch ms within each day
    std::vector<std::shared_ptr<DateShowTimeModel>> showtimes;
    std::shared_ptr<AdModel> ad;

    static void fields(ZQFields<ShowTimeModel>& f)
    {
        using S = ShowTimeModel;
        ZQ_KEY(cinema);
        ZQ_KEY(movie);
        ZQ_KEY(showDates);
        ZQ_KEY(showtimes);
        ZQ_KEY(ad);
    }
};
