/*
 * Lists the user's followed cinemas and lets the user switch the current one, delete others,
 * search for more and confirm. Loading starts with a one-shot location lookup; the position, or a
 * fixed pair when the lookup fails, is sent either to the signed-in list request or, when signed
 * out, with the cinema ids kept on the device. Rows and buttons share one action path,
 * switchOrDelete(), which the button's title or the edit flag steers. Switching and loading set
 * _isChange, an empty list sets _isFirstAddCinema and a notification sets _isCinemaDetial;
 * onButtonOK() reads these flags to choose which notifications to post or how far to pop.
 */
#include "MineCinemaViewController.h"
#include "ServicesNotification.h"

#include "SearchResultViewController.h"
#include "ExView/HudOverlayView.h"
#include "ExView/PageStyle.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SystemAlert.h"
#include "services/ServicesCinema.h"
#include "services/ServicesMember.h"
#include "services/ServicesOrder.h"

#include <QString>
#include <fmt/format.h>

namespace {
// A missing stored id gives 0, and QString::toLongLong gives 0 for text that is not a number, so
// comparisons with Number::valueOrZero ids fall back to 0 on both sides.
std::int64_t currentCinemaId()
{
    const auto id = Config::getCinemaId();
    return id ? QString::fromStdString(*id).toLongLong() : 0;
}

// Shared style of the Edit and Search buttons: clear background with a 1-point grey border.
std::shared_ptr<Button> outlinedButton(const Rect& frame, const std::string& title, double cornerRadius)
{
    auto button = Button::create(frame);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->setFont(Font::systemFont(14));
    button->setBackgroundColor(Color::clear());
    button->setBorderWidth(1);
    button->setBorderColor(Color::rgb(72, 74, 80));
    button->setCornerRadius(cornerRadius);
    return button;
}
} // namespace

MineCinemaViewController::~MineCinemaViewController()
{
    // Stopping updates here keeps the manager from reporting to a controller that is being
    // destroyed.
    NotificationCenter::defaultCenter().removeObserver(this, "notifition_changeTrue");
    if (_locationMgr)
        _locationMgr->stopUpdatingLocation();
}

void MineCinemaViewController::viewDidLoad()
{
    std::weak_ptr<MineCinemaViewController> weak = self<MineCinemaViewController>();
    NotificationCenter::defaultCenter().addObserver(self<MineCinemaViewController>(), "notifition_changeTrue",
                                                    [weak](const Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->modifyChangeStatus();
                                                    });
    // The flags start over on every load, so OK only reacts to switches and additions made since
    // this screen was built.
    _isChange = false;
    _isCinemaDetial = false;
    _isFirstAddCinema = false;
    _isExistUserCard = false;
    if (_pushType == 10 || _pushType == 20) {
        // Right after this screen's own push has finished, so that the navigation shows this
        // screen again when the search goes back.
        RunLoop::main().post([weak] {
            if (auto self = weak.lock())
                self->onButtonSearchCinema();
        });
    }
    view()->setBackgroundColor(Color::rgb(26, 29, 36));
    initCtrl();
    // viewDidAppear() looks up the location again whenever _pushType is 0, so with _pushType 0 the
    // first appearance runs a second lookup, and returning from search reloads the list with any
    // cinema just followed.
    getLocalCoordinate();
}

void MineCinemaViewController::viewWillAppear(bool) { Application::shared().setStatusBarHidden(true); }

void MineCinemaViewController::viewDidAppear(bool)
{
    if (_pushType == 0)
        getLocalCoordinate();
}

