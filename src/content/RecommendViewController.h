#pragma once
// The page of one daily topic: a header (logo, title, issue badge, calendar button, header
// picture with two shining summary lines, share and like, lunar and calendar date), the
// topic's articles revealed one per pull-up, and a green end footer. Despite its name it is a
// view: the home lays the latest topic over itself (NewestRecommendViewController) and a past
// issue lives in its own screen (OldRecommendView). It pushes screens through its superview's
// next responder when that is a view controller.
//
// Loading: the first request leaves 1 s after creation and is retried every second until one
// succeeds; one request at a time; replies after the first success are ignored.
#include "RecommendCell.h"
#include "RecommendInfo.h"
#include "RecommendListView.h"
#include "RecommendRules.h"
#include "ExView/RefreshControl.h"
#include "activity/ShareView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/extras/ShiningLabel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RecommendViewController : public View,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public RecommendCellDelegate,
                                public RecommendListDelegate,
                                public ShareDelegate {
public:
    static constexpr const char* kNoNetwork = "世界上最遥远的距离就是没网";
    static constexpr const char* kLoading = "加载中...";
    static constexpr long kHeaderImageTag = 1003;
    static constexpr long kCountdownTag = 1004;

    static std::shared_ptr<RecommendViewController> create(const Rect& frame, std::int64_t recommendId);
    explicit RecommendViewController(const Rect& frame) : View(frame) {}
    ~RecommendViewController() override;

    // The loaded topic's logo URL, empty before the first load.
    std::string recommendLogoUrl() const { return _recommendLogoUrl; }
    // The bundle picture shown while the logo loads (empty before the first load).
    std::string recommendLogoPlaceholderImageUrl() const { return _recommendLogoPlaceholderImageUrl; }
    // Shines both summary lines, or once the header exists.
    void shineHeaderSummary();

    // Stops the load retry and the countdown (the page is leaving for good).
    void stopTimers();
    // Stops observing the like, comment and sign-in notifications.
    void clearNotification();

    // RecommendListDelegate
    void closeRecommendList() override;
    void openNewRecommend(std::int64_t recommendId) override;

    // RecommendCellDelegate
    void touchUpComment(const std::shared_ptr<View>& sender) override;
    void touchUpLikeArticle(const std::shared_ptr<View>& sender) override;
    void touchUpShare(const std::shared_ptr<View>& sender) override;
    void touchUpUserLogo(const std::shared_ptr<View>& sender) override;
    void touchUpNick(const std::shared_ptr<View>& sender) override;

    // ShareDelegate
    void touchUpCloseShare() override;

    virtual void onTapRecommendList(bool fromCalendarButton);
    virtual void touchUpShareRecommendImage();
    virtual void initFootView();
    void touchUpLikeRecommend();
    void updateUpdateTime();
    void startUpdateNextTime();
    void stopUpdateNextTime();
    void getRecommendUpdateConfig();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ScrollView& scrollView) override;
    void scrollViewDidScroll(ScrollView& scrollView) override;

    // For the hosts and tests.
    std::int64_t currRecommendId() const { return _currRecommendId; }
    const std::shared_ptr<RecommendInfo>& recommendInfo() const { return _recommendInfo; }
    const std::vector<std::shared_ptr<ArticleInfo>>& displayArticleList() const { return _displayArticleList; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<RefreshControl>& refreshControl() const { return _refreshControl; }
    const std::shared_ptr<RecommendListView>& recommendListView() const { return _viewRecommendList; }
    const std::shared_ptr<Button>& likeButton() const { return _buttonLike; }
    const std::shared_ptr<Button>& calendarButton() const { return _buttonCalendar; }
    const std::shared_ptr<Button>& shareButton() const { return _buttonShare; }
    const std::shared_ptr<Label>& likeCountLabel() const { return _labelRecommendLikeCount; }
    const std::shared_ptr<ShiningLabel>& summaryLabel() const { return _labelRecommendSummary; }
    const std::shared_ptr<ShiningLabel>& summaryLabel2() const { return _labelRecommendSummary2; }
    bool endTipIsShow() const { return _endTipIsShow; }
    topic::IssueTime morningTime() const { return { _morningUpdateHour, _morningUpdateMinte }; }
    topic::IssueTime nightTime() const { return { _nightUpdateHour, _nightUpdateMinte }; }
    bool isLoadingTopic() const { return _loadingTopic; }
    bool isRetrying() const { return _timeReload != nullptr; }
    bool isCountingDown() const { return _timeOfChangRecommendUpdatetime != nullptr; }

protected:
    void setUp(std::int64_t recommendId);
    virtual bool isPastTopic() const { return false; }
    // The footer is in view (a footer whose top is below 0 and whose top + 10 is above the
    // bottom of the screen).
    bool footerInView(const ScrollView& scrollView) const;
    bool allArticlesShown() const;
    void post(const char* name);
    std::shared_ptr<NavigationController> hostNavigation() const;
    void goLogin();
    void goUserIndexPage(const std::shared_ptr<View>& sender);

    double _lastContentOffset = 0;
    std::shared_ptr<TableView> _tableView;

private:
    void loadRecommendData();
    void topicArrived(const std::shared_ptr<ContentBlockModel>& model);
    void topicFailed();
    void loadDataCallBack();
    void addDataToArray();
    void initCtrl();
    void initHeaderView();
    void initRefreshCtrl();
    void refreshEngaged(RefreshDirection direction);
    void loadNextData();
    double getCellHeight(long row);
    void fillCell(RecommendCell& cell, const ArticleInfo& article, bool sizing);
    std::shared_ptr<ArticleInfo> articleOf(const std::shared_ptr<View>& control, IndexPath* path = nullptr) const;
    void drawLike(const IndexPath& path, bool liked, std::int64_t count);
    void drawTopicLike(bool liked, std::int64_t count);
    void reloadRecommendDate();
    void showPictureShare();
    void updateArticleLikeCount(const Notification& n);
    void updateArticleCommentCount(const Notification& n);
    static Color randomColor();

    std::int64_t _currRecommendId = 0;
    std::shared_ptr<RecommendInfo> _recommendInfo;
    std::vector<std::shared_ptr<ArticleInfo>> _displayArticleList;
    std::map<std::string, double> _offscreenCells;
    std::shared_ptr<Timer> _timeReload;
    std::shared_ptr<Timer> _timeOfChangRecommendUpdatetime;
    std::int64_t _morningUpdateHour = 9, _morningUpdateMinte = 0;
    std::int64_t _nightUpdateHour = 18, _nightUpdateMinte = 0;
    bool _loadingTopic = false;
    bool _isLoadingOfArticleLike = false;
    bool _isLoadingOfRecommendLike = false;
    bool _endTipIsShow = false;
    bool _needReloadSummaryAnimation = false;
    std::shared_ptr<RecommendListView> _viewRecommendList;
    std::string _recommendLogoUrl;
    std::string _recommendLogoPlaceholderImageUrl;
    std::shared_ptr<RefreshControl> _refreshControl;
    std::shared_ptr<RefreshControlDelegate> _refreshDelegate;
    std::shared_ptr<RecommendCell> _sizingCell;
    std::shared_ptr<ImageView> _imageRecommendHeader;
    std::shared_ptr<ShiningLabel> _labelRecommendSummary;
    std::shared_ptr<ShiningLabel> _labelRecommendSummary2;
    std::shared_ptr<Label> _labelRecommendLikeCount;
    std::shared_ptr<Button> _buttonLike;
    std::shared_ptr<Button> _buttonCalendar;
    std::shared_ptr<Button> _buttonShare;
    std::shared_ptr<ShareView> _shareView;
    // Loads the header picture for a picture share; the panel opens when it ends.
    std::shared_ptr<ImageView> _pictureShareLoader;
};
