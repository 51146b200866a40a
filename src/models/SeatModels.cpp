/*
 * Registers the JSON mapping tables of the seat-map records and instantiates ZQModel for each,
 * matching the header's extern template declarations. Every key comes from ZQ_KEY, so renaming a
 * member also renames its JSON key. The outer ShowTimeDetialModel table lists nested records and
 * lists of records, which are read through their own tables here and in ShowTimeModels.cpp.
 */
#include "SeatModels.h"

#include "models/TicketFieldKeys.h"

void SeatModel::fields(ZQFields<SeatModel>& f)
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
// Without this explicit instantiation, files that see only the extern template declaration would
// find no ZQModel<SeatModel> code at link time.
template class ZQModel<SeatModel>;

void AreaModel::fields(ZQFields<AreaModel>& f)
{
    using S = AreaModel;
    ZQ_KEY(areaId);
    ZQ_KEY(areaName);
}
template class ZQModel<AreaModel>;

void RowNameListModel::fields(ZQFields<RowNameListModel>& f)
{
    using S = RowNameListModel;
    ZQ_KEY(rowId);
    ZQ_KEY(rowName);
}
template class ZQModel<RowNameListModel>;

void SpecialSeatImageModel::fields(ZQFields<SpecialSeatImageModel>& f)
{
    using S = SpecialSeatImageModel;
    ZQ_KEY(commonSaleSeatImage);
    ZQ_KEY(commonSoldSeatImage);
    ZQ_KEY(commonSelectSeatImageList);
    ZQ_KEY(loveSaleSeatImage);
    ZQ_KEY(loveSoldSeatImage);
    ZQ_KEY(loveSelectSeatImage);
}
template class ZQModel<SpecialSeatImageModel>;

void MovieDetialModel::fields(ZQFields<MovieDetialModel>& f)
{
    using S = MovieDetialModel;
    ZQ_KEY(movieId);
    ZQ_KEY(movieTitle);
    ZQ_KEY(movieLogoUrl);
    ZQ_KEY(rate);
    ZQ_KEY(duration);
}
template class ZQModel<MovieDetialModel>;

void MemberPriceModel::fields(ZQFields<MemberPriceModel>& f)
{
    using S = MemberPriceModel;
    ZQ_KEY(id);
    ZQ_KEY(cinemaCardId);
    ZQ_KEY(cinemaCardName);
    ZQ_KEY(cardType);
    ZQ_KEY(memberPrice);
    ZQ_KEY(servicePrice);
}
template class ZQModel<MemberPriceModel>;

void PriceListModel::fields(ZQFields<PriceListModel>& f)
{
    using S = PriceListModel;
    ZQ_KEY(showtimeId);
    ZQ_KEY(priceBasic);
    ZQ_KEY(priceService);
    ZQ_KEY(cinemaPrice);
    // memberPriceList is the list CardStateModel::make searches by cinemaCardId to pick a card's
    // price.
    ZQ_KEY(memberPriceList);
}
template class ZQModel<PriceListModel>;

void FilmDetialModel::fields(ZQFields<FilmDetialModel>& f)
{
    using S = FilmDetialModel;
    ZQ_KEY(showtimeId);
    ZQ_KEY(startPlayTime);
    ZQ_KEY(language);
    ZQ_KEY(version);
    ZQ_KEY(priceList);
}
template class ZQModel<FilmDetialModel>;

void ShowTimeDetialModel::fields(ZQFields<ShowTimeDetialModel>& f)
{
    using S = ShowTimeDetialModel;
    // cinema and hall use the CinemaInfoModle and HallModel tables defined in ShowTimeModels.cpp.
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
template class ZQModel<ShowTimeDetialModel>;
