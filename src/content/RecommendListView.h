#pragma once
// The calendar of past topic issues over the topic page: one row per day with the morning issue
// ("晨钟") on the left and the evening one ("暮鼓") on the right, unread issues masked, pages
// from "/content/topic/past/v1.2" pulled up one at a time. The issue on screen is merged into
// the first row; tapping it closes the calendar, tapping another opens that issue.
#include "RecommendInfo.h"
#include "models/ContentModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/extras/LoadMoreFooter.h"

#include <cstdint>
#include <memory>
#include <vector>

class RecommendListDelegate {
public:
    virtual ~RecommendListDelegate() = default;
    virtual void closeRecommendList() = 0;
    virtual void openNewRecommend(std::int64_t recommendId) = 0;
};

class RecommendListCellDelegate {
public:
    virtual ~RecommendListCellDelegate() = default;
    // recommendType 1 the morning slot, 0 the evening slot.
    virtual void touchUpRecommend(const std::shared_ptr<View>& logo, std::int64_t recommendType) = 0;
};

class RecommendListCell : public TableViewCell {
public:
    static std::shared_ptr<RecommendListCell> create(const std::string& reuseIdentifier);
    explicit RecommendListCell(const std::string& reuseIdentifier)
        : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
    {
    }

    std::weak_ptr<RecommendListCellDelegate> cellDeleagte;
    std::shared_ptr<ImageView> imageViewMorningLogo;
    std::shared_ptr<ImageView> imageViewMorningMask;
    std::shared_ptr<ImageView> imageViewNightLogo;
    std::shared_ptr<ImageView> imageViewNightMask;
    std::shared_ptr<Label> labelDate;
    std::shared_ptr<Label> labelTitle;
    bool isViewOfMorning = true;
    bool isViewOfNight = true;

    // Adds a mask over each unread slot's logo once, hides it when the slot counts as read.
    void updateFrame();

private:
    void build();
    void updateMask(const std::shared_ptr<ImageView>& logo, std::shared_ptr<ImageView>& mask, bool isView);
};

class RecommendListView : public View,
                          public TableViewDataSource,
                          public TableViewDelegate,
                          public RecommendListCellDelegate {
public:
    static constexpr const char* kNoIssues = "暂无晨钟暮鼓!";
    static constexpr const char* kAllLoaded = "已经全部加载完毕";
    static constexpr const char* kPageName = "主题日历页";

    // Builds the calendar over the screen and asks for page 1.
    static std::shared_ptr<RecommendListView> create(const Rect& frame, std::weak_ptr<RecommendListDelegate> delegate,
                                                     std::shared_ptr<RecommendInfo> currentInfo);
    explicit RecommendListView(const Rect& frame) : View(frame) {}

    // Empties the rows and asks for page 1 again.
    void reloadRecommendList();
    void setDeleagte(std::weak_ptr<RecommendListDelegate> d) { _deleagte = std::move(d); }
    void setCurrentInfo(std::shared_ptr<RecommendInfo> info) { _currentInfo = std::move(info); }
    void onTapClose();

    const std::vector<std::shared_ptr<RecommendPastInfo>>& rows() const { return _arrayList; }
    std::int64_t pageIndex() const { return _pageIndex; }
    bool isShowCur() const { return _isShowCur; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<LoadMoreFooter>& footer() const { return _footer; }
    const std::shared_ptr<Button>& closeButton() const { return _buttonClose; }

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return 80; }
    void touchUpRecommend(const std::shared_ptr<View>& logo, std::int64_t recommendType) override;

private:
    void build();
    void initData();
    void refreshData();
    void pageArrived(unsigned long generation, std::int64_t page, const std::shared_ptr<MorningEveningDrumListModel>& model);
    void pageFailed(unsigned long generation);
    void RefreshTable(std::int64_t page);

    std::vector<std::shared_ptr<RecommendPastInfo>> _arrayList;
    // The last page that arrived: a failed page is asked again at the next pull.
    std::int64_t _pageIndex = 0;
    std::int64_t _totalPageCount = 0;
    unsigned long _generation = 0;
    Image _defaultRecommendLogoOfMorning;
    Image _defaultRecommendLogoOfNight;
    std::shared_ptr<RecommendInfo> _currentInfo;
    bool _isShowCur = false;
    std::weak_ptr<RecommendListDelegate> _deleagte;
    std::shared_ptr<View> _viewHeader;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<LoadMoreFooter> _footer;
    std::shared_ptr<Button> _buttonClose;
};
