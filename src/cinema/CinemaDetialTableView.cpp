/*
 * Builds the cinema panel. create stores the model, using an empty model if none is given, takes
 * the two row counts once and lays out the subviews. The table then asks the panel for rows, cells
 * and heights in a single section. makeCell builds a fresh cell for every cell or height request.
 * An expandable cell reports its new height and state through reloadCell, which stores them and
 * reloads that row. Both buttons post "notifition_showRightbutton" to undo the hide posted at
 * creation, then zoom the panel away.
 */
#include "CinemaDetialTableView.h"

#include "MineCinemaViewController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<CinemaDetialTableView> CinemaDetialTableView::create(const Rect& frame,
                                                                     std::shared_ptr<CinemaModel> cinemaModel,
                                                                     std::shared_ptr<NavigationController> navigation)
{
    auto panel = std::make_shared<CinemaDetialTableView>(frame);
    // A null model is replaced by a default one, so later dereferences always have an object.
    panel->_cinemaModel = cinemaModel ? std::move(cinemaModel) : std::make_shared<CinemaModel>();
    panel->_navigation = navigation;
    NotificationCenter::defaultCenter().post("notifition_hideRightbutton");
    panel->_isExpand = true;
    panel->setBackgroundColor(Color::rgb(26, 29, 36));
    // The counts are read once here, and later model changes do not alter the number of rows.
    panel->_cinemaCellCount = CinemaDetialTableViewCell::cinemaCellCount(*panel->_cinemaModel);
    panel->_featureCellCount = CinemaDetialTableViewCell::featureCellCount(*panel->_cinemaModel);
    panel->initCtrl();
    Log::json("cinema information: ", panel->_cinemaModel->toJson());
    return panel;
}

void CinemaDetialTableView::initCtrl()
{
    // The layout uses the screen size, not the frame passed to create.
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    const auto& background = _cinemaModel->defaultBackgroundImgUrl;
    // The picture and its darkening overlay appear only for a non-empty URL.
    if (background && !background->empty()) {
        auto picture = ImageView::create(bounds());
        picture->setImageWithURL(*background);
        addSubview(picture);
        auto darkening = ImageView::create(bounds());
        darkening->setImage(Image::named("imageLoginbackground.png"));
        addSubview(darkening);
    }

    // The table runs from y = 23 to H - 68, which is where the close button starts.
    _tableView = TableView::create(Rect { 0, 23, W, H - 91 });
    _tableView->setBackgroundColor(Color::clear());
    _tableView->setSeparatorColor(Color::clear());
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setDataSource(self<CinemaDetialTableView>());
    _tableView->setDelegate(self<CinemaDetialTableView>());
    addSubview(_tableView);

    // Added after the table, the mask covers its lowest 20 points (H - 88 to H - 68).
    auto mask = ImageView::create(Rect { 0, H - 88, W, 88 });
    mask->setImage(Image::named("black_bottom_mask.png"));
    addSubview(mask);

    _btnClose = Button::create(Rect { 15, H - 68, 53, 53 });
    _btnClose->setImage(Image::named("btn_close.png"), ControlState::Normal);
    _btnClose->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    // The handlers hold the panel weakly, so its own buttons do not keep it alive.
    std::weak_ptr<CinemaDetialTableView> weak = self<CinemaDetialTableView>();
    _btnClose->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->closeView();
    });
    addSubview(_btnClose);

    _btnOftenCine = Button::create(Rect { W - 120, H - 55, 100, 30 });
    _btnOftenCine->setTitle("常去影院");
    _btnOftenCine->setTitleColor(Color::white());
    _btnOftenCine->setFont(Font::systemFont(14));
    _btnOftenCine->setBackgroundColor(Color::clear());
    _btnOftenCine->setBorderWidth(1);
    _btnOftenCine->setBorderColor(Color::rgb(72, 74, 80));
    _btnOftenCine->setCornerRadius(15);
    _btnOftenCine->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonOftenCine();
    });
    addSubview(_btnOftenCine);
}

long CinemaDetialTableView::tableViewNumberOfRowsInSection(TableView&, long)
{
    // Any section index gets the same total of cinema rows plus feature rows.
    return _cinemaCellCount + _featureCellCount;
}

std::shared_ptr<CinemaDetialTableViewCell> CinemaDetialTableView::makeCell(const IndexPath& indexPath)
{
    // No cell reuse: each call builds and lays out a new cell.
    auto cell = CinemaDetialTableViewCell::create();
    cell->setDelegete(self<CinemaDetialTableView>());
    // _isExpand is panel-wide, so every cell built after a reloadCell sees the latest state.
    cell->setCinemaExplainCellFrame(_cinemaModel, indexPath, _isExpand);
    return cell;
}

std::shared_ptr<TableViewCell> CinemaDetialTableView::tableViewCellForRowAtIndexPath(TableView&,
                                                                                     const IndexPath& indexPath)
{
    return makeCell(indexPath);
}

double CinemaDetialTableView::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // The stored height applies only to the sixth row when there are six cinema rows and a height
    // greater than 0 has been reported. For example, with six cinema rows, reloadCell(120, …) on
    // row 5 makes that row 120 high. With five cinema rows, row 5 is the first feature row and is
    // measured.
    if (_cinemaCellCount == 6 && indexPath.row == 5 && _cellHeight > 0)
        return _cellHeight;
    return makeCell(indexPath)->contentHeight();
}

void CinemaDetialTableView::reloadCell(double height, bool isExpand, const IndexPath& indexPath)
{
    _cellHeight = height;
    _isExpand = isExpand;
    // Only that row reloads, and it then takes its height from _cellHeight.
    _tableView->reloadRowsAtIndexPaths({ indexPath }, TableViewRowAnimation::None);
}

void CinemaDetialTableView::animateAway()
{
    std::weak_ptr<CinemaDetialTableView> weak = self<CinemaDetialTableView>();
    // Over 0.3 s the panel grows to 1.3 times its size while fading out. When the animation ends
    // it is hidden and removed. A panel already freed is skipped.
    View::animate(
        0.3,
        [weak] {
            if (auto self = weak.lock()) {
                self->setTransform(Transform::makeScale(1.3, 1.3));
                self->setAlpha(0);
            }
        },
        [weak](bool) {
            if (auto self = weak.lock()) {
                self->setHidden(true);
                self->removeFromSuperview();
            }
        });
}

void CinemaDetialTableView::closeView()
{
    NotificationCenter::defaultCenter().post("notifition_showRightbutton", self<CinemaDetialTableView>(), nullptr,
                                             this);
    animateAway();
}

void CinemaDetialTableView::onButtonOftenCine()
{
    NotificationCenter::defaultCenter().post("notifition_showRightbutton", self<CinemaDetialTableView>(), nullptr,
                                             this);
    animateAway();
    // If the navigation controller is gone, the panel only closes.
    if (auto nav = _navigation.lock()) {
        auto mine = MineCinemaViewController::create();
        mine->setPushType(1);
        nav->pushViewController(mine, true);
    }
}
