/*
 * Runs the screen for finding cinemas and choosing some to follow. A search starts from a location
 * fix, from typing or from a scanned code, and every path ends in getCinemaList, which fills
 * _dataArray and the table; only the newest search's answer is shown. Ticks are stored on the
 * cinema models. The add button either follows the ticked cinemas for a signed-in user or stores
 * one cinema locally, then leaves through goBackLater. When location or camera access is off, a
 * settings alert starts a timer that retries the location search until rows arrive or the screen
 * leaves the stack.
 */
#include "SearchResultViewController.h"

#include "ExView/HudOverlayView.h"
#include "ExView/PageStyle.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/device/Camera.h"
#include "platform/device/SystemServices.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SystemAlert.h"
#include "services/ServicesCinema.h"

#include <QString>
#include <fmt/format.h>

namespace {
constexpr const char* kHintLocationOff = "您未开启定位服务，无法帮您找到附近的影院\n上方搜索和扫描二位码也是可以找到影院的";
constexpr const char* kHintTurnOn = "您可以开启定位服务，我们将帮您找到附近的影院";
constexpr const char* kHintNothingFound = "未查询到影院信息";

bool locationAllowed()
{
    return LocationManager::locationServicesEnabled()
        && LocationManager::authorizationStatus() != LocationAuthorizationStatus::Denied;
}
} // namespace

// Stops everything that could call back into this screen after it is gone: the retry timer,
// location updates and any pending goBackLater task keyed on this object.
SearchResultViewController::~SearchResultViewController()
{
    if (_timeRefrush)
        _timeRefrush->invalidate();
    if (_locationMgr)
        _locationMgr->stopUpdatingLocation();
    RunLoop::main().cancelKeyed(this);
}

