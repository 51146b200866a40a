#pragma once
// The showtimes of one film in one cinema, one date tab at a time, with the price the signed-in
// user would pay; a row hands its showtime to seat choice. Reloads on "notifition_refreshShowTime"
// (after a member card was bought the prices change), keeping the selected tab.
#include "app/BackViewController.h"
#include "cinema/ShowtimeCell.h"
#include "models/ShowTimeModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/extras/SegmentedControl.h"

#include <cstdint>
#include <memory>

class ShowtimesController : public BackViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<ShowtimesController> create() { return std::make_shared<ShowtimesController>(); }
    ~ShowtimesController() override;

    static constexpr const char* kLoadingTitle = "加载排期，请稍后";
    static constexpr const char* kNoShowtimes = "暂无排期";
    // The loading HUD goes at the latest this long after a load started.
    static constexpr double kLoadGuardSeconds = 15;

    std::int64_t movieId() const { return _movieId; }
    void setMovieId(std::int64_t id) { _movieId = id; }
    std::int64_t cinemaId() const { return _cinemaId; }
    void setCinemaId(std::int64_t id) { _cinemaId = id; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void loadShowTimeData();
    void segmentedControlChangedValue(SegmentedControl& control);
    void onButtonToVip();
    void closeView();
    void hideAlert();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    // Read by tests and by the seat hand-over.
    const std::shared_ptr<ShowTimeModel>& showtimeModel() const { return _showtimeModel; }
    long dateSelectedIndex() const { return _dateSelectedIndex; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<SegmentedControl>& segmentedControl() const { return _segmentedControl; }
    const std::shared_ptr<Button>& adView() const { return _adView; }
    const std::shared_ptr<Label>& noShowtimeLabel() const { return _noShowtimeLabel; }
    const std::shared_ptr<ImageView>& imageViewHead() const { return _imageViewHead; }
    // The date tab titles for the reply's dates: "MM月dd日", with the weekday added on Friday to
    // Sunday ("06月12日 周六").
    static std::vector<std::string> dateTitles(const std::vector<Number>& showDates);

private:
    void refreshData();
    void onCardsAnswered(unsigned long load);
    void initAdView();
    void initNavigation();
    const std::vector<std::shared_ptr<ShowTimesModel>>* selectedGroup() const;
    double tableTop() const;
    void addBelowCloseButton(const std::shared_ptr<View>& view);

    std::int64_t _movieId = 0;
    std::int64_t _cinemaId = 0;
    // The reply the table shows. A new reply waits in `_pendingModel` until the list is rebuilt
    // with it, so that rows asked for meanwhile (a scroll, the table growing when the banner
    // goes) are read from the data the table was laid out with.
    std::shared_ptr<ShowTimeModel> _showtimeModel;
    std::shared_ptr<ShowTimeModel> _pendingModel;
    long _dateSelectedIndex = 0;
    // Each load is numbered; only the answers of the latest one build the list, once.
    unsigned long _load = 0;
    bool _built = false;

    std::shared_ptr<ImageView> _imageViewHead;
    std::shared_ptr<ImageView> _movieLogo;
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<Label> _rateLabel;
    std::shared_ptr<Label> _durationLabel;
    std::shared_ptr<View> _navView;
    std::shared_ptr<SegmentedControl> _segmentedControl;
    std::shared_ptr<Button> _adView;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<Label> _noShowtimeLabel;
    std::shared_ptr<Button> _closeButton;
};
