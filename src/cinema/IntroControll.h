#pragma once
// The home's film carousel: one page per film, paged horizontally and wrapping around (a copy
// of the last film before the first, of the first after the last); behind the pages the
// posters of the current and the next film cross-fade while the user swipes; over them one
// button for the film at rest: "购票" when it can be booked, else the want-to-see button with
// its count. While the carousel moves, a clear cover on the first window takes every touch.
#include "models/CinemaModels.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class NavigationController;
class IntroView;
class VisualEffectView;

class IntroControll : public View, public ScrollViewDelegate {
public:
    // Want-to-see state of one page.
    struct WantState {
        long long count = 0;
        bool isFollow = false;
    };

    // The list must not be empty.
    static std::shared_ptr<IntroControll> create(const Rect& frame,
                                                 std::vector<std::shared_ptr<HotMovieListModel>> pageArr,
                                                 std::shared_ptr<NavigationController> navigation, bool isArrow,
                                                 std::shared_ptr<CinemaModel> model);
    explicit IntroControll(const Rect& frame);
    ~IntroControll() override;

    void onButtonTicket(Control& sender);
    void onButtonLook(Control& sender);
    // Draws the want-to-see button; when animated the heart is left to the frame animation.
    void changeAttentionBtnState(bool followed, long long count, bool animated);
    // The state table, kept for any number of pages. A page and its wrap-around copy share
    // one state.
    void saveWantLookButton(long index, long long count, bool isFollow);
    std::optional<WantState> getWantLookButton(long index) const;
    // Scrolls the pager to offset x, animated.
    void moveToTargetPosition(double x);
    void changeWantButtonState(const Notification& notification);

    void scrollViewDidScroll(ScrollView& scrollView) override;
    void didMoveToWindow() override;

    std::shared_ptr<CinemaModel> cinemaModel;
    std::shared_ptr<NavigationController> navigation() const { return _navigation.lock(); }
    bool isUserFollow = false;

    // For the home body, tests and benchmarks.
    const std::vector<std::shared_ptr<HotMovieListModel>>& pages() const { return _pages; }
    const std::shared_ptr<ScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<ImageView>& backgroundImage1() const { return _backgroundImage1; }
    const std::shared_ptr<ImageView>& backgroundImage2() const { return _backgroundImage2; }
    const std::shared_ptr<Button>& buyBtn() const { return _buyBtn; }
    const std::shared_ptr<Button>& wantLookBtn() const { return _wantLookBtn; }
    const std::shared_ptr<ImageView>& wantLookImgage() const { return _wantLookImgage; }
    const std::shared_ptr<Label>& wantLookLabel() const { return _wantLookLabel; }
    const std::shared_ptr<Label>& wantLookNumberLabel() const { return _wantLookNumberLabel; }
    const std::shared_ptr<View>& coverView() const { return _coverView; }
    const std::vector<std::shared_ptr<IntroView>>& pageViews() const { return _pageViews; }
    int currentPhotoNum() const { return _currentPhotoNum; }
    int lastPageNum() const { return _lastPageNum; }
    bool isWrapping() const { return _pages.size() > 2; }

private:
    void build(bool isArrow);
    void initShow();
    void initScrollEnd();
    void animationLookButton();
    void changeLookButton();
    void showButton(const std::shared_ptr<Button>& shown, const std::shared_ptr<Button>& hidden, bool animated);
    void loadPosters(int page);
    void removeCover();
    bool signedIn() const;
    void pushLogin();

    std::weak_ptr<NavigationController> _navigation;
    std::shared_ptr<ImageView> _backgroundImage1;
    std::shared_ptr<ImageView> _backgroundImage2;
    std::shared_ptr<ScrollView> _scrollView;
    int _currentPhotoNum = -1;
    int _lastPageNum = 0;
    std::vector<std::shared_ptr<HotMovieListModel>> _pages;
    std::vector<std::shared_ptr<IntroView>> _pageViews;
    std::shared_ptr<Button> _buyBtn;
    std::shared_ptr<ImageView> _wantLookImgage;
    std::shared_ptr<Button> _wantLookBtn;
    std::shared_ptr<Label> _wantLookLabel;
    std::shared_ptr<Label> _wantLookNumberLabel;
    long long _wantLookNumber = 0;
    std::shared_ptr<Timer> _lookTimer;
    long _timerNumber = 2;
    std::map<long, WantState> _lookButtonDict;
    std::shared_ptr<View> _coverView;
    // The blur behind the status bar: taken again each time the carousel comes to rest, not at
    // every frame of a swipe.
    std::shared_ptr<VisualEffectView> _statusBlur;
    double _lastOffsetX = 0;
    double _curOffsetX = 0;
    int _scrollDirection = 0;
    // A want-to-see request is on its way; further taps wait for its answer.
    bool _lookInFlight = false;
    // The carousel is placing itself on its first film: no swipe of the user's yet.
    bool _placing = false;
};
