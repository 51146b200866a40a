/*
 * Builds and drives the membership overlay. create() builds the header, the tabs, a paging scroll
 * view and one table per page, then reads the held card, decides the red dot and loads the user.
 * The pages chosen by membership::decidePages fix the tab widths, the content width and each
 * table's x position. The growth table is fed by the award list from getUserCardlist and the card
 * table by the card list from getMemberCard, and each is reloaded on the main run loop once its
 * reply arrives. Tab taps and swipes both end in cinemaBtnSelect, and buy taps from card cells
 * come back through onBtnBuy to push the order screen.
 */
#include "UserVIPView.h"

#include "ExView/HudOverlayView.h"
#include "account/UserHomeViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"
#include "services/ServicesSystem.h"
#include "services/ServicesUser.h"

namespace {

using membership::GrowthRow;

// Tags on the two tabs, handed back by their taps to cinemaBtnTouch and cinemaBtnSelect; initView
// maps showType 1 and 2 onto them.
constexpr long kGrowthTag = 1;
constexpr long kVipTag = 2;
// Height of the tab row under the header; the pager starts right below it.
constexpr double kVipTabHeight = 35;
// Width of the green underline, centred in a half-width tab: with W 375 its inset is (187.5 - 90)
// / 2 = 48.75.
constexpr double kUnderlineWidth = 90;

// Keeps a 750:246 aspect across the screen width, so a width of 375 points gives a header 123
// points tall.
double headerHeight() { return Screen::width() * 246 / 750; }

// The 3.5- and 4-inch screens keep the red dot nearer the right edge.
bool narrowMode()
{
    // The mode's size is in pixels, not points; a missing mode counts as not narrow.
    auto mode = Device::current().currentMode();
    if (!mode)
        return false;
    // Truncating to int lets the exact pixel sizes of those screens be compared.
    const int w = int(mode->width), h = int(mode->height);
    return (w == 320 && h == 640) || (w == 640 && h == 960) || (w == 640 && h == 1136);
}

} // namespace

// The build order matters: initView must run first because isShowRedDot reveals _imageRedDot,
// which initView creates. searchUserCard must precede isShowRedDot, which reads _isExistUserCard.
std::shared_ptr<UserVIPView> UserVIPView::create(const Rect& frame, const std::shared_ptr<NavigationController>& navigation,
                                                 std::shared_ptr<MemberModel> modelMember,
                                                 std::shared_ptr<GrowthValueModel> modelGrowth, long isShowVipCard)
{
    auto view = std::make_shared<UserVIPView>(frame, navigation, std::move(modelMember), std::move(modelGrowth), isShowVipCard);
    view->initView();
    view->searchUserCard(view->_memberModel);
    view->isShowRedDot(view->_memberModel, view->_growthModel);
    view->getUserInfo();
    return view;
}

// Only stores the records and the start page. The chosen item starts as an empty model, so
// onBtnBuy has something to pass for a card without items.
UserVIPView::UserVIPView(const Rect& frame, const std::shared_ptr<NavigationController>& navigation,
                         std::shared_ptr<MemberModel> modelMember, std::shared_ptr<GrowthValueModel> modelGrowth,
                         long isShowVipCard)
    : View(frame),
      _navigation(navigation),
      _growthModel(std::move(modelGrowth)),
      _memberModel(std::move(modelMember)),
      _memberCardDetialModel(std::make_shared<MemberCardDetialModel>()),
      _showType(isShowVipCard)
{
    setBackgroundColor(membership::kBackground);
}

// --- Building ---------------------------------------------------------------------------------

