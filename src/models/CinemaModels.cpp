/*
 * Declares the key tables that ZQModel uses to fill the cinema, film-list, film-page and
 * want-to-see records. Each fields function registers its members with ZQ_KEY. The explicit
 * instantiation after it matches the header's extern template, so each model's code is emitted
 * here.
 */
#include "CinemaModels.h"

#include "models/TicketFieldKeys.h"

void FeatureListModel::fields(ZQFields<FeatureListModel>& f)
{
    using S = FeatureListModel;
    ZQ_KEY(featureId);
    ZQ_KEY(featureName);
    ZQ_KEY(featureDesc);
}
template class ZQModel<FeatureListModel>;

void CinemaModel::fields(ZQFields<CinemaModel>& f)
{
    using S = CinemaModel;
    ZQ_KEY(cinemaId);
    ZQ_KEY(distance);
    ZQ_KEY(cinemaName);
    ZQ_KEY(service_intro);
    ZQ_KEY(longitude);
    ZQ_KEY(latitude);
    ZQ_KEY(dlongitude);
    ZQ_KEY(dlatitude);
    ZQ_KEY(address);
    // logoUrl and defaultBackgroundImgUrl carry the ZQField::Url tag, which selects the mapper's
    // URL handling for these strings.
    ZQ_KEY(logoUrl, ZQField::Url);
    ZQ_KEY(defaultBackgroundImgUrl, ZQField::Url);
    ZQ_KEY(joinCount);
    ZQ_KEY(max);
    ZQ_KEY(defaultCinema);
    ZQ_KEY(isChecked);
    ZQ_KEY(hallCount);
    ZQ_KEY(seatCount);
    ZQ_KEY(businessStartTime);
    ZQ_KEY(businessEndTime);
    ZQ_KEY(canBuyTicket);
    ZQ_KEY(canBuyGoods);
    // featureList maps to a vector of FeatureListModel records, so the table above is used for
    // each element.
    ZQ_KEY(featureList);
    ZQ_KEY(phoneNumberList);
    ZQ_KEY(cinemaNotice);
}
template class ZQModel<CinemaModel>;

void HotMovieListModel::fields(ZQFields<HotMovieListModel>& f)
{
    using S = HotMovieListModel;
    ZQ_KEY(movieId);
    ZQ_KEY(movieTitle);
    ZQ_KEY(rate);
    ZQ_KEY(releaseDate);
    ZQ_KEY(shortDescription);
    ZQ_KEY(originName);
    ZQ_KEY(emotions);
    ZQ_KEY(logoUrl);
    ZQ_KEY(logoUrlOfBig);
    ZQ_KEY(version);
    ZQ_KEY(buyTicketStatus);
    ZQ_KEY(followCount);
    ZQ_KEY(userIsFollow);
}
template class ZQModel<HotMovieListModel>;

void MovieModel::fields(ZQFields<MovieModel>& f)
{
    using S = MovieModel;
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
    ZQ_KEY(seq);
    ZQ_KEY(id);
    ZQ_KEY(title);
    ZQ_KEY(shortTitle);
    ZQ_KEY(movieDes);
    ZQ_KEY(duration);
    ZQ_KEY(director);
    ZQ_KEY(star);
    ZQ_KEY(origin);
    ZQ_KEY(releaseDate);
    ZQ_KEY(emotion);
    ZQ_KEY(rate);
    ZQ_KEY(version);
    ZQ_KEY(shortDescription);
    ZQ_KEY(logoUrl, ZQField::Url);
    ZQ_KEY(logoBigUrl, ZQField::Url);
    ZQ_KEY(logoLandscapeUrl, ZQField::Url);
    ZQ_KEY(followCount);
    ZQ_KEY(userIsFollow);
    ZQ_KEY(buyAvailable);
    // The Date tag turns the reply's date text into the int64 members createdAt and updatedAt.
    ZQ_KEY(createdAt, ZQField::Date);
    ZQ_KEY(updatedAt, ZQField::Date);
}
template class ZQModel<MovieModel>;

void FollowMovieModel::fields(ZQFields<FollowMovieModel>& f)
{
    using S = FollowMovieModel;
    // Here respStatus and follow are plain members with defaults, unlike the optional fields of
    // the other records.
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
    ZQ_KEY(seq);
    ZQ_KEY(movieId);
    ZQ_KEY(follow);
}
template class ZQModel<FollowMovieModel>;