bool SearchResultViewController::isPureInt(const std::string& text)
{
    // An integer scan that consumes the whole text: optional blanks, a sign, then digits only.
    size_t i = text.find_first_not_of(" \t\n");
    if (i == std::string::npos)
        return false;
    // Only leading blanks are skipped. Worked cases: " -42" is true; "12 " and "12a" are false at
    // the non-digit; "+" is false because nothing follows the sign.
    if (text[i] == '+' || text[i] == '-')
        ++i;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

void SearchResultViewController::viewDidLoad()
{
    view()->setBackgroundColor(Color::rgb(26, 29, 36));
    initCtrl();
    // Coordinates start empty, so a typed search before the first fix sends an empty longitude and
    // latitude.
    _longitude.clear();
    _latitude.clear();
    // After a scan the opener has started the code's search already.
    if (_searchType == 100)
        return;
    checkLocation();
}

void SearchResultViewController::viewWillAppear(bool)
{
    Application::shared().setStatusBarHidden(true);
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
    // Re-applied on each appearance, not only when initCtrl builds the button; it is hidden only
    // while _searchType is 10.
    _btnBack->setHidden(_searchType == 10);
}

void SearchResultViewController::initCtrl()
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    std::weak_ptr<SearchResultViewController> weak = self<SearchResultViewController>();
    // Wraps a member function as a control action that holds the screen weakly, so the buttons
    // never keep it alive and a tap after it is gone does nothing.
    auto action = [weak](void (SearchResultViewController::*method)()) {
        return [weak, method](Control&) {
            if (auto self = weak.lock())
                ((*self).*method)();
        };
    };

    auto outline = View::create(Rect { 15, 22, W - 80, 35 });
    outline->setCornerRadius(35.0 / 2);
    outline->setBorderWidth(1);
    outline->setBorderColor(Color::rgb(72, 74, 80));
    view()->addSubview(outline);
    _searchInput = TextField::create(Rect { 30, 22, W - 95, 35 });
    _searchInput->setTextColor(Color::white());
    _searchInput->setFont(Font::systemFont(14));
    _searchInput->setPlaceholder("搜索影院名称");
    _searchInput->setPlaceholderColor(Color::rgb(128, 128, 128));
    _searchInput->setPlaceholderFont(Font::boldSystemFont(12));
    _searchInput->setReturnKeyType(ReturnKeyType::Done);
    _searchInput->setEnablesReturnKeyAutomatically(true);
    _searchInput->setDelegate(std::static_pointer_cast<TextFieldDelegate>(self<SearchResultViewController>()));
    // Each edit searches at once; getCinemaList's counter makes sure only the last keystroke's
    // answer fills the table.
    _searchInput->addTarget(ControlEvent::EditingChanged, [weak](Control& sender) {
        if (auto self = weak.lock())
            self->searchCinema(static_cast<TextField&>(sender));
    });
    view()->addSubview(_searchInput);
    auto searchIcon = ImageView::create(Rect { outline->frame().maxX() - 36, 22 - 0.5, 36, 36 });
    searchIcon->setImage(Image::named("SearchIcon.png"));
    searchIcon->setUserInteractionEnabled(false);
    view()->addSubview(searchIcon);

    _btnScan = Button::create(Rect { outline->frame().maxX() + 5, 12, 55, 55 });
    _btnScan->setBackgroundImage(Image::named("btn_scan.png"));
    _btnScan->addTarget(ControlEvent::TouchUpInside, action(&SearchResultViewController::onButtonScan));
    view()->addSubview(_btnScan);

    // The line sits at y 78, 21 points under the search field. The table starts just below it and
    // stops 60 points above the screen bottom, where the add and back buttons are.
    auto line = View::create(Rect { 0, 22 + 35 + 21, W, 0.5 });
    line->setBackgroundColor(Color::white(1, 0.1));
    view()->addSubview(line);

    const double tableTop = line->frame().maxY();
    _tableViewCinema = TableView::create(Rect { 0, tableTop, W, H - 60 - tableTop });
    _tableViewCinema->setBackgroundColor(Color::rgb(26, 29, 36));
    _tableViewCinema->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableViewCinema->setDataSource(self<SearchResultViewController>());
    _tableViewCinema->setDelegate(self<SearchResultViewController>());
    view()->addSubview(_tableViewCinema);
    // The shade overlaps the table's last 60 points and lets touches pass through to it.
    auto shade = ImageView::create(Rect { 0, _tableViewCinema->frame().maxY() - 60, W, 60 });
    shade->setImage(Image::named("image_CinemaDown.png"));
    shade->setUserInteractionEnabled(false);
    view()->addSubview(shade);

    _btnAdd = Button::create(Rect { W - 130, H - 55, 115, 40 });
    _btnAdd->setTitle("下一步");
    _btnAdd->setTitleColor(Color::white());
    _btnAdd->setFont(Font::systemFont(17));
    _btnAdd->setCornerRadius(3);
    _btnAdd->setBackgroundColor(Color::white(1, 0.1));
    _btnAdd->setHidden(true);
    _btnAdd->addTarget(ControlEvent::TouchUpInside, action(&SearchResultViewController::onButtonAddCinema));
    view()->addSubview(_btnAdd);

    _labelTip = Label::create(Rect { 20, H / 3, W - 40, 30 });
    _labelTip->setTextColor(Color::white());
    _labelTip->setFont(Font::systemFont(12));
    _labelTip->setTextAlignment(TextAlignment::Center);
    _labelTip->setNumberOfLines(0);
    _labelTip->setHidden(true);
    // The tip starts with the location-off text; getCinemaList swaps in other hints later.
    _labelTip->setText(kHintLocationOff);
    view()->addSubview(_labelTip);

    _btnBack = Button::create(Rect { 10, H - 63, 53, 53 });
    _btnBack->setImage(Image::named("btn_toback.png"), ControlState::Normal);
    _btnBack->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    _btnBack->setHidden(_searchType == 10);
    _btnBack->addTarget(ControlEvent::TouchUpInside, action(&SearchResultViewController::onButtonBack));
    view()->addSubview(_btnBack);
}

// --- Location ----------------------------------------------------------------------------

void SearchResultViewController::checkLocation()
{
    // With access, the search waits for a location fix. Without it, the alert and tip are shown
    // and no search starts until the user acts.
    if (locationAllowed()) {
        getLocalCoordinate();
        return;
    }
    showSettingsAlert("L");
    _labelTip->setHidden(false);
}

