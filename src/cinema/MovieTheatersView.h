#pragma once
// The body of the home screen for the current cinema: settles which cinema to show (the start
// cinema), loads its films into the carousel, and builds the page around it: the cinema's name
// as a tappable title (or "添加电影院" without a cinema), the VIP button with its diamond. Over
// the page it shows the cinema intro with its countdown when the home asks for it, the
// one-time swipe hint, the add-cinema tip while there is no cinema and a retry alert when the
// film list cannot be loaded.
#include "CinemaDetialView.h"
#include "IntroControll.h"
#include "ExView/CustomAlertView.h"
#include "models/CinemaModels.h"
#include "models/GrowthModels.h"
#include "models/MemberModels.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <vector>

class NavigationController;

// What the home body tells the home screen. Both operations are optional.
class MovieTheatersDelegate {
public:
    virtual ~MovieTheatersDelegate() = default;
    // The VIP button was tapped by a signed-in user; either record may be absent.
    virtual void openUserVIP(std::shared_ptr<MemberModel> member, std::shared_ptr<GrowthValueModel> growth) {}
    virtual void closeUserVIP() {}
};

class MovieTheatersView : public View, public CustomAlertViewDelegate {
public:
    static std::shared_ptr<MovieTheatersView> create(const Rect& frame, std::shared_ptr<NavigationController> navigation,
                                                     bool isCountDown);
    explicit MovieTheatersView(const Rect& frame);

    static constexpr double kRetryDelay = 2.0;
    // The position sent with a cinema chosen while signed out.
    static constexpr const char* kLongitude = "116.412004";
    static constexpr const char* kLatitude = "39.947044";

    void setDelegate(std::weak_ptr<MovieTheatersDelegate> delegate) { _delegate = std::move(delegate); }
    std::shared_ptr<MovieTheatersDelegate> delegate() const { return _delegate.lock(); }
    std::shared_ptr<NavigationController> navigation() const { return _navigation.lock(); }

    // Settles the start cinema and loads its films.
    void getDefaultCinema(bool isCountDown);
    // YES: the cinema intro with its countdown; NO: the tips at once.
    void countDown(bool show);
    // Loads the film list of a cinema (an id as a number or text; 0 when absent).
    void getMovieList(const Json& cinemaId);
    void refreshHotMovieList(const Notification& notification);
    void hideScrollViewTip();
    void CinemaDetialViewHide();
    void tapRightButton() override;
    void reGetMovieList();
    // At most one alert on screen; once it is closed, the next failure shows a new one.
    void addAlert();
    // Rebuilds the page in `container` with the films (none: a page without carousel).
    void movieTheatersSender(const std::shared_ptr<View>& container,
                             const std::vector<std::shared_ptr<HotMovieListModel>>& films);
    void currentCinemaExistMemberCard();
    void openUserVip();
    void movieListInit();
    void showAddCinemaTips();
    void hideAddCinemaTips();
    void toMovieTheatersDetail();
    void openAddMovieTheaters();

    std::shared_ptr<CinemaModel> cinemaModel;

    // For the home screen, tests and benchmarks.
    const std::shared_ptr<View>& contentView() const { return _contentView; }
    const std::shared_ptr<IntroControll>& introView() const { return _introView; }
    const std::shared_ptr<CinemaDetialView>& movieCDView() const { return _movieCDView; }
    const std::shared_ptr<Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<Button>& userCardBtn() const { return _userCardBtn; }
    const std::shared_ptr<ImageView>& imageDiamond() const { return _imageDiamond; }
    const std::shared_ptr<ImageView>& tipBack() const { return _tipBack; }
    const std::shared_ptr<Button>& addCinemaTipsBtn() const { return _addCinemaTipsBtn; }
    const std::shared_ptr<Button>& addMovieTheatersBtn() const { return _addMovieTheatersBtn; }
    const std::shared_ptr<CustomAlertView>& customAlert() const { return _customAlert; }
    const std::shared_ptr<MemberModel>& memberModel() const { return _memberModel; }
    const std::shared_ptr<GrowthValueModel>& growthModel() const { return _growthModel; }
    bool notShowAlert() const { return _notShowAlert; }
    bool isExistUserCard() const { return _isExistUserCard; }

private:
    bool hasNamedCinema() const;
    void storeCinema() const;
    void takeFirstCinema(const std::vector<std::shared_ptr<CinemaModel>>& cinemas);

    std::weak_ptr<NavigationController> _navigation;
    std::weak_ptr<MovieTheatersDelegate> _delegate;
    std::shared_ptr<ImageView> _tipBack;
    std::shared_ptr<CustomAlertView> _customAlert;
    std::shared_ptr<ImageView> _imageDiamond;
    std::vector<Image> _arrayDiamond;
    std::shared_ptr<Button> _userCardBtn;
    std::shared_ptr<View> _contentView;
    std::shared_ptr<Button> _addMovieTheatersBtn;
    std::shared_ptr<Button> _addCinemaTipsBtn;
    std::shared_ptr<CinemaDetialView> _movieCDView;
    std::shared_ptr<MemberModel> _memberModel;
    std::shared_ptr<GrowthValueModel> _growthModel;
    std::shared_ptr<ScrollView> _contentScrollView;
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<IntroControll> _introView;
    bool _notShowAlert = false;
    bool _isExistUserCard = false;
};