void MineCinemaViewController::initCtrl()
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    std::weak_ptr<MineCinemaViewController> weak = self<MineCinemaViewController>();
    // Wraps a member function into a control handler that holds the controller weakly, so the
    // buttons never keep it alive.
    auto action = [weak](void (MineCinemaViewController::*method)()) {
        return [weak, method](Control&) {
            if (auto self = weak.lock())
                ((*self).*method)();
        };
    };

    _labelTitle = Label::create(Rect { 15, 0, W, 80 });
    _labelTitle->setText("我常去的影院");
    _labelTitle->setFont(Font::boldSystemFont(17));
    _labelTitle->setTextColor(Color::white());
    view()->addSubview(_labelTitle);
    auto line = View::create(Rect { 0, 80, W, 0.5 });
    line->setBackgroundColor(Color::white(1, 0.1));
    view()->addSubview(line);

    _btnEdit = outlinedButton({ W - 60, 30, 46, 20 }, "编辑", 10);
    _btnEdit->setTitleColor(Color::white(1, 0.5), ControlState::Highlighted);
    _btnEdit->addTarget(ControlEvent::TouchUpInside, action(&MineCinemaViewController::dataTableSetEditing));
    view()->addSubview(_btnEdit);

    // The table stops 160 points short of the screen height, leaving room below for Search and OK.
    _tableView = TableView::create(Rect { 0, 81, W, H - 160 });
    _tableView->setBackgroundColor(Color::rgb(26, 29, 36));
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setSeparatorColor(Color::clear());
    _tableView->setDataSource(self<MineCinemaViewController>());
    _tableView->setDelegate(self<MineCinemaViewController>());
    view()->addSubview(_tableView);

    _btnSearch = outlinedButton({ 15, H - 70, 100, 30 }, "搜索影院", 15);
    _btnSearch->addTarget(ControlEvent::TouchUpInside, action(&MineCinemaViewController::onButtonSearchCinema));
    view()->addSubview(_btnSearch);

    _btnOK = Button::create(Rect { W - 68, H - 80, 53, 53 });
    _btnOK->setImage(Image::named("btn_ok.png"), ControlState::Normal);
    _btnOK->setImage(Image::named("btn_ok_selected.png"), ControlState::Highlighted);
    _btnOK->addTarget(ControlEvent::TouchUpInside, action(&MineCinemaViewController::onButtonOK));
    view()->addSubview(_btnOK);
}

// Called by "notifition_changeTrue"; afterwards OK takes the changed branch when signed in and the
// _isCinemaDetial branch when not.
void MineCinemaViewController::modifyChangeStatus()
{
    _isChange = true;
    _isCinemaDetial = true;
}

// --- Location and list loads -------------------------------------------------------------

void MineCinemaViewController::getLocalCoordinate()
{
    // The manager is built on the first lookup and reused; only a failed lookup drops it.
    if (!_locationMgr) {
        _locationMgr = LocationManager::create();
        _locationMgr->setDelegate(std::static_pointer_cast<LocationManagerDelegate>(self<MineCinemaViewController>()));
        _locationMgr->setDesiredAccuracy(LocationManager::kDesiredAccuracyBest);
        _locationMgr->setDistanceFilter(100);
        _locationMgr->requestWhenInUseAuthorization();
    }
    // Any status other than Denied starts updates, and the list then loads from the delegate
    // callbacks. Otherwise it loads at once with the last position sent, which before the first
    // fix is empty and sends no location.
    if (LocationManager::locationServicesEnabled()
        && LocationManager::authorizationStatus() != LocationAuthorizationStatus::Denied) {
        _locationMgr->startUpdatingLocation();
        return;
    }
    loadList(_locationResultData);
}

void MineCinemaViewController::locationManagerDidUpdateLocations(LocationManager& manager,
                                                                 const std::vector<Location>& locations)
{
    // Updates stop after the first report, so each lookup loads the list at most once.
    manager.stopUpdatingLocation();
    if (locations.empty())
        return;
    _localCoordinate = locations.front().coordinate;
    // Coordinates go out as six-decimal strings, e.g. 116.4 becomes "116.400000".
    _locationResultData = Json { { "longitude", fmt::format("{:f}", _localCoordinate.longitude) },
                                 { "latitude", fmt::format("{:f}", _localCoordinate.latitude) } };
    loadList(_locationResultData);
}