void SearchResultViewController::getLocalCoordinate()
{
    // The manager is created once and then reused. After a failure it has been reset, so
    // authorization is requested again here.
    if (!_locationMgr) {
        _locationMgr = LocationManager::create();
        _locationMgr->setDelegate(std::static_pointer_cast<LocationManagerDelegate>(self<SearchResultViewController>()));
        _locationMgr->setDesiredAccuracy(LocationManager::kDesiredAccuracyBest);
        _locationMgr->setDistanceFilter(100);
        _locationMgr->requestWhenInUseAuthorization();
    }
    if (locationAllowed()) {
        _locationMgr->startUpdatingLocation();
        return;
    }
    // Without access, the last stored request body is searched; when none was stored, this shows
    // the turn-on hint.
    getCinemaList(_searchResultData);
}

void SearchResultViewController::locationManagerDidUpdateLocations(LocationManager& manager,
                                                                   const std::vector<Location>& locations)
{
    // Updates stop after the first batch, so each getLocalCoordinate call yields one fix and one
    // search.
    manager.stopUpdatingLocation();
    if (locations.empty())
        return;
    _localCoordinate = locations.front().coordinate;
    // Coordinates are merged into the stored body, keeping its other keys. fmt's {:f} writes six
    // decimals, e.g. 121.5 becomes "121.500000".
    Json body = _searchResultData && _searchResultData->is_object() ? *_searchResultData : Json::object();
    const std::string longitude = fmt::format("{:f}", _localCoordinate.longitude);
    const std::string latitude = fmt::format("{:f}", _localCoordinate.latitude);
    body["longitude"] = longitude;
    body["latitude"] = latitude;
    _searchResultData = body;
    getCinemaList(body);
    // Kept for later typed searches, which send them along with the cinema name.
    _longitude = longitude;
    _latitude = latitude;
}

void SearchResultViewController::locationManagerDidFailWithError(LocationManager& manager, const Error&)
{
    manager.stopUpdatingLocation();
    // Dropped so that the next getLocalCoordinate builds a fresh manager.
    _locationMgr.reset();
    getCinemaList(_searchResultData);
}

// --- Searching ---------------------------------------------------------------------------

void SearchResultViewController::getCinemaList(const std::optional<Json>& body)
{
    view(); // a caller may search before the push
    // Every call bumps the counter, even one with no body, so any answer still on its way from an
    // older call is ignored. For example, typing "a" then "ab" starts searches 1 and 2; if search
    // 1 answers last, its value no longer matches and the answer is dropped.
    const std::uint64_t search = ++_latestSearch;
    if (!body) {
        _tableViewCinema->setHidden(true);
        _labelTip->setHidden(false);
        _labelTip->setText(kHintTurnOn);
        return;
    }
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, true);
    std::weak_ptr<SearchResultViewController> weak = self<SearchResultViewController>();
    ServicesCinema::getCinemaList(
        *body,
        [weak, search](std::vector<std::shared_ptr<CinemaModel>> list) {
            auto self = weak.lock();
            if (!self)
                return;
            // The loading overlay is hidden before the staleness check, since each request showed
            // one.
            HudOverlayView::hideAlertFromView(self->view(), true);
            if (search != self->_latestSearch)
                return;
            self->_tableViewCinema->setHidden(false);
            self->_dataArray.clear();
            // Null entries from the service are skipped, so every row has a model to dereference.
            for (auto& cinema : list)
                if (cinema)
                    self->_dataArray.push_back(cinema);
            self->_tableViewCinema->reloadData();
            if (!self->_dataArray.empty()) {
                self->_labelTip->setHidden(true);
            } else {
                self->_tableViewCinema->setHidden(true);
                self->_labelTip->setHidden(false);
                self->_labelTip->setText(kHintNothingFound);
            }
        },
        [weak, search](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), false);
            if (search != self->_latestSearch)
                return;
            // The error's domain text is what the warning shows.
            Tool::showWarningTip(error.domain, 1);
            self->_tableViewCinema->setHidden(true);
        });
}

void SearchResultViewController::searchCinema(TextField& field)
{
    Analytics::event("seekCinemaEventClickSearch");
    // An input method still composing: wait for the committed text.
    if (field.markedTextRange())
        return;
    const std::string text = field.text();
    // Clearing the field goes back to the location-based list.
    if (text.empty()) {
        getLocalCoordinate();
        return;
    }
    getCinemaList(Json { { "cinemaName", text }, { "longitude", _longitude }, { "latitude", _latitude } });
}

