#pragma once
// Records of the cinema and film replies: a cinema with its features, a film of a cinema's
// film list, a film's page and the answer to a want-to-see change.
#include "models/ZQModel.h"

struct FeatureListModel : ZQModel<FeatureListModel> {
    std::optional<Number> featureId;
    std::optional<std::string> featureName;
    std::optional<std::string> featureDesc;

    static void fields(ZQFields<FeatureListModel>& f);
};
extern template class ZQModel<FeatureListModel>;

// One cinema as listed ("cinemas") or as the account's default ("cinema").
struct CinemaModel : ZQModel<CinemaModel> {
    std::optional<Number> cinemaId;
    std::optional<Number> distance;                // metres from the position sent
    std::optional<std::string> cinemaName;
    std::optional<std::string> service_intro;
    std::optional<std::string> longitude;
    std::optional<std::string> latitude;
    std::optional<std::string> dlongitude;         // Baidu coordinates
    std::optional<std::string> dlatitude;
    std::optional<std::string> address;
    std::optional<std::string> logoUrl;            // URL
    std::optional<std::string> defaultBackgroundImgUrl; // URL; empty = built-in picture
    std::optional<Number> joinCount;
    std::optional<Number> max;                     // non-zero: an IMAX hall
    std::optional<Number> defaultCinema;           // non-zero: the account's current cinema
    std::optional<Number> isChecked;               // selection mark, set by the screens
    std::optional<Number> hallCount;
    std::optional<Number> seatCount;
    std::optional<std::string> businessStartTime;
    std::optional<std::string> businessEndTime;
    std::optional<Number> canBuyTicket;
    std::optional<Number> canBuyGoods;
    std::vector<std::shared_ptr<FeatureListModel>> featureList;
    std::vector<std::string> phoneNumberList;
    std::optional<std::string> cinemaNotice;

    static void fields(ZQFields<CinemaModel>& f);
};
extern template class ZQModel<CinemaModel>;

// One film of a cinema's film list ("movies"), one carousel page each.
struct HotMovieListModel : ZQModel<HotMovieListModel> {
    std::optional<Number> movieId;
    std::optional<std::string> movieTitle;
    std::optional<Number> rate;
    std::optional<std::string> releaseDate;
    std::optional<std::string> shortDescription;
    std::optional<std::string> originName;
    std::optional<std::string> emotions;
    std::optional<std::string> logoUrl;
    std::optional<std::string> logoUrlOfBig;
    std::optional<std::string> version;
    std::optional<Number> buyTicketStatus;         // non-zero: tickets on sale
    std::optional<Number> followCount;
    std::optional<Number> userIsFollow;

    static void fields(ZQFields<HotMovieListModel>& f);
};
extern template class ZQModel<HotMovieListModel>;

// A film's page: the whole reply of "/movie/getMovie", its own status included.
struct MovieModel : ZQModel<MovieModel> {
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;
    std::optional<std::string> seq;
    std::optional<Number> id;
    std::optional<std::string> title;
    std::optional<std::string> shortTitle;
    std::optional<std::string> movieDes;
    std::optional<std::string> duration;
    std::optional<std::string> director;
    std::optional<std::string> star;
    std::optional<std::string> origin;
    std::optional<std::string> releaseDate;
    std::optional<std::string> emotion;
    std::optional<std::string> rate;
    std::optional<std::string> version;
    std::optional<std::string> shortDescription;
    std::optional<std::string> logoUrl;            // URL
    std::optional<std::string> logoBigUrl;         // URL
    std::optional<std::string> logoLandscapeUrl;   // URL
    std::optional<Number> followCount;
    std::optional<Number> userIsFollow;
    std::optional<Number> buyAvailable;
    std::optional<std::int64_t> createdAt;         // "yyyy-MM-dd HH:mm:ss"
    std::optional<std::int64_t> updatedAt;

    static void fields(ZQFields<MovieModel>& f);
};
extern template class ZQModel<MovieModel>;

// The reply of "/user/addOrCancelFollowMovie": "respStatus" and "follow" are required.
struct FollowMovieModel : ZQModel<FollowMovieModel> {
    long long respStatus = 0;
    std::optional<std::string> respMsg;
    std::optional<std::string> seq;
    std::optional<std::string> movieId;
    bool follow = false;                           // the want-to-see state after the change

    static void fields(ZQFields<FollowMovieModel>& f);
};
extern template class ZQModel<FollowMovieModel>;