void MineCinemaViewController::locationManagerDidFailWithError(LocationManager& manager, const Error&)
{
    manager.stopUpdatingLocation();
    // The next lookup starts with a new manager.
    _locationMgr.reset();
    // This fixed pair stands in for a position, so the list still loads without a fix.
    _locationResultData = Json { { "longitude", "161" }, { "latitude", "41" } };
    loadList(_locationResultData);
}

void MineCinemaViewController::loadList(const std::optional<Json>& location)
{
    if (Config::isSignedIn()) {
        getUserCinemaList(location);
        return;
    }
    // Signed-out ids come from the stored string; when none can be read an empty list is sent, and
    // the callee ignores the third argument.
    const auto ids = Tool::cutOrderAndTicket(Config::getNotLoginCinemaId());
    getUserCinemaOffLine(ids.value_or(std::vector<std::string> {}), location, "");
}

void MineCinemaViewController::getUserCinemaList(const std::optional<Json>& location)
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, true);
    std::weak_ptr<MineCinemaViewController> weak = self<MineCinemaViewController>();
    ServicesCinema::getUserCinema(
        location.value_or(Json()),
        [weak](std::vector<std::shared_ptr<CinemaModel>> list) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // With exactly one cinema the Edit button is hidden.
            self->_btnEdit->setHidden(list.size() == 1);
            self->_dataArray = list;
            // An empty list marks the first addition, which onButtonOK() reads.
            if (list.empty())
                self->_isFirstAddCinema = true;
            self->setDefaultCinema(list);
            self->_tableView->reloadData();
        },
        [weak](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), false);
            Tool::showWarningTip(error.domain, 1);
        });
}

// Only the first row flagged as default counts. If its id differs from the stored one, the
// countdown and profile views are closed and _isChange is set; its id is saved either way. For
// stored 12 and a default row 15, both notifications fire and 15 is saved. With no default row
// nothing is saved.
void MineCinemaViewController::setDefaultCinema(const std::vector<std::shared_ptr<CinemaModel>>& list)
{
    for (const auto& cinema : list) {
        if (!cinema || !(cinema->defaultCinema && cinema->defaultCinema->boolValue()))
            continue;
        if (Number::valueOrZero(cinema->cinemaId) != currentCinemaId()) {
            NotificationCenter::defaultCenter().post("notifition_closecountdownview");
            _isChange = true;
            NotificationCenter::defaultCenter().post("notifition_closeUserProfleview",
                                                     self<MineCinemaViewController>(), nullptr, this);
        }
        Config::saveUserCinemaId(cinema->cinemaId ? cinema->cinemaId->toJson() : Json());
        return;
    }
}

void MineCinemaViewController::getUserCinemaOffLine(const std::vector<std::string>& ids,
                                                    const std::optional<Json>& location, const std::string&)
{
    Json numbers = Json::array();
    for (const auto& id : ids)
        numbers.push_back(QString::fromStdString(id).toLongLong());
    if (numbers.size() == 1)
        Tool::saveCinemaIdForNoLogin(Json::array({ fmt::format("{}", numbers[0].get<long long>()) }));
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, true);
    // The position object, when there is one, is copied and cinemaIds is added beside it; with no
    // position the body holds only the ids.
    Json body = location && location->is_object() ? *location : Json::object();
    body["cinemaIds"] = numbers;
    std::weak_ptr<MineCinemaViewController> weak = self<MineCinemaViewController>();
    ServicesCinema::getCinemaListForId(
        body,
        [weak](std::vector<std::shared_ptr<CinemaModel>> list) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->_btnEdit->setHidden(list.size() == 1);
            self->changeCinemaOffline(list);
        },
        [weak](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), false);
            // Code -140 empties the list quietly; any other failure shows the error's domain as a
            // tip.
            if (error.code == -140) {
                self->_dataArray.clear();
                self->_tableView->reloadData();
                return;
            }
            Tool::showWarningTip(error.domain, 1);
        });
}