bool SearchResultViewController::textFieldShouldReturn(TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void SearchResultViewController::touchesBegan(const TouchSet&, const Event&)
{
    _searchInput->resignFirstResponder();
    // A tap on the background hides the keyboard. When nothing is typed and the list is empty, it
    // also tries the location search again.
    if (_searchInput->text().empty() && _dataArray.empty())
        getLocalCoordinate();
}

// --- Scanning ----------------------------------------------------------------------------

void SearchResultViewController::onButtonScan()
{
    Analytics::event("seekCinemaEventClickTwoDimensionalCode");
    const auto status = Camera::authorizationStatus();
    // Only a restricted or denied status stops the scan; an undetermined status goes on to the
    // scanner.
    if (status == CameraAuthorizationStatus::Restricted || status == CameraAuthorizationStatus::Denied) {
        showSettingsAlert("C");
        return;
    }
    std::weak_ptr<SearchResultViewController> weak = self<SearchResultViewController>();
    // Each tap replaces the previous delegate; its callbacks reach the screen through a weak
    // reference.
    _scanDelegate = std::make_shared<CodeScanDelegate>();
    _scanDelegate->readerDidScanResult = [weak](CodeScanViewController&, const std::string& text) {
        if (auto self = weak.lock())
            self->readerDidScanResult(text);
    };
    _scanDelegate->readerDidCancel = [weak](CodeScanViewController&) {
        if (auto self = weak.lock())
            self->readerDidCancel();
    };
    auto scan = CodeScanViewController::create();
    scan->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    scan->setDelegate(_scanDelegate);
    if (auto nav = navigationController())
        nav->pushViewController(scan, true);
}

void SearchResultViewController::readerDidScanResult(const std::string& text)
{
    // The value after the first "=" is searched as text, never opened.
    const std::string value = Tool::getCinemaIdOrName(text);
    Log::line("scanned cinema code value: " + value);
    // A search runs only for a code that passes Tool::isQRCodeCorrect and yields a value. A pure
    // integer is sent as cinemaId and anything else as cinemaName, e.g. "1024" versus "abc".
    if (Tool::isQRCodeCorrect(text) && !value.empty()) {
        getCinemaList(Json { { isPureInt(value) ? "cinemaId" : "cinemaName", value } });
        return;
    }
    Tool::showWarningTip("未搜索到结果", 2);
}

void SearchResultViewController::readerDidCancel()
{
    // Cancelling pops the scanner that onButtonScan pushed.
    if (auto nav = navigationController())
        nav->popViewController(true);
}

// --- Ticking and adding ------------------------------------------------------------------

long SearchResultViewController::tableViewNumberOfRowsInSection(TableView&, long) { return long(_dataArray.size()); }

std::shared_ptr<TableViewCell> SearchResultViewController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                        const IndexPath& indexPath)
{
    auto cell
        = tableView.dequeueReusableCell<SearchResultTableViewCell>(SearchResultTableViewCell::kReuseIdentifier);
    if (!cell)
        cell = SearchResultTableViewCell::create();
    cell->setDelegate(std::static_pointer_cast<SearchResultTableViewCellDelegate>(self<SearchResultViewController>()));
    // A row outside _dataArray is returned unfilled rather than read out of range.
    if (indexPath.row >= 0 && size_t(indexPath.row) < _dataArray.size()) {
        const auto& cinema = _dataArray[size_t(indexPath.row)];
        cell->setCellText(*cinema);
        // The tick comes from the model, so a reused cell shows the right state.
        cell->setChecked(cinema->isChecked);
    }
    return cell;
}

void SearchResultViewController::tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || size_t(indexPath.row) >= _dataArray.size())
        return;
    auto& cinema = _dataArray[size_t(indexPath.row)];
    // A missing flag counts as unchecked, so the first tap sets it to 1.
    const bool checked = !(cinema->isChecked && cinema->isChecked->boolValue());
    cinema->isChecked = Number(checked ? 1 : 0);
    // Only a visible cell is updated here; other rows read the flag when they are next configured.
    if (auto cell = std::dynamic_pointer_cast<SearchResultTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->setChecked(cinema->isChecked);
    // The add button shows while at least one cinema is ticked.
    bool any = false;
    for (const auto& c : _dataArray)
        any = any || (c->isChecked && c->isChecked->boolValue());
    _btnAdd->setHidden(!any);
    _searchInput->resignFirstResponder();
}