void UserVIPView::initView()
{
    const double W = Screen::width(), H = Screen::height(), hh = headerHeight();
    // Every control callback below holds only this weak pointer, so a tap after the view is gone
    // does nothing.
    std::weak_ptr<UserVIPView> weak = self<UserVIPView>();

    _header = View::create(Rect(0, 0, W, hh));
    _header->setBackgroundColor(Color::black());
    _header->setClipsToBounds(true);
    addSubview(_header);
    _imageBackground = ImageView::create(_header->bounds());
    _imageBackground->setContentMode(ContentMode::ScaleAspectFill);
    _header->addSubview(_imageBackground);
    // The background image is fetched asynchronously and is set only when the system config
    // replies.
    loadHeaderBackground();

    // The 40-point avatar is vertically centred in the header, and a corner radius of half its
    // side makes it round.
    _btnHead = Button::create(Rect(15, (hh - 40) / 2, 40, 40));
    _btnHead->setCornerRadius(20);
    _btnHead->setClipsToBounds(true);
    _btnHead->setBorderWidth(1);
    _btnHead->setBorderColor(Color::white(1, 0.8));
    _btnHead->setImage(Image::named("UndefinedHeadImg.png"));
    _btnHead->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->toUserHome();
    });
    _header->addSubview(_btnHead);
    _labelNick = Label::create(Rect(65, hh / 2 - 20, 80, 18));
    _labelNick->setFont(Font::systemFont(15));
    _labelNick->setTextColor(Color::white());
    _labelNick->setText("昵称");
    // sizeToFit measures the placeholder text; the frame is then reset to x 65 and height 18,
    // keeping only the measured width, so the gender icon can sit 10 points after it.
    _labelNick->sizeToFit();
    _labelNick->setFrame(Rect(65, hh / 2 - 20, _labelNick->frame().width(), 18));
    _header->addSubview(_labelNick);
    _imageSex = ImageView::create(Rect(_labelNick->frame().maxX() + 10, hh / 2 - 17, 13, 13));
    _header->addSubview(_imageSex);
    _labelCinema = Label::create(Rect(65, hh / 2 + 2, W - 80, 18));
    _labelCinema->setFont(Font::systemFont(15));
    _labelCinema->setTextColor(Color::white());
    // An unstored cinema name shows as empty text.
    _labelCinema->setText(Config::getCinemaName().value_or(""));
    _header->addSubview(_labelCinema);

    // Decided once: the tabs, underline, content width and tables below all follow this and are
    // not rebuilt when the records are replaced later.
    _pages = membership::decidePages(_memberModel.get(), _growthModel.get());

    // Tabs: each page has one; with a single page it spans the row and does nothing.
    const double tabW = _pages.both() ? W / 2 : W;
    // x advances so the card tab sits after the growth tab when both exist, or at 0 when it is
    // alone.
    double x = 0;
    if (_pages.growth) {
        _btnGrowth = makeTab(Rect(x, hh, tabW, kVipTabHeight), "成长任务", kGrowthTag);
        // The growth tab starts selected (black), matching the pager's initial offset of 0.
        _btnGrowth->setTitleColor(Color::black());
        x += tabW;
    }
    if (_pages.cards)
        _btnVip = makeTab(Rect(x, hh, tabW, kVipTabHeight), "VIP特权", kVipTag);
    if (_pages.both()) {
        // The underline starts under the growth tab, 4 points above the bottom of the tab row.
        // Without it, cinemaBtnSelect skips the animation.
        _lineView = View::create(Rect((W / 2 - kUnderlineWidth) / 2, hh + kVipTabHeight - 4, kUnderlineWidth, 2));
        _lineView->setBackgroundColor(membership::kGreen);
        addSubview(_lineView);
    }

    const double pagerTop = hh + kVipTabHeight;
    const double pageH = H - pagerTop;
    _scrollView = ScrollView::create(Rect(0, pagerTop, W, pageH));
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    // One screen width per page. With a single page the width equals W, which
    // scrollViewDidEndDecelerating treats as nothing to track.
    _scrollView->setContentSize(Size(W * _pages.count(), pageH));
    _scrollView->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(self<UserVIPView>()));
    addSubview(_scrollView);
    // pageX puts the card table on the second page only when a growth page precedes it.
    double pageX = 0;
    if (_pages.growth) {
        _tableGrowth = makeTable(Rect(pageX, 0, W, pageH));
        pageX += W;
        // Each page's data is requested only when its table exists, so a missing page makes no
        // request.
        getUserCardlist();
    }
    if (_pages.cards) {
        _tableVip = makeTable(Rect(pageX, 0, W, pageH));
        getMemberCard();
    }

    _btnClose = Button::create(Rect(10, H - 63, 53, 53));
    _btnClose->setImage(Image::named("btn_close.png"));
    _btnClose->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    _btnClose->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->closeView();
    });
    addSubview(_btnClose);

    // Sits over the right end of the tab row; on narrow screens it moves 15 points further right.
    _imageRedDot = ImageView::create(Rect(narrowMode() ? W - 50 : W - 65, hh + 6, 10, 10));
    _imageRedDot->setImage(Image::named("image_tip.png"));
    // Hidden until isShowRedDot decides to show it.
    _imageRedDot->setHidden(true);
    addSubview(_imageRedDot);

    // Acting through cinemaBtnTouch means the requested start page also logs that tab's analytics
    // event and scrolls there with animation.
    if (_pages.both()) {
        if (_showType == 1)
            cinemaBtnTouch(kGrowthTag);
        else if (_showType == 2)
            cinemaBtnTouch(kVipTag);
    }
}