// Signed-out replies carry no default flag, so the row matching the stored id is marked default
// here, which gives it the tall current layout and hides its button. The flag is written into the
// shared models; null entries are dropped.
void MineCinemaViewController::changeCinemaOffline(const std::vector<std::shared_ptr<CinemaModel>>& list)
{
    const std::int64_t current = currentCinemaId();
    _dataArray.clear();
    for (const auto& cinema : list) {
        if (!cinema)
            continue;
        if (Number::valueOrZero(cinema->cinemaId) == current)
            cinema->defaultCinema = Number(1);
        _dataArray.push_back(cinema);
    }
    _tableView->reloadData();
}

// --- Table -------------------------------------------------------------------------------

std::shared_ptr<CinemaModel> MineCinemaViewController::cinemaAt(long row) const
{
    // Out-of-range rows give null, which callers treat as a no-op.
    return row >= 0 && size_t(row) < _dataArray.size() ? _dataArray[size_t(row)] : nullptr;
}

long MineCinemaViewController::tableViewNumberOfRowsInSection(TableView&, long) { return long(_dataArray.size()); }

double MineCinemaViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    auto cinema = cinemaAt(indexPath.row);
    return cinema && cinema->defaultCinema && cinema->defaultCinema->boolValue() ? 140 : 70;
}

std::shared_ptr<TableViewCell> MineCinemaViewController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                      const IndexPath& indexPath)
{
    // The delegate is set only when a new cell is made; tag and button style are set on every call
    // because a reused cell may belong to another row or mode.
    auto cell = tableView.dequeueReusableCell<MineCinemaTableViewCell>(MineCinemaTableViewCell::kReuseIdentifier);
    if (!cell) {
        cell = MineCinemaTableViewCell::create();
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->setChangeCinemaDelegate(std::static_pointer_cast<ChangeCinemaDelegate>(self<MineCinemaViewController>()));
    }
    if (auto cinema = cinemaAt(indexPath.row))
        cell->cellText(*cinema);
    const auto& button = cell->btnChangeCinema();
    button->setTag(indexPath.row);
    if (_isEditing) {
        button->setTitle("删除");
        button->setBorderColor(Color::rgb(65, 40, 45));
        button->setTitleColor(Color::rgb(220, 83, 83));
        // Cells made after the edit notification never received it, so the check image is set here
        // as well.
        cell->setEdits(true);
    } else {
        button->setTitle("切换");
        button->setBorderColor(Color::rgb(72, 74, 80));
        button->setTitleColor(Color::white());
        cell->setEdits(false);
    }
    return cell;
}

void MineCinemaViewController::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // A tap on a row acts like its button, with the title taken from the edit flag.
    switchOrDelete(indexPath.row, _isEditing ? "删除" : "切换");
}

void MineCinemaViewController::onChangeCinema(Button& button)
{
    // The button's title, set in cellForRow, decides between deletion and switching; its tag is
    // the row.
    switchOrDelete(button.tag(), button.titleForState(ControlState::Normal).value_or(""));
}

void MineCinemaViewController::switchOrDelete(long row, const std::string& title)
{
    auto cinema = cinemaAt(row);
    // The current cinema is never switched or deleted; a title other than the two shown does
    // nothing.
    if (!cinema || (cinema->defaultCinema && cinema->defaultCinema->boolValue()))
        return;
    if (title == "删除") {
        Analytics::event("myFrequentedCinemaEventClickDeleteBtn");
        deleteCinema(Number::valueOrZero(cinema->cinemaId), "delete");
    } else if (title == "切换") {
        Analytics::event("myFrequentedCinemaEventClickHandoverBtn");
        openStartMovieTheaters(cinema);
    }
}

