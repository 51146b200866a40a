/*
 * Runs the stand-alone growth page as a view. create logs the page view, asks for the growth
 * record and builds the full-screen table and close button. An accepted growth reply triggers the
 * card-list request, and only that reply reloads the table. The row methods build header, band,
 * gift rows and footer from the two stored models. Closing logs the exit, restores the status bar,
 * animates the page away and may notify the origin screen.
 */
#include "GrowthViewController.h"

#include "core/Config.h"
#include "membership/MembershipRules.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "services/ServicesGrowth.h"

std::shared_ptr<GrowthViewController> GrowthViewController::create(const Rect& frame,
                                                                   const std::shared_ptr<NavigationController>& nav)
{
    Analytics::beginLogPageView("进入成长体系页");
    // self<> needs the page to be owned by a shared_ptr already, so loading and table set-up run
    // here after make_shared rather than in the constructor.
    auto page = std::make_shared<GrowthViewController>(frame, nav);
    page->loadGrowthData();
    page->initCtrl();
    return page;
}

GrowthViewController::GrowthViewController(const Rect& frame, const std::shared_ptr<NavigationController>& nav)
    : View(frame), _growthModel(std::make_shared<GrowthValueModel>()), _navigationController(nav)
{
    _realTimeBlur = BlurOverlayView::create(bounds());
    _realTimeBlur->setTapHandlingEnabled(false);
    addSubview(_realTimeBlur);
    Application::shared().setStatusBarHidden(true);
}

void GrowthViewController::initCtrl()
{
    const double W = Screen::width(), H = Screen::height();
    _tableView = TableView::create(Rect(0, 0, W, H), TableViewStyle::Plain);
    _tableView->setBackgroundColor(Color::clear());
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(self<GrowthViewController>()));
    _tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(self<GrowthViewController>()));
    addSubview(_tableView);

    // Close button at the bottom left: 53 points square, 10 points from the left and bottom edges
    // (H - 63 + 53 = H - 10).
    _btnClose = Button::create(Rect(10, H - 63, 53, 53));
    _btnClose->setImage(Image::named("btn_close.png"));
    _btnClose->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    std::weak_ptr<GrowthViewController> weak = self<GrowthViewController>();
    _btnClose->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonCloseGrowth();
    });
    addSubview(_btnClose);
}

void GrowthViewController::loadGrowthData()
{
    std::weak_ptr<GrowthViewController> weak = self<GrowthViewController>();
    // A reply that does not map reaches both callbacks, failure first: the failure decides.
    auto answered = std::make_shared<bool>(false);
    ServicesGrowth::getUserGrowthValue(
        Config::getCinemaId(),
        [weak, answered](std::shared_ptr<GrowthValueModel> growth) {
            auto s = weak.lock();
            // Once a failure has been seen, a later success is ignored, so the card list is not
            // requested for that load.
            if (!s || *answered)
                return;
            *answered = true;
            // A null record keeps the current model.
            if (growth)
                s->_growthModel = growth;
            // The card list is requested only after a growth reply is accepted; a failed growth
            // request leaves the table without gifts.
            s->getUserCardlist();
        },
        [answered](const Error&) { *answered = true; });
}

void GrowthViewController::getUserCardlist()
{
    std::weak_ptr<GrowthViewController> weak = self<GrowthViewController>();
    ServicesGrowth::getAllOrUnuseCardList(
        Config::getCinemaId(), "",
        [weak](std::shared_ptr<GrowthCardListModel> list) {
            auto s = weak.lock();
            if (!s || !list)
                return;
            s->_cardListModel = list;
            // create builds the table only after loadGrowthData, hence the null check.
            if (s->_tableView)
                s->_tableView->reloadData();
        },
        [](const Error&) {});
}

void GrowthViewController::onButtonCloseGrowth()
{
    Analytics::endLogPageView("退出成长体系页");
    Application::shared().setStatusBarHidden(false);
    membership::animateOut(self());
    if (__isFromView == "activity")
        NotificationCenter::defaultCenter().post("notifition_getAwardData");
    else if (__isFromView == "WebViewActivityCenterVC")
        NotificationCenter::defaultCenter().post("notifition_webViewActivityCenterVCPopToMain");
}

long GrowthViewController::giftCount() const { return _cardListModel ? long(_cardListModel->giftList.size()) : 0; }

// Header, band, one row per gift, then the footer: 2 gifts give 5 rows.
long GrowthViewController::tableViewNumberOfRowsInSection(TableView&, long) { return giftCount() + 3; }

double GrowthViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const long n = giftCount(), row = indexPath.row;
    if (row == 0)
        return 435;
    // Row n + 2 is the footer; with 2 gifts, rows 1 and 4 are 30 points high and rows 2 and 3 are
    // 74.
    if (row == 1 || row == n + 2)
        return 30;
    return 74;
}

std::shared_ptr<TableViewCell> GrowthViewController::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const long n = giftCount(), row = indexPath.row;
    // No cell is reused, so every header row built starts its own profile request.
    auto cell = GrowthTableViewCell::create("GrowthTableViewCell");
    cell->setGrowthDelegate(std::static_pointer_cast<growthDelegate>(self<GrowthViewController>()));
    if (row == 0) {
        cell->setUserAndGrowthCellPostion();
        cell->setUserAndGrowthCellText(_growthModel);
    } else if (row == 1) {
        cell->setSplitLine("可使用的优惠");
    } else if (row <= n + 1) {
        cell->setAwardPostion();
        cell->setAwardCellText(_cardListModel->giftList[size_t(row - 2)]);
    } else {
        auto text = cell->textLabel();
        text->setTextAlignment(TextAlignment::Center);
        text->setTextColor(Color::white());
        text->setFont(n == 0 ? Font::boldSystemFont(14) : Font::systemFont(14));
        text->setText(n == 0 ? "暂时没有可用优惠" : "没有更多优惠");
    }
    return cell;
}
