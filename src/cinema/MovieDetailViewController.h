#pragma once
// The page of one film in the current cinema: landscape poster, title, rating and version, the
// want-to-see button with its count, the buy button when the film can be booked, the users who
// viewed it, and below the header the film's articles. The page is one vertical scroll: pulling
// the header down opens the synopsis panel, an upward drag hands the screen to the article
// list under a 70-point bar (title, heart, small buy button), and pulling the list back past
// its top brings the header back. Leaving with the back button reports the want-to-see state
// to the carousel ("notifition_changeWantButtonState").
#include "content/MovieActivity.h"
#include "models/CinemaModels.h"
#include "models/UserModel.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class MovieDetailViewController : public ViewController, public ScrollViewDelegate, public MovieActivityDelegate {
public:
    static std::shared_ptr<MovieDetailViewController> create()
    {
        return std::make_shared<MovieDetailViewController>();
    }
    ~MovieDetailViewController() override;

    // Fixed places of the page, in points.
    static constexpr double kPosterBottom = 231;     // the poster ends, the synopsis panel begins
    static constexpr double kViewerRestY = 193;      // the viewer strip behind the poster
    static constexpr double kListTop = 256;          // the article list, and the hand-over offset
    static constexpr double kBarFromOffset = 214;    // the 70-point bar shows from this offset
    static constexpr double kOpenDistance = 30;      // a pull this far opens the synopsis
    static constexpr const char* kNoNetwork = "世界上最遥远的距离就是没网";

    // The synopsis: director and cast lines when known, then release, genre, origin, length and
    // the story.
    static std::string synopsisText(const MovieModel& movie);

    std::int64_t movieId = 0;
    std::int64_t cinemaId = 0;          // 0: not set
    std::int64_t buyTicketStatus = 0;   // non-zero: the film can be booked in that cinema
    std::int64_t btnTag = 0;            // the carousel page, returned when leaving
    std::shared_ptr<MovieModel> movieModel;
    bool isFollow = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void reLoadData();
    void toBack();
    void onButtonPublishAeticle();
    void userMovieFollow(Control& sender);
    void onButtonTicket();
    void onBtnOpenMovieDetail();
    void onBtnCloseMovieDetail();
    void openMovieDetail();
    void closeMovieDetail();

    // MovieActivityDelegate.
    void enableScrollView() override;
    void disableScrollView() override;
    void goTop() override;

    void scrollViewWillBeginDragging(ScrollView& scrollView) override;
    void scrollViewDidScroll(ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) override;

    // The views, for tests.
    const std::shared_ptr<ScrollView>& contentScrollView() const { return _contentScrollView; }
    const std::shared_ptr<View>& movieTopView() const { return _movieTopView; }
    const std::shared_ptr<View>& statusBarBg() const { return _statusBarBg; }
    const std::shared_ptr<View>& movieDetailView() const { return _movieDetailView; }
    const std::shared_ptr<Label>& synopsisLabel() const { return _synopsisLabel; }
    const std::shared_ptr<Button>& movieInfoBtn() const { return _movieInfoBtn; }
    const std::shared_ptr<View>& userHeadView() const { return _userHeadView; }
    const std::shared_ptr<MovieActivity>& actView() const { return _actView; }
    const std::shared_ptr<Button>& attentionBtn() const { return _attentionBtn; }
    const std::shared_ptr<Button>& attentionBtn1() const { return _attentionBtn_1; }
    const std::shared_ptr<Button>& buyButton() const { return _buyButton; }
    const std::shared_ptr<Button>& smallBuyButton() const { return _smallBuyButton; }
    const std::shared_ptr<Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<Label>& rateLabel() const { return _rateLabel; }
    const std::shared_ptr<Label>& versionLabel() const { return _versionLabel; }
    const std::shared_ptr<Label>& wantLookLabel() const { return _wantLookLabel; }
    const std::shared_ptr<Label>& wantLookNumberLabel() const { return _wantLookNumberLabel; }
    std::int64_t wantLookNumber() const { return _wantLookNumber; }

private:
    void getMovieInfo();
    void initCtrl();
    void initMovieTopView();
    void initMovieDetailView();
    void loadViewerList(const std::string& contentType);
    void changeAttentionBtnState(bool followed, std::int64_t count, bool animated);
    void animationLookButton();
    void goLogin(bool forTicket) const;
    void headViewAnimate(double offset, bool isScrollToTop);
    void scrollArticleListViewToTop();
    void setStatusBarHeight(double height);

    std::shared_ptr<ScrollView> _contentScrollView;
    std::shared_ptr<View> _movieTopView;
    std::shared_ptr<View> _statusBarBg;
    std::shared_ptr<MovieActivity> _actView;
    std::shared_ptr<View> _movieDetailView;
    std::shared_ptr<Label> _synopsisLabel;
    std::shared_ptr<Button> _movieInfoBtn;
    std::shared_ptr<View> _userHeadView;
    std::shared_ptr<Label> _viewUserCount;
    std::shared_ptr<Button> _backButton;
    std::shared_ptr<Button> _publishButton;
    std::shared_ptr<Button> _attentionBtn;
    std::shared_ptr<Button> _attentionBtn_1;
    std::shared_ptr<Button> _buyButton;
    std::shared_ptr<Button> _smallBuyButton;
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<Label> _rateLabel;
    std::shared_ptr<Label> _versionLabel;
    std::shared_ptr<ImageView> _wantLookImage;
    std::shared_ptr<Label> _wantLookLabel;
    std::shared_ptr<Label> _wantLookNumberLabel;

    std::int64_t _viewerTotalCount = 0;
    std::vector<std::shared_ptr<BrowseUserModel>> _viewerUserList;
    std::int64_t _wantLookNumber = 0;
    bool _followInFlight = false;
    std::shared_ptr<Timer> _lookTimer;
    std::int64_t _timerNumber = 0;

    bool _isOpenDetail = false;
    bool _isScrollOfArticleListView = false;
    double _lastContentOffset = 0;
};