// Every tab starts in the unselected grey. The tap handler captures its own tag by value, so each
// tab reports its own tag.
std::shared_ptr<Button> UserVIPView::makeTab(const Rect& frame, const std::string& title, long tag)
{
    auto tab = Button::create(frame);
    tab->setTag(tag);
    tab->setBackgroundColor(Color::white());
    tab->setTitle(title);
    tab->setFont(Font::systemFont(14));
    tab->setTitleColor(Color::white(0, 0.6));
    if (_pages.both()) {
        std::weak_ptr<UserVIPView> weak = self<UserVIPView>();
        tab->addTarget(ControlEvent::TouchUpInside, [weak, tag](Control&) {
            if (auto s = weak.lock())
                s->cinemaBtnTouch(tag);
        });
    }
    addSubview(tab);
    return tab;
}

// Each table sits in a page-sized container inside the pager. This view is the data source and
// delegate of both tables, and the table callbacks tell them apart by address.
std::shared_ptr<TableView> UserVIPView::makeTable(const Rect& frame)
{
    auto page = View::create(frame);
    _scrollView->addSubview(page);
    auto table = TableView::create(page->bounds(), TableViewStyle::Plain);
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(membership::kBackground);
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self<UserVIPView>()));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self<UserVIPView>()));
    page->addSubview(table);
    return table;
}

void UserVIPView::loadHeaderBackground()
{
    // Holds only a weak link to the image, so a reply that arrives after the view is gone is
    // dropped.
    std::weak_ptr<ImageView> background = _imageBackground;
    ServicesSystem::getSystemConfig(
        Config::getDeviceToken(), Config::getGeTuiId(),
        [background](std::vector<std::shared_ptr<SystemConfigModel>> entries) {
            auto image = background.lock();
            if (!image)
                return;
            for (const auto& entry : entries)
                if (entry && entry->key == "backgroundConfigOfCinemaMemberHeader")
                    image->setImageWithURL(entry->value.value_or(""));
        },
        [](const Error& e) { Log::line("getSystemConfig Error: " + e.message()); });
}

// --- Held card and red dot --------------------------------------------------------------------

void UserVIPView::searchUserCard(const std::shared_ptr<MemberModel>& member)
{
    // Stored for isShowRedDot, which create calls right after this.
    _isExistUserCard = membership::holdsCard(member.get());
}