void SearchResultViewController::onButtonAddCinema()
{
    Analytics::event("seekCinemaEventClickNextBtn");
    std::vector<std::int64_t> ids;
    for (const auto& cinema : _dataArray)
        if (cinema->isChecked && cinema->isChecked->boolValue())
            ids.push_back(cinema->cinemaId ? cinema->cinemaId->longLongValue() : 0);
    auto& center = NotificationCenter::defaultCenter();
    auto me = self<SearchResultViewController>();

    if (Config::isSignedIn()) {
        center.post("notifition_closecountdownview");
        center.post("notifition_closeUserProfleview", me, nullptr, this);
        // _cinemaCount plus the ticked cinemas must stay at 7 or fewer. With 5 already followed,
        // ticking 2 passes and ticking 3 is refused. The two close notifications above are posted
        // before this check, whatever its outcome.
        if (_cinemaCount + ids.size() >= 8) {
            Tool::showWarningTip("只能添加7个影院", 2);
            return;
        }
        if (ids.empty()) {
            Tool::showWarningTip("请选择影院", 2);
            return;
        }
        // Disabled until one of the two answers arrives, so a second tap cannot send the same
        // request again.
        _btnAdd->setEnabled(false);
        HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, true);
        std::weak_ptr<SearchResultViewController> weak = me;
        ServicesCinema::addFollowCinema(
            ids,
            [weak, ids](std::shared_ptr<RequestResult>) {
                auto self = weak.lock();
                if (!self)
                    return;
                HudOverlayView::hideAlertFromView(self->view(), true);
                NotificationCenter::defaultCenter().post("notifition_changeTrue", self, nullptr, self.get());
                self->_btnAdd->setEnabled(true);
                Tool::showSuccessTip("添加成功", 1);
                // After following, the default cinema is checked before the screen leaves.
                self->changeCinema(ids);
            },
            [weak](const Error& error) {
                auto self = weak.lock();
                if (!self)
                    return;
                HudOverlayView::hideAlertFromView(self->view(), true);
                self->_btnAdd->setEnabled(true);
                Tool::showWarningTip(error.domain, 1);
            });
        return;
    }

    // Without sign-in exactly one cinema can be chosen. It is stored both as the user's cinema and
    // in the no-login list.
    center.post("notifition_changeTrue", me, nullptr, this);
    if (ids.size() == 1) {
        Config::saveUserCinemaId(ids.front());
        Tool::saveCinemaIdForNoLogin(Json::array({ ids.front() }));
        goBackLater();
    } else if (ids.size() > 1) {
        Tool::showWarningTip("未登录，只能添加1个影院", 2);
    } else {
        Tool::showWarningTip("请选择影院", 2);
    }
}

void SearchResultViewController::changeCinema(const std::vector<std::int64_t>& ids)
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, true);
    std::weak_ptr<SearchResultViewController> weak = self<SearchResultViewController>();
    ServicesCinema::getDefaultCinema(
        [weak](std::shared_ptr<CinemaModel>) {
            // An existing default leaves nothing more to set, so the screen just leaves.
            if (auto self = weak.lock()) {
                HudOverlayView::hideAlertFromView(self->view(), true);
                self->goBackLater();
            }
        },
        [weak, ids](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // -530: the account has no default cinema yet; the first added one becomes it.
            if (error.code != -530 || ids.empty())
                return;
            // The screen leaves only after this second request succeeds; if it fails, the screen
            // stays.
            ServicesCinema::setDefaultCinema(
                ids.front(),
                [weak](std::shared_ptr<RequestResult>) {
                    Log::line("切换成功");
                    if (auto self = weak.lock())
                        self->goBackLater();
                },
                [](const Error&) { Log::line("切换失败"); });
        });
}

// --- Leaving -----------------------------------------------------------------------------

bool SearchResultViewController::isOnStack() const
{
    auto nav = navigationController();
    if (!nav)
        return false;
    // Compared by address, so this is true only while this exact controller is in the navigation
    // stack.
    for (const auto& vc : nav->viewControllers())
        if (vc.get() == this)
            return true;
    return false;
}