// --- Edit mode and deletion ----------------------------------------------------------------

void MineCinemaViewController::dataTableSetEditing()
{
    if (!_isEditing) {
        Analytics::event("myFrequentedCinemaEventClickEditingBtn");
        // Every live cell receives this and shows or hides its check image; the reload then
        // restyles each row's button.
        NotificationCenter::defaultCenter().post(MineCinemaTableViewCell::kEditNotification, Json { { "edit", "YES" } });
        if (_btnEdit)
            _btnEdit->setTitle("完成");
        _isEditing = true;
        if (_tableView)
            _tableView->reloadData();
        return;
    }
    NotificationCenter::defaultCenter().post(MineCinemaTableViewCell::kEditNotification, Json { { "edit", "NO" } });
    if (_btnEdit)
        _btnEdit->setTitle("编辑");
    _isEditing = false;
    // Leaving edit mode also clears every isChecked flag and reloads.
    editDone();
}

void MineCinemaViewController::editDone()
{
    for (const auto& cinema : _dataArray)
        if (cinema)
            cinema->isChecked = Number(0);
    if (_tableView)
        _tableView->reloadData();
}

void MineCinemaViewController::deleteCinema(std::int64_t cinemaId, const std::string&)
{
    // _cinemaId is kept because the alert's callback runs later and reads it instead of the
    // captured id.
    _cardListModel = std::make_shared<CardListModel>();
    std::weak_ptr<MineCinemaViewController> weak = self<MineCinemaViewController>();
    ServicesMember::getCinemaUserCardList(
        cinemaId,
        [weak, cinemaId](std::shared_ptr<MemberModel> model) {
            auto self = weak.lock();
            // A reply that did not map has already shown its failure: nothing is deleted.
            if (!self || !model)
                return;
            self->_cinemaId = cinemaId;
            auto card = model->firstValidCard();
            self->_isExistUserCard = card != nullptr;
            // Without a valid card the cinema is deleted at once; with one, an alert asks first
            // and only the second choice deletes.
            if (!card) {
                self->deleteCineme(cinemaId, "delete");
                return;
            }
            self->_cardListModel = card;
            self->_isExistUserCard = false;
            const std::string message
                = fmt::format("您在该影院还有“{}”没过期哟，超值优惠不要离开~", card->cinemaCardName.value_or(""));
            auto alert = SystemAlert::create("提示", message, { "取消", "删除" }, [weak](SystemAlert&, long index) {
                auto self = weak.lock();
                if (self && index == 1)
                    self->deleteCineme(self->_cinemaId, "delete");
            });
            alert->show();
        },
        [](const Error& error) { ErrorCodeTip::showErrorCodeTip(error.code, error.domain, 2.0); });
}

void MineCinemaViewController::deleteCineme(std::int64_t cinemaId, const std::string&)
{
    std::weak_ptr<MineCinemaViewController> weak = self<MineCinemaViewController>();
    // Any success reply counts; the tip shows even when the controller is gone, and the list is
    // always reloaded through the signed-in request with the last position sent.
    ServicesCinema::deleteFollowCinema(
        { cinemaId },
        [weak](std::shared_ptr<RequestResult>) {
            Tool::showSuccessTip("删除成功", 1);
            if (auto self = weak.lock())
                self->getUserCinemaList(self->_locationResultData);
        },
        [](const Error&) { Tool::showWarningTip("删除失败", 1); });
}

// --- Switching ---------------------------------------------------------------------------

