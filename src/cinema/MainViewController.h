#pragma once
// The home screen: root of the app's one navigation stack for the life of the process, and the
// hub of its events. It holds the current cinema's home body and floats five controls over it
// (scan, user, "活动中心" with its hint, and the topic button that folds the topic overlay in
// and out); above the body it opens the personal centre, the membership view and the activity
// centre. Other screens steer it by named notifications (see addNotification); every 600 s it
// asks the body to refresh its films.
#include "MovieTheatersView.h"
#include "ExView/CodeScanViewController.h"
#include "account/LoginViewController.h"
#include "content/NewestRecommendViewController.h"
#include "models/MemberModels.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>

class MainViewController : public ViewController, public MovieTheatersDelegate, public LoginViewControllerDelegate {
public:
    static std::shared_ptr<MainViewController> create() { return std::make_shared<MainViewController>(); }

    static constexpr double kRefreshSeconds = 600;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    // The topic overlay is folded (YES) or was last opened (NO); flips at every toggle.
    bool viewIsIn = false;
    // Passed to the home body: YES shows the cinema intro with its countdown at its next load.
    bool isCountDown = false;
    std::shared_ptr<Window> window;
    // Set by the profile screen after a save and by the registration screen after a sign-in
    // with a default cinema; nothing here depends on it.
    bool isRoot = false;
    void setIsRoot(bool root) { isRoot = root; }

    // --- Start-up and events ---------------------------------------------------------------
    void initMainViewCtrl();
    void addNotification();
    void getSystemConfig();
    void getUserInfo();
    void getDefaultCinema();
    void createNoticeTable();
    void loginSuccess();
    // Push hand-over: the userInfo is the push's content ("nid", "ju", "jt").
    void getApnsNotify(const Notification& notification);
    void sleepShowNotice();
    void showWakeupAppMsg();
    void loginSuccessSynCinemaData();
    void runRefreshHotMovieList();
    void runHotMovieList();

    // --- Screen building blocks ------------------------------------------------------------
    void initCtrl();
    void movieTheatersSender();
    void showCountDownView();
    void initCenterLine();
    void showAllButton();
    void hideAllButton();
    void showRecommendButton();
    void hideRecommendButton();
    void openUserCenter();
    void closeUserCenter();
    void closeSetView();
    void openUserVIP(std::shared_ptr<MemberModel> member, std::shared_ptr<GrowthValueModel> growth) override;
    void loadGrowthData();
    void closeUserVIP() override;
    void genieToRect(const Rect& rect, int edge, const std::shared_ptr<View>& view, double duration);
    void noDisplayRecommendView();
    void recommendSwitch(Control& sender);
    void updateRecommendButtonImage();
    void pushContentView(const Notification& notification);
    void toLogin(bool animated);
    void showLoginView();
    void onButtonScan();
    void userBtnTouch();
    void onButtonActivityCenterViewUp();
    // CodeScanDelegate.
    void readerDidScanResult(const std::string& text);
    void readerDidCancel() {}

    // For tests and tools.
    const std::shared_ptr<MovieTheatersView>& movieTheatersView() const { return _MTView; }
    const std::shared_ptr<View>& movieContainer() const { return _movieContainer; }
    const std::shared_ptr<Button>& btnScan() const { return _btnScan; }
    const std::shared_ptr<Button>& userBtn() const { return _userBtn; }
    const std::shared_ptr<ImageView>& imageViewUser() const { return _imageViewUser; }
    const std::shared_ptr<Button>& btnRecommend() const { return _btnRecommend; }
    const std::shared_ptr<ImageView>& imageViewRecommend() const { return _imageViewRecommend; }
    const std::shared_ptr<Button>& btnActivityCenter() const { return _btnActivityCenter; }
    const std::shared_ptr<ImageView>& activityCenterLine() const { return _activityCenterLine; }
    const std::shared_ptr<NewestRecommendViewController>& recommendView() const { return _recommendView; }
    bool viewIsIns() const { return _viewIsIns; }
    const std::shared_ptr<MemberModel>& modelMember() const { return _modelMember; }
    const std::shared_ptr<Timer>& movieListTimer() const { return _movieListTimer; }

private:
    bool signedIn() const;
    // Both fade the five floating controls and hide the topic overlay, flags unchanged.
    void fadeFloatingControls(double alpha);
    template <typename F>
    void observe(const char* name, F handler);

    std::shared_ptr<Button> _btnScan;
    std::shared_ptr<Button> _userBtn;
    std::shared_ptr<ImageView> _imageViewUser;
    std::shared_ptr<Button> _btnRecommend;
    std::shared_ptr<ImageView> _imageViewRecommend;
    std::shared_ptr<Button> _btnActivityCenter;
    std::shared_ptr<ImageView> _activityCenterLine;
    std::shared_ptr<NewestRecommendViewController> _recommendView;
    // The personal centre and the membership view while open (their screens come later).
    std::shared_ptr<View> _userView;
    std::shared_ptr<MovieTheatersView> _MTView;
    std::shared_ptr<View> _movieContainer;
    bool _viewIsIns = false;
    std::shared_ptr<View> _userVIPView;
    std::shared_ptr<MemberModel> _modelMember;
    std::shared_ptr<Timer> _movieListTimer;
    std::shared_ptr<CodeScanDelegate> _scanDelegate;
};