void UserVIPView::isShowRedDot(const std::shared_ptr<MemberModel>& member, const std::shared_ptr<GrowthValueModel>& growth)
{
    // Here the card page exists when the record lists at least one card.
    const bool cardPage = member && !member->cinemaCardList.empty();
    if (!membership::showsRedDot(Config::getMemberFlag(), _isExistUserCard, growth != nullptr, cardPage))
        return;
    // Showing the dot also stores "NO", so the dot appears only once until the flag is stored as
    // "YES" again.
    _imageRedDot->setHidden(false);
    Config::saveMemberFlag(std::string("NO"));
}

// --- Tabs and swiping ------------------------------------------------------------------------

void UserVIPView::cinemaBtnTouch(long tag)
{
    // The card page is taken to sit at x W, which holds when both pages exist; that is the only
    // case in which this view calls this method.
    const double W = Screen::width();
    if (tag == kGrowthTag) {
        Analytics::event("clickDiamondEventClickGrowthList");
        _scrollView->setContentOffset(Point(0, 0), true);
    } else if (tag == kVipTag) {
        Analytics::event("clickDiamondEventClickVIPPrivilegeList");
        _scrollView->setContentOffset(Point(W, 0), true);
        // Recording page 1 lets scrollViewDidScroll hide the red dot while the animated scroll
        // moves.
        currentPageNum = 1;
    }
    cinemaBtnSelect(tag);
}

void UserVIPView::cinemaBtnSelect(long tag)
{
    const double W = Screen::width();
    if (_btnGrowth)
        _btnGrowth->setTitleColor(tag == kGrowthTag ? Color::black() : Color::white(0, 0.6));
    if (_btnVip)
        _btnVip->setTitleColor(tag == kVipTag ? Color::black() : Color::white(0, 0.6));
    if (!_lineView)
        return;
    // The underline's x is the tab's left edge plus the centring inset: for the card tab with W
    // 375 that is 187.5 + 48.75 = 236.25.
    const double tabX = tag == kVipTag ? W / 2 : 0;
    auto line = _lineView;
    View::animate(0.2, [line, tabX, W] {
        Rect f = line->frame();
        line->setFrame(Rect(tabX + (W / 2 - kUnderlineWidth) / 2, f.y(), f.width(), f.height()));
    });
}

void UserVIPView::scrollViewDidScroll(ScrollView&)
{
    // Runs on every offset change, including the animated scroll started by a card-tab tap.
    if (currentPageNum == 1 && _imageRedDot)
        _imageRedDot->setHidden(true);
}

void UserVIPView::scrollViewDidEndDecelerating(ScrollView& scrollView)
{
    const double W = Screen::width();
    // With one page there is nothing to swipe to, so the tabs and the dot are left alone.
    if (scrollView.contentSize().width <= W)
        return;
    // pageAt turns the resting offset into a page index; page 1 is the card page, because paging
    // is only possible with both pages.
    const long page = membership::pageAt(scrollView.contentOffset().x, W);
    currentPageNum = page;
    if (page == 1) {
        cinemaBtnSelect(kVipTag);
        // Reaching the card page by swiping also hides the red dot.
        _imageRedDot->setHidden(true);
    } else if (page == 0) {
        cinemaBtnSelect(kGrowthTag);
    }
}

// --- Loading ----------------------------------------------------------------------------------

void UserVIPView::getMemberCard()
{
    // The loading overlay is shown on this view and hidden in both reply paths.
    HudOverlayView::showDefaultLoadingAlertOnView(self(), "加载中...", false, false);
    std::weak_ptr<UserVIPView> weak = self<UserVIPView>();
    ServicesMember::getCinemaUserCardList(
        membership::currentCinemaNumber(),
        [weak](std::shared_ptr<MemberModel> member) {
            auto s = weak.lock();
            if (!s)
                return;
            HudOverlayView::hideAlertFromView(s->self(), true);
            // A reply that did not map has been reported as a failure already: keep the rows.
            if (!member)
                return;
            // Both the model and the row array are replaced, so the cells and the order screen see
            // the new cinema, time and card data.
            s->_memberModel = member;
            s->_arrayTable = member->cinemaCardList;
            // The reload is posted to the main run loop and re-locks the weak pointer there, since
            // the view may be gone by then; it is skipped when there is no card table.
            RunLoop::main().post([weak] {
                if (auto s = weak.lock())
                    if (s->_tableVip)
                        s->_tableVip->reloadData();
            });
        },
        [weak](const Error& e) {
            auto s = weak.lock();
            if (!s)
                return;
            HudOverlayView::hideAlertFromView(s->self(), true);
            // A failed request keeps the existing rows and shows the error tip for the returned
            // code.
            ErrorCodeTip::showErrorCodeTip(e.code, e.message(), 2);
        });
}