void MineCinemaViewController::openStartMovieTheaters(const std::shared_ptr<CinemaModel>& cinema)
{
    // An unpaid order would hold seats in the cinema left behind: cancel it beside the switch.
    ServicesOrder::getValidOrderList(
        "",
        [](std::shared_ptr<OrderValidListModel> list) {
            // The cancel request is neither awaited nor checked; errors are dropped and the switch
            // goes ahead regardless.
            if (!list || !list->notPayOrder || !list->notPayOrder->orderId)
                return;
            ServicesOrder::orderCancel(
                *list->notPayOrder->orderId,
                [](std::shared_ptr<CancelOrderModel>) { Log::line("取消订单成功"); }, [](const Error&) {});
        },
        [](const Error&) {});

    const std::int64_t cinemaId = Number::valueOrZero(cinema->cinemaId);
    std::weak_ptr<MineCinemaViewController> weak = self<MineCinemaViewController>();
    ServicesCinema::setDefaultCinema(
        cinemaId,
        [weak, cinemaId](std::shared_ptr<RequestResult>) {
            auto self = weak.lock();
            if (!self)
                return;
            Config::saveMemberFlag("YES");
            // The new id is saved before the list reloads, so setDefaultCinema() then finds the
            // ids equal and does not post the close notifications twice.
            Config::saveUserCinemaId(cinemaId);
            NotificationCenter::defaultCenter().post("notifition_closecountdownview");
            self->_isChange = true;
            self->getUserCinemaList(self->_locationResultData);
            NotificationCenter::defaultCenter().post("notifition_closeUserProfleview", self, nullptr, self.get());
            self->_tableView->scrollToTop(true);
            self->pullNotice();
        },
        [](const Error& error) { ErrorCodeTip::showErrorCodeTip(error.code, error.domain, 1.0); });
}

void MineCinemaViewController::pullNotice()
{
    // Notices are fetched only when signed in, for the cinema id just saved.
    if (!Config::isSignedIn())
        return;
    ServicesNotification::getMessageNotfication(
        Config::getCinemaId(), [] { Log::line("write success"); },
        [](const Error& error) { Log::line(error.message()); });
}

// --- Search and OK -------------------------------------------------------------------------

void MineCinemaViewController::onButtonSearchCinema()
{
    Analytics::event("myFrequentedCinemaEventClickseekCinemaBtn");
    // Setting the flag first makes the toggle below always leave edit mode and restore the Edit
    // title before the search screen opens.
    _isEditing = true;
    dataTableSetEditing();
    auto search = SearchResultViewController::create();
    search->set_searchType(_pushType);
    search->set_cinemaCount(_dataArray.size());
    if (auto nav = navigationController())
        nav->pushViewController(search, true);
    // Clearing _pushType makes viewDidAppear() reload the list when the search screen goes back.
    _pushType = 0;
}

void MineCinemaViewController::onButtonOK()
{
    Analytics::event("myFrequentedCinemaEventClickOKBtn");
    // The button stays disabled after this; nothing here enables it again.
    _btnOK->setEnabled(false);
    auto& center = NotificationCenter::defaultCenter();
    auto me = self<MineCinemaViewController>();
    auto nav = navigationController();
    // Branches are tried in order, so a signed-in user with both _isChange and _isFirstAddCinema
    // set takes the changed branch and the profile view is not closed.
    if (_dataArray.empty()) {
        if (nav)
            nav->popViewController(true);
    } else if (Config::isSignedIn() && _isChange) {
        center.post("notifition_hideRightbutton", me, nullptr, this);
        center.post("notifition_showCountDownView", me, nullptr, this);
    } else if (Config::isSignedIn() && _isFirstAddCinema) {
        center.post("notifition_hideRightbutton", me, nullptr, this);
        center.post("notifition_closeUserProfleview", me, nullptr, this);
        center.post("notifition_showCountDownView", me, nullptr, this);
    } else if (Config::isSignedIn()) {
        if (nav)
            nav->popViewController(true);
    } else if (_isCinemaDetial) {
        center.post("notifition_hideRightbutton", me, nullptr, this);
        center.post("notifition_closecountdownview");
        center.post("notifition_showCountDownView", me, nullptr, this);
    } else if (nav) {
        nav->popToRootViewController(true);
    }
}
