#pragma once
// The cinema information panel over the home: the current cinema's name, address (with map
// directions), telephones, halls and seats, hours, announcement and features as table rows
// over its background picture, with a close button and "常去影院" to the followed cinemas.
#include "CinemaDetialTableViewCell.h"
#include "models/CinemaModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <memory>

class CinemaDetialTableView : public View,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public ReloadCellDelegate {
public:
    // Posts "notifition_hideRightbutton" and builds the panel.
    static std::shared_ptr<CinemaDetialTableView> create(const Rect& frame, std::shared_ptr<CinemaModel> cinemaModel,
                                                         std::shared_ptr<NavigationController> navigation);
    explicit CinemaDetialTableView(const Rect& frame) : View(frame) {}

    void closeView();
    void onButtonOftenCine();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void reloadCell(double height, bool isExpand, const IndexPath& indexPath) override;

    const std::shared_ptr<CinemaModel>& cinemaModel() const { return _cinemaModel; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<Button>& closeButton() const { return _btnClose; }
    const std::shared_ptr<Button>& oftenCinemaButton() const { return _btnOftenCine; }
    bool isExpand() const { return _isExpand; }

private:
    void initCtrl();
    std::shared_ptr<CinemaDetialTableViewCell> makeCell(const IndexPath& indexPath);
    void animateAway();

    std::shared_ptr<CinemaModel> _cinemaModel;
    std::weak_ptr<NavigationController> _navigation;
    long _cinemaCellCount = 5;
    long _featureCellCount = 0;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<Button> _btnClose;
    std::shared_ptr<Button> _btnOftenCine;
    double _cellHeight = 0;
    bool _isExpand = true;
};
