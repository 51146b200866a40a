/*
 * Registers the JSON mapping tables of the showtime-list records with ZQ_KEY and instantiates
 * ZQModel for each. The reply nests downward: ShowTimeModel holds per-day DateShowTimeModel lists,
 * each holding ShowTimesModel entries that carry a HallModel and display prices. HallModel and
 * CinemaInfoModle, registered here, are also used by the seat-map records.
 */
#include "ShowTimeModels.h"

#include "models/TicketFieldKeys.h"

void HallModel::fields(ZQFields<HallModel>& f)
{
    using S = HallModel;
    ZQ_KEY(hallId);
    ZQ_KEY(hallName);
    ZQ_KEY(hallSizeDesc);
    ZQ_KEY(hallFeatureCode);
    ZQ_KEY(seatRowCount);
    ZQ_KEY(seatColumnCount);
}
template class ZQModel<HallModel>;

void CinemaInfoModle::fields(ZQFields<CinemaInfoModle>& f)
{
    using S = CinemaInfoModle;
    ZQ_KEY(cinemaId);
    ZQ_KEY(cinemaName);
    ZQ_KEY(cinemaAddress);
}
template class ZQModel<CinemaInfoModle>;

void MovieInfoModel::fields(ZQFields<MovieInfoModel>& f)
{
    using S = MovieInfoModel;
    ZQ_KEY(movieId);
    ZQ_KEY(movieTitle);
    ZQ_KEY(duration);
    ZQ_KEY(rate);
    ZQ_KEY(movieLogoUrl);
    ZQ_KEY(movieHorizontalLogoUrl);
}
template class ZQModel<MovieInfoModel>;

void displayPriceListModel::fields(ZQFields<displayPriceListModel>& f)
{
    using S = displayPriceListModel;
    ZQ_KEY(priceBasic);
    ZQ_KEY(priceService);
    ZQ_KEY(cinemaCardId);
    ZQ_KEY(cinemaCardName);
}
template class ZQModel<displayPriceListModel>;

void ShowTimesModel::fields(ZQFields<ShowTimesModel>& f)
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
    // hall and displayPriceList are read through the HallModel and displayPriceListModel tables
    // above.
    ZQ_KEY(hall);
    ZQ_KEY(displayPriceList);
}
template class ZQModel<ShowTimesModel>;

void DateShowTimeModel::fields(ZQFields<DateShowTimeModel>& f)
{
    using S = DateShowTimeModel;
    ZQ_KEY(showDate);
    ZQ_KEY(showtimes);
}
template class ZQModel<DateShowTimeModel>;

void AdModel::fields(ZQFields<AdModel>& f)
{
    using S = AdModel;
    ZQ_KEY(needShow);
    ZQ_KEY(adText);
}
template class ZQModel<AdModel>;

void ShowTimeModel::fields(ZQFields<ShowTimeModel>& f)
{
    using S = ShowTimeModel;
    ZQ_KEY(cinema);
    ZQ_KEY(movie);
    // showDates and showtimes are read as two separate arrays; nothing here checks that their
    // lengths agree.
    ZQ_KEY(showDates);
    ZQ_KEY(showtimes);
    ZQ_KEY(ad);
}
template class ZQModel<ShowTimeModel>;