void UserVIPView::getUserCardlist()
{
    std::weak_ptr<UserVIPView> weak = self<UserVIPView>();
    ServicesGrowth::getCinemaCardList(
        Config::getCinemaId(),
        [weak](std::shared_ptr<NewsOrderListModel> list) {
            auto s = weak.lock();
            // A null list or a failure leaves the award rows as they were, and no tip is shown.
            if (!s || !list)
                return;
            s->_cinemaCardListModel = list;
            RunLoop::main().post([weak] {
                if (auto s = weak.lock())
                    if (s->_tableGrowth)
                        s->_tableGrowth->reloadData();
            });
        },
        [](const Error&) {});
}

void UserVIPView::getUserInfo()
{
    std::weak_ptr<UserVIPView> weak = self<UserVIPView>();
    ServicesUser::getMyInfo(
        [weak](std::shared_ptr<UserModel> user) {
            auto s = weak.lock();
            if (!s || !user)
                return;
            // The avatar, nickname and gender controls come from initView, which create runs
            // before this, so they can be dereferenced.
            membership::showUser(*user, *s->_btnHead, *s->_labelNick, *s->_imageSex);
        },
        [](const Error&) { Tool::showWarningTip("加载个人信息失败", 1); });
}

// Called back by the order screen after a purchase; it reloads the card list behind the loading
// overlay.
void UserVIPView::refreshMemberCard() { getMemberCard(); }

// --- Tables -----------------------------------------------------------------------------------

long UserVIPView::awardCount() const
{
    // No award list yet counts as zero awards, which leaves the growth table with only its
    // progress and section rows.
    return _cinemaCardListModel ? long(_cinemaCardListModel->commonList.size()) : 0;
}

long UserVIPView::tableViewNumberOfRowsInSection(TableView& tableView, long)
{
    // The two tables share this data source and are told apart by address.
    if (&tableView == _tableGrowth.get())
        return membership::growthRowCount(awardCount());
    if (&tableView == _tableVip.get())
        return long(_arrayTable.size());
    return 0;
}

std::shared_ptr<TableViewCell> UserVIPView::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    if (&tableView == _tableGrowth.get())
        return growthCell(indexPath.row);
    // Any table other than the growth table gets a card cell.
    return vipCell(indexPath.row);
}

// A card row's height comes from building and laying out a whole cell for that row, because
// setBuyInfo sets the height from the item blocks it places.
double UserVIPView::tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    if (&tableView == _tableGrowth.get())
        return membership::growthRowHeight(membership::growthRowKind(indexPath.row, awardCount()));
    // A card row is as tall as the built cell says.
    return vipCell(indexPath.row)->rowHeight();
}

