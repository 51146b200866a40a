#pragma once
// Records of "/showtime/OnlineSeatsByShowtimeId": the seat map of one showtime, its areas,
// row labels, seat pictures, prices per member card and the user's unpaid order of it.
//
// Grid invariant (kept by the server): "seats" covers the hall's whole rectangle in row order,
// one entry per column of every row, status 4 where there is no seat.
#include "models/ShowTimeModels.h"

struct SeatModel : ZQModel<SeatModel> {
    std::optional<Number> seatId;
    std::optional<Number> x;                       // column from 0 at the left
    std::optional<Number> y;                       // row from 0 at the top
    std::optional<std::string> seatName;
    std::optional<std::string> seatNumber;         // whole-number text
    std::optional<Number> seatType;                // 0 normal, 2/3 left/right half of a couple seat
    std::optional<Number> status;                  // 1 mine, 2 free, 3 taken, 4 no seat
    std::optional<std::string> areaId;

    static void fields(ZQFields<SeatModel>& f)
    {
        using S = SeatModel;
        ZQ_KEY(seatId);
        ZQ_KEY(x);
        ZQ_KEY(y);
        ZQ_KEY(seatName);
        ZQ_KEY(seatNumber);
        ZQ_KEY(seatType);
        ZQ_KEY(status);
        ZQ_KEY(areaId);
    }
};

struct AreaModel : ZQModel<AreaModel> {
    std::optional<std::string> areaId;
    std::optional<std::string> areaName;

    static void fields(ZQFields<AreaModel>& f)
    {
        using S = AreaModel;
        ZQ_KEY(areaId);
        ZQ_KEY(areaName);
    }
};

struct RowNameListModel : ZQModel<RowNameListModel> {
    std::optional<Number> rowId;                   // the grid row ("y") it labels
    std::optional<std::string> rowName;

    static void fields(ZQFields<RowNameListModel>& f)
    {
        using S = RowNameListModel;
        ZQ_KEY(rowId);
        ZQ_KEY(rowName);
    }
};

struct SpecialSeatImageModel : ZQModel<SpecialSeatImageModel> {
    std::optional<std::string> commonSaleSeatImage;
    std::optional<std::string> commonSoldSeatImage;
    std::vector<std::string> commonSelectSeatImageList;
    std::optional<std::string> loveSaleSeatImage;
    std::optional<std::string> loveSoldSeatImage;
    std::optional<std::string> loveSelectSeatImage;

    static void fields(ZQFields<SpecialSeatImageModel>& f)
    {
        using S = SpecialSeatImageModel;
        ZQ_KEY(commonSaleSeatImage);
        ZQ_KEY(commonSoldSeatImage);
        ZQ_KEY(commonSelectSeatImageList);
        ZQ_KEY(loveSaleSeatImage);
        ZQ_KEY(loveSoldSeatImage);
        ZQ_KEY(loveSelectSeatImage);
    }
};

struct MovieDetialModel : ZQModel<MovieDetialModel> {
    std::optional<Number> movieId;
    std::optional<std::string> movieTitle;
    std::optional<std::string> movieLogoUrl;
    std::optional<std::string> rate;
    std::optional<std::string> duration;

    static void fields(ZQFields<MovieDetialModel>& f)
    {
        using S = MovieDetialModel;
        ZQ_KEY(movieId);
        ZQ_KEY(movieTitle);
        ZQ_KEY(movieLogoUrl);
        ZQ_KEY(rate);
        ZQ_KEY(duration);
    }
};

// A showtime's price with one member card (also the ticket price of a usable card item).
struct MemberPriceModel : ZQModel<MemberPriceModel> {
    std::optional<Number> id;
    std::optional<Number> cinemaCardId;
    std::optional<std::string> cinemaCardName;
    std::optional<Number> cardType;                // member-card kinds; 1 = count card
    std::optional<Number> memberPrice;             // fen
    std::optional<Number> servicePrice;            // fen per ticket

    static void fields(ZQFields<MemberPriceModel>& f)
    {
        using S = MemberPriceModel;
        ZQ_KEY(id);
        ZQ_KEY(cinemaCardId);
        ZQ_KEY(cinemaCardName);
        ZQ_KEY(cardType);
        ZQ_KEY(memberPrice);
        ZQ_KEY(servicePrice);
    }
};

struct PriceListModel : ZQModel<PriceListModel> {
    std::optional<Number> showtimeId;
    std::optional<Number> priceBasic;              // fen, without a card
    std::optional<Number> priceService;            // fen per ticket, without a card
    std::optional<Number> cinemaPrice;
    std::vector<std::shared_ptr<MemberPriceModel>> memberPriceList;

    static void fields(ZQFields<PriceListModel>& f)
    {
        using S = PriceListModel;
        ZQ_KEY(showtimeId);
        ZQ_KEY(priceBasic);
        ZQ_KEY(priceService);
        ZQ_KEY(cinemaPrice);
        ZQ_KEY(memberPriceList);
    }
};

struct FilmDetialModel : ZQModel<FilmDetialModel> {
    std::optional<Number> showtimeId;
    std::optional<Number> startPlayTime;
    std::optional<std::string> language;
    std::optional<std::string> version;
    std::shared_ptr<PriceListModel> priceList;

    static void fields(ZQFields<FilmDetialModel>& f)
    {
        using S = FilmDetialModel;
        ZQ_KEY(showtimeId);
        ZQ_KEY(startPlayTime);
        ZQ_KEY(language);
        ZQ_KEY(version);
        ZQ_KEY(priceList);
    }
};

struct ShowTimeDetialModel : ZQModel<ShowTimeDetialModel> {
    std::shared_ptr<CinemaInfoModle> cinema;
    std::shared_ptr<HallModel> hall;
    std::shared_ptr<MovieDetialModel> movie;
    std::shared_ptr<FilmDetialModel> showtime;
    std::vector<std::shared_ptr<SeatModel>> seats;
    std::vector<std::shared_ptr<AreaModel>> areaList;
    std::vector<std::shared_ptr<RowNameListModel>> rowList;
    std::shared_ptr<SpecialSeatImageModel> specialSeatImage;
    std::optional<std::string> orderId;            // non-empty: the user's unpaid order of it
    std::optional<std::string> subOrderId;
    std::optional<Number> remainSeat;
    std::optional<Number> isSale;

    static void fields(ZQFields<ShowTimeDetialModel>& f)
    {
        using S = ShowTimeDetialModel;
        ZQ_KEY(cinema);
        ZQ_KEY(hall);
        ZQ_KEY(movie);
        ZQ_KEY(showtime);
        ZQ_KEY(seats);
        ZQ_KEY(areaList);
        ZQ_KEY(rowList);
        ZQ_KEY(specialSeatImage);
        ZQ_KEY(orderId);
        ZQ_KEY(subOrderId);
        ZQ_KEY(remainSeat);
        ZQ_KEY(isSale);
    }
};
