#pragma once
// The cinema search: cinemas near the device, by typed name or by a scanned cinema code. The
// user ticks cinemas and taps "下一步": signed in they are followed (at most 7 in all), signed out
// the one ticked cinema becomes the current one.
#include "ExView/CodeScanViewController.h"
#include "SearchResultTableViewCell.h"
#include "models/CinemaModels.h"
#include "platform/device/Location.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SystemAlert;

class SearchResultViewController : public ViewController,
                                   public LocationManagerDelegate,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public TextFieldDelegate,
                                   public SearchResultTableViewCellDelegate {
public:
    static std::shared_ptr<SearchResultViewController> create()
    {
        return std::make_shared<SearchResultViewController>();
    }
    ~SearchResultViewController() override;

    // 10 after registration (no back button), 20 after login (back may skip the screen below),
    // 100 after a scan on the home screen (no location lookup), others: plain.
    void set_searchType(int type) { _searchType = type; }
    int searchType() const { return _searchType; }
    // Cinemas the user follows already; a signed-in user may follow 7 at most.
    void set_cinemaCount(std::uint64_t count) { _cinemaCount = count; }

    // One search with the body, or, without one, the hint to turn location on. Only the reply
    // to the latest call changes the screen. Loads the view first.
    void getCinemaList(const std::optional<Json>& body);
    // The whole text reads as one integer.
    static bool isPureInt(const std::string& text);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    void touchesBegan(const TouchSet& touches, const Event& event) override;

    void searchCinema(TextField& field);
    void onButtonScan();
    void onButtonAddCinema();
    void onButtonBack();
    void getLocalCoordinate();
    void readerDidScanResult(const std::string& text);
    void readerDidCancel();

    void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) override;
    void locationManagerDidFailWithError(LocationManager& manager, const Error& error) override;
    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return 70; }
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    bool textFieldShouldReturn(TextField& textField) override;

    const std::vector<std::shared_ptr<CinemaModel>>& dataArray() const { return _dataArray; }
    const std::shared_ptr<TableView>& tableViewCinema() const { return _tableViewCinema; }
    const std::shared_ptr<Button>& btnAdd() const { return _btnAdd; }
    const std::shared_ptr<Button>& btnBack() const { return _btnBack; }
    const std::shared_ptr<Button>& btnScan() const { return _btnScan; }
    const std::shared_ptr<TextField>& searchInput() const { return _searchInput; }
    const std::shared_ptr<Label>& labelTip() const { return _labelTip; }
    const std::shared_ptr<Timer>& retryTimer() const { return _timeRefrush; }
    const std::shared_ptr<LocationManager>& locationMgr() const { return _locationMgr; }

private:
    void initCtrl();
    void checkLocation();
    void showSettingsAlert(const std::string& which);
    void alertViewClickedButtonAtIndex(long index);
    void startRetry();
    void changeCinema(const std::vector<std::int64_t>& ids);
    // Goes back one screen 1.0 s later, once however often it is asked within that second, and
    // only while this screen is still on the stack.
    void goBackLater();
    bool isOnStack() const;
    void popScreens(int count);

    int _searchType = 0;
    std::uint64_t _cinemaCount = 0;
    std::optional<Json> _searchResultData;
    std::shared_ptr<LocationManager> _locationMgr;
    LocationCoordinate _localCoordinate;
    std::string _longitude;
    std::string _latitude;
    std::uint64_t _latestSearch = 0;

    std::vector<std::shared_ptr<CinemaModel>> _dataArray;
    std::shared_ptr<TableView> _tableViewCinema;
    std::shared_ptr<Button> _btnAdd;
    std::shared_ptr<TextField> _searchInput;
    std::shared_ptr<Label> _labelTip;
    std::shared_ptr<Button> _btnBack;
    std::shared_ptr<Button> _btnScan;
    std::string _strSetCamerOrLocation;
    std::shared_ptr<Timer> _timeRefrush;
    std::shared_ptr<CodeScanDelegate> _scanDelegate;
};