// Builds a fresh cell on every call; cells are not reused.
std::shared_ptr<TableViewCell> UserVIPView::growthCell(long row)
{
    const long n = awardCount();
    auto cell = MemberGrowthTableViewCell::create("MemberGrowthTableViewCell");
    switch (membership::growthRowKind(row, n)) {
    case GrowthRow::Progress: cell->setGrowthCellText(_growthModel); break;
    // The section text says whether any award is listed.
    case GrowthRow::Section: cell->setSplitLine(n > 0 ? "有效的成长奖励" : "暂时没有可用优惠"); break;
    case GrowthRow::Award:
        cell->setAwardPostion();
        // Award rows start at row 2, after the progress and section rows, so row 2 shows award 0.
        // The list is non-null here because award rows exist only when awardCount is above zero.
        cell->setAwardCellText(_cinemaCardListModel->commonList[size_t(row - 2)]);
        break;
    case GrowthRow::Footer: {
        auto text = cell->textLabel();
        text->setText("没有更多优惠");
        text->setTextAlignment(TextAlignment::Center);
        text->setFont(Font::systemFont(14));
        text->setTextColor(Color::white(0, 0.6));
        cell->setBackgroundColor(membership::kBackground);
        cell->contentView()->setBackgroundColor(membership::kBackground);
        break;
    }
    }
    return cell;
}

std::shared_ptr<UserVipTableViewCell> UserVIPView::vipCell(long row)
{
    // Every call builds a new cell and points its buy callback at this view.
    auto cell = UserVipTableViewCell::create("UserVipTableViewCell");
    cell->setBuyCardDelegate(std::static_pointer_cast<buyCardDelegate>(self<UserVIPView>()));
    // An out-of-range row yields an empty cell instead of indexing past the array.
    if (row < 0 || size_t(row) >= _arrayTable.size())
        return cell;
    const auto& card = _arrayTable[size_t(row)];
    // setMemberCellData must come before setBuyInfo: it fills the texts and shows or hides the
    // held-card labels, which setBuyInfo then measures and branches on.
    cell->setMemberCellData(card, row, _memberModel);
    cell->setBuyInfo(card, _memberModel);
    return cell;
}

// --- Actions ----------------------------------------------------------------------------------

void UserVIPView::onBtnBuy(Button& button, long index)
{
    // The index is the cell's row; an out-of-range row or a null card does nothing.
    if (index < 0 || size_t(index) >= _arrayTable.size() || !_arrayTable[size_t(index)])
        return;
    auto card = _arrayTable[size_t(index)];
    if (!card->cinemaCardItemList.empty()) {
        // The button's tag is the item index set by the cell; an item that is not found cancels
        // the purchase.
        auto item = card->itemAt(button.tag());
        if (!item)
            return;
        // For a card without items, _memberCardDetialModel keeps whatever it held before, an empty
        // model at first.
        _memberCardDetialModel = item;
    }
    auto order = MemberOrderViewController::create();
    order->set_buyCardModel(_memberCardDetialModel);
    order->set_cardListModel(card);
    // The order screen gets this view as its refresh delegate, which leads back to
    // refreshMemberCard.
    order->set_mDelegate(std::static_pointer_cast<refreshMemberDelegate>(self<UserVIPView>()));
    // Nothing is pushed if the navigation is gone.
    if (auto nav = _navigation.lock())
        nav->pushViewController(order, true);
}

void UserVIPView::toUserHome()
{
    if (auto nav = _navigation.lock())
        nav->pushViewController(UserHomeViewController::create(), true);
}

void UserVIPView::closeView()
{
    Analytics::event("clickDiamondEventClickCloseBtn");
    auto& center = NotificationCenter::defaultCenter();
    // From its host screen the view asks for the show-time refresh and pops that screen; the
    // return skips the animation and the close notifications.
    if (_isFromView == "UserVipViewController") {
        center.post("notifition_refreshShowTime");
        if (auto nav = _navigation.lock())
            nav->popViewController(true);
        return;
    }
    auto me = self<UserVIPView>();
    // The exit animation starts before the notifications are posted, and the view itself is passed
    // as the notification object.
    membership::animateOut(me);
    center.post("notifition_closeUserVIP", std::shared_ptr<View>(me), nullptr, me.get());
    center.post("notifition_showRecommendButton", std::shared_ptr<View>(me), nullptr, me.get());
    // The activity page's pop-to-main is posted only when the origin tag names it, after the other
    // two notifications.
    if (_isFromView == "WebViewActivityCenterVC")
        center.post("notifition_webViewActivityCenterVCPopToMain");
}
