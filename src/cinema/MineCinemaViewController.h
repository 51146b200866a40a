#pragma once
// "我常去的影院": the cinemas the user follows (the server's list when signed in, the one cinema
// chosen while signed out otherwise) with distances from the device, the current cinema marked.
// A row switches the current cinema or, in edit mode, unfollows it (warning about a valid
// member card held there); "搜索影院" opens the cinema search; OK hands the choice back to the
// home screen through notifications.
#include "MineCinemaTableViewCell.h"
#include "models/CinemaModels.h"
#include "models/MemberModels.h"
#include "platform/device/Location.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

class MineCinemaViewController : public ViewController,
                                 public ChangeCinemaDelegate,
                                 public LocationManagerDelegate,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
public:
    static std::shared_ptr<MineCinemaViewController> create() { return std::make_shared<MineCinemaViewController>(); }
    ~MineCinemaViewController() override;

    // How the screen was opened: 0 the home's add button (reloads at every appearance), 1 the
    // panels and the personal centre, 10 after registration and 20 after login (both open the
    // search at once). Becomes 0 once the search was opened from here.
    void setPushType(int pushType) { _pushType = pushType; }
    int pushType() const { return _pushType; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void modifyChangeStatus();
    void getLocalCoordinate();
    void getUserCinemaList(const std::optional<Json>& location);
    void getUserCinemaOffLine(const std::vector<std::string>& ids, const std::optional<Json>& location,
                              const std::string& type);
    void setDefaultCinema(const std::vector<std::shared_ptr<CinemaModel>>& list);
    void changeCinemaOffline(const std::vector<std::shared_ptr<CinemaModel>>& list);
    void onChangeCinema(Button& button) override;
    void dataTableSetEditing();
    void editDone();
    void deleteCinema(std::int64_t cinemaId, const std::string& type);
    void deleteCineme(std::int64_t cinemaId, const std::string& type);
    void openStartMovieTheaters(const std::shared_ptr<CinemaModel>& cinema);
    void pullNotice();
    void onButtonSearchCinema();
    void onButtonOK();

    void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) override;
    void locationManagerDidFailWithError(LocationManager& manager, const Error& error) override;

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<CinemaModel>>& dataArray() const { return _dataArray; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<Button>& editButton() const { return _btnEdit; }
    const std::shared_ptr<Button>& okButton() const { return _btnOK; }
    const std::shared_ptr<Button>& searchButton() const { return _btnSearch; }
    const std::shared_ptr<LocationManager>& locationMgr() const { return _locationMgr; }
    const std::optional<Json>& locationResultData() const { return _locationResultData; }
    bool isEditing() const { return _isEditing; }
    bool isChange() const { return _isChange; }

private:
    void initCtrl();
    // The list load for the sign-in state, with the given location body (or none).
    void loadList(const std::optional<Json>& location);
    void switchOrDelete(long row, const std::string& title);
    std::shared_ptr<CinemaModel> cinemaAt(long row) const;

    int _pushType = 0;
    std::vector<std::shared_ptr<CinemaModel>> _dataArray;
    bool _isEditing = false;
    bool _isChange = false;
    bool _isCinemaDetial = false;
    bool _isFirstAddCinema = false;
    bool _isExistUserCard = false;
    std::int64_t _cinemaId = 0;
    std::shared_ptr<CardListModel> _cardListModel;
    std::optional<Json> _locationResultData;
    std::shared_ptr<LocationManager> _locationMgr;
    LocationCoordinate _localCoordinate;

    std::shared_ptr<Label> _labelTitle;
    std::shared_ptr<Button> _btnEdit;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<Button> _btnSearch;
    std::shared_ptr<Button> _btnOK;
};
