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

    static void fields(ZQFields<SeatModel>& f);
};
extern template class ZQModel<SeatModel>;

struct AreaModel : ZQModel<AreaModel> {
    std::optional<std::string> areaId;
    std::optional<std::string> areaName;

    static void fields(ZQFields<AreaModel>& f);
};
extern template class ZQModel<AreaModel>;

struct RowNameListModel : ZQModel<RowNameListModel> {
    std::optional<Number> rowId;                   // the grid row ("y") it labels
    std::optional<std::string> rowName;

    static void fields(ZQFields<RowNameListModel>& f);
};
extern template class ZQModel<RowNameListModel>;

struct SpecialSeatImageModel : ZQModel<SpecialSeatImageModel> {
    std::optional<std::string> commonSaleSeatImage;
    std::optional<std::string> commonSoldSeatImage;
    std::vector<std::string> commonSelectSeatImageList;
    std::optional<std::string> loveSaleSeatImage;
    std::optional<std::string> loveSoldSeatImage;
    std::optional<std::string> loveSelectSeatImage;

    static void fields(ZQFields<SpecialSeatImageModel>& f);
};
extern template class ZQModel<SpecialSeatImageModel>;

struct MovieDetialModel : ZQModel<MovieDetialModel> {
    std::optional<Number> movieId;
    std::optional<std::string> movieTitle;
    std::optional<std::string> movieLogoUrl;
    std::optional<std::string> rate;
    std::optional<std::string> duration;

    static void fields(ZQFields<MovieDetialModel>& f);
};
extern template class ZQModel<MovieDetialModel>;

// A showtime's price with one member card (also the ticket price of a usable card item).
struct MemberPriceModel : ZQModel<MemberPriceModel> {
    std::optional<Number> id;
    std::optional<Number> cinemaCardId;
    std::optional<std::string> cinemaCardName;
    std::optional<Number> cardType;                // member-card kinds; 1 = count card
    std::optional<Number> memberPrice;             // fen
    std::optional<Number> servicePrice;            // fen per ticket

    static void fields(ZQFields<MemberPriceModel>& f);
};
extern template class ZQModel<MemberPriceModel>;

struct PriceListModel : ZQModel<PriceListModel> {
    std::optional<Number> showtimeId;
    std::optional<Number> priceBasic;              // fen, without a card
    std::optional<Number> priceService;            // fen per ticket, without a card
    std::optional<Number> cinemaPrice;
    std::vector<std::shared_ptr<MemberPriceModel>> memberPriceList;

    static void fields(ZQFields<PriceListModel>& f);
};
extern template class ZQModel<PriceListModel>;

struct FilmDetialModel : ZQModel<FilmDetialModel> {
    std::optional<Number> showtimeId;
    std::optional<Number> startPlayTime;
    std::optional<std::string> language;
    std::optional<std::string> version;
    std::shared_ptr<PriceListModel> priceList;

    static void fields(ZQFields<FilmDetialModel>& f);
};
extern template class ZQModel<FilmDetialModel>;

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

    static void fields(ZQFields<ShowTimeDetialModel>& f);
};
extern template class ZQModel<ShowTimeDetialModel>;