void SearchResultViewController::popScreens(int count)
{
    auto nav = navigationController();
    if (!nav)
        return;
    const auto& stack = nav->viewControllers();
    long index = -1;
    // Scans the whole stack without stopping, so the last entry equal to this controller sets the
    // index; a screen not in the stack pops nothing.
    for (size_t i = 0; i < stack.size(); ++i)
        if (stack[i].get() == this)
            index = long(i);
    if (index < 0)
        return;
    // Goes back count screens from this one, clamped to the root. With the stack [A, B, this], a
    // count of 1 shows B and a count of 2 shows A.
    const long target = std::max(0L, index - count);
    nav->popToViewController(stack[size_t(target)], true);
}

void SearchResultViewController::goBackLater()
{
    std::weak_ptr<SearchResultViewController> weak = self<SearchResultViewController>();
    // Keyed on this object so the destructor's cancelKeyed drops it. After one second it pops only
    // if the screen is still on the stack, so a screen the user has already left triggers no
    // further pop.
    RunLoop::main().afterKeyed(this, "goBack", 1.0, [weak] {
        auto self = weak.lock();
        if (self && self->isOnStack())
            self->popScreens(1);
    });
}

void SearchResultViewController::onButtonBack()
{
    Analytics::event("seekCinemaEventClickReturnBtn");
    // With _searchType 20 the depth depends on the stored no-login cinema id: when one is stored,
    // one screen is popped; when none is, two are.
    if (_searchType == 20) {
        const auto stored = Tool::cutOrderAndTicket(Config::getNotLoginCinemaId());
        popScreens(stored && !stored->empty() ? 1 : 2);
        return;
    }
    popScreens(1);
}

// --- Settings alerts and the retry -------------------------------------------------------

void SearchResultViewController::showSettingsAlert(const std::string& which)
{
    // Remembered for the button handler, which opens the camera or the location settings
    // accordingly; any value other than "C" means location.
    _strSetCamerOrLocation = which;
    const std::string message = which == "C" ? "请在[设置-隐私-相机]中打开相机服务" : "请在[系统设置]中打开定位服务";
    std::weak_ptr<SearchResultViewController> weak = self<SearchResultViewController>();
    auto alert = SystemAlert::create("提示", message, { "设置", "取消" }, [weak](SystemAlert&, long index) {
        if (auto self = weak.lock())
            self->alertViewClickedButtonAtIndex(index);
    });
    alert->show();
}

void SearchResultViewController::alertViewClickedButtonAtIndex(long index)
{
    // Index 0 is the first button in the list above; the other button does nothing.
    if (index != 0)
        return;
    auto& app = Application::shared();
    // The system version is read as a number, e.g. "9.3" gives 9.3. From 9 on, the privacy or
    // location settings are opened directly; below that, the general settings URL is opened when
    // the system can open it.
    const bool nine = QString::fromStdString(Device::current().systemVersion()).toDouble() >= 9;
    if (nine)
        app.openURL(_strSetCamerOrLocation == "C" ? "prefs:root=Privacy" : "prefs:root=LOCATION_SERVICES");
    else if (app.canOpenURL(SystemURLHandlers::kOpenSettingsURLString))
        app.openURL(SystemURLHandlers::kOpenSettingsURLString);
    // The table is shown again and the retry starts whether or not the settings opened.
    _tableViewCinema->setHidden(false);
    startRetry();
}

void SearchResultViewController::startRetry()
{
    if (_timeRefrush)
        _timeRefrush->invalidate();
    // Held weakly: the retry neither keeps the screen alive nor outlives its place on the stack.
    std::weak_ptr<SearchResultViewController> weak = self<SearchResultViewController>();
    // Each second the timer stops itself once the screen is gone, off the stack or has rows.
    // Otherwise it schedules a location search one second later and checks the same conditions
    // again before running it, so the first try comes about two seconds after the tap.
    _timeRefrush = Timer::scheduled(1.0, true, [weak](Timer& timer) {
        auto self = weak.lock();
        if (!self || !self->isOnStack() || !self->_dataArray.empty()) {
            timer.invalidate();
            return;
        }
        RunLoop::main().after(1.0, [weak] {
            auto self = weak.lock();
            if (self && self->isOnStack() && self->_dataArray.empty())
                self->getLocalCoordinate();
        });
    });
}
