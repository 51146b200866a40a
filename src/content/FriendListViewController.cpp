/*
 * Shows the users who follow one user, fetched page by page through
 * ServicesUser::getUserFollowerList into FriendTableViewCell rows. viewDidLoad builds the screen
 * and asks for the first page. After that, each pull on the LoadMoreFooter calls loadData again.
 * _loading lets only one request run at a time, and pageArrived appends the page, advances
 * _pageIndex and closes the footer on the last page. Scrolling fades the back and home buttons.
 * Tool::countPlusPlus is called with "+" on load, "-" once the screen leaves the stack and "0"
 * from the home button, and Tool::getViewCount decides whether the home button shows.
 */
#include "FriendListViewController.h"

#include "ExView/HudOverlayView.h"
#include "account/UserHomeViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "services/ServicesUser.h"

namespace {
const Color kDark = Color::rgb(26, 29, 36);
}

// Subviews are built once, when a cell is created. A reused cell keeps them, so setHeadImg only
// has to change their contents.
std::shared_ptr<FriendTableViewCell> FriendTableViewCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<FriendTableViewCell>(reuseIdentifier);
    cell->build();
    return cell;
}

void FriendTableViewCell::build()
{
    const double W = Screen::main().bounds().width();
    setBackgroundColor(kDark);
    contentView()->setBackgroundColor(kDark);
    _headImg = ImageView::create(Rect { 20, 10, 33, 33 });
    _headImg->setCornerRadius(16);
    _headImg->setClipsToBounds(true);
    contentView()->addSubview(_headImg);
    _nickName = Label::create(Rect { 60, 0, 200, 50 });
    _nickName->setTextColor(Color::white());
    _nickName->setFont(Font::systemFont(14));
    contentView()->addSubview(_nickName);
    // A half-point line at y 49.5 forms the bottom edge of the 50-point row, inset 15 points from
    // the left.
    auto line = View::create(Rect { 15, 49.5, W - 15, 0.5 });
    line->setBackgroundColor(Color::rgb(231, 224, 217).withAlpha(0.1));
    contentView()->addSubview(line);
    auto selected = View::create(Rect { 0, 0, W, 50 });
    selected->setBackgroundColor(Color::black());
    setSelectedBackgroundView(selected);
}

void FriendTableViewCell::setHeadImg(const std::string& url, const std::string& nickName)
{
    // The bundled head image is passed as the placeholder for the URL load.
    _headImg->setImageWithURL(url, Image::named("UndefinedHeadImg.png"));
    _nickName->setText(nickName);
}

void FriendListViewController::viewWillAppear(bool)
{
    // This call pairs with the end call in viewWillDisappear, so each appearance is logged as one
    // page view.
    Analytics::beginLogPageView("进入个人好友列表页");
}

void FriendListViewController::viewWillDisappear(bool) { Analytics::endLogPageView("退出个人好友列表页"); }

void FriendListViewController::viewDidDisappear(bool)
{
    // Covering this screen with a pushed user page does not take the count back. Only leaving the
    // stack does, which matches the single "+" in viewDidLoad.
    if (Tool::hasLeftNavigationStack(*this))
        Tool::countPlusPlus("-");
}

void FriendListViewController::viewDidLoad()
{
    const Rect screen = Screen::main().bounds();
    const double W = screen.width(), H = screen.height();
    view()->setBackgroundColor(kDark);
    Tool::countPlusPlus("+");
    // Starting from page 0 with an empty list makes the first loadData ask for page 1.
    _pageIndex = 0;
    _dataArray.clear();

    auto icon = ImageView::create(Rect { 18, 29, 33, 33 });
    icon->setImage(Image::named("FriendList.png"));
    view()->addSubview(icon);
    _titleLabel = Label::create(Rect { 56, 35, 200, 17 });
    _titleLabel->setText("关注" + _userName + "的人");
    _titleLabel->setTextColor(Color::white());
    _titleLabel->setFont(Font::systemFont(17));
    _titleLabel->sizeToFit();
    view()->addSubview(_titleLabel);

    // The list starts at y 67, below the icon and title row.
    _dataTable = TableView::create(Rect { 0, 67, W, H - 67 });
    _dataTable->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _dataTable->setBackgroundColor(kDark);
    _dataTable->setDataSource(std::static_pointer_cast<TableViewDataSource>(self<FriendListViewController>()));
    _dataTable->setDelegate(std::static_pointer_cast<TableViewDelegate>(self<FriendListViewController>()));
    view()->addSubview(_dataTable);
    std::weak_ptr<FriendListViewController> weak = self<FriendListViewController>();
    _footer = LoadMoreFooter::attach(_dataTable, [weak] {
        if (auto self = weak.lock())
            self->loadData();
    });
    _footer->setTextColor(Color::white());

    _btnBack = Button::create(Rect { 10, H - 63, 53, 53 });
    _btnBack->setImage(Image::named("btn_toback.png"));
    _btnBack->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    _btnBack->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->toBack();
    });
    view()->addSubview(_btnBack);
    _btnGoHome = Button::create(Rect { 73, H - 63, 53, 53 });
    _btnGoHome->setBackgroundImage(Image::named("btn_home.png"));
    _btnGoHome->setBackgroundImage(Image::named("btn_home_selected.png"), ControlState::Highlighted);
    _btnGoHome->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonHome();
    });
    // Hidden up to a count of 4, so it first shows at 5. showButtons uses the same limit when it
    // fades the button back in.
    _btnGoHome->setHidden(Tool::getViewCount() <= 4);
    view()->addSubview(_btnGoHome);

    loadData();
}

void FriendListViewController::loadData()
{
    // A pull while a request is still running sends nothing. The running request ends the footer's
    // refreshing when it returns.
    if (_loading)
        return;
    _loading = true;
    // This is the page after the last one that arrived. For example, once page 2 has arrived, the
    // next request asks for page 3.
    const std::int64_t page = _pageIndex + 1;
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, true);
    std::weak_ptr<FriendListViewController> weak = self<FriendListViewController>();
    ServicesUser::getUserFollowerList(
        _userId, page,
        [weak, page](std::shared_ptr<UserListModel> model) {
            if (auto self = weak.lock())
                self->pageArrived(page, model);
        },
        [weak](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            // The flag is cleared before the tip so that a later pull can send its request.
            self->_loading = false;
            // The loading box stays until tapped; the next pull asks for the same page.
            ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2);
            self->_footer->endRefreshing();
        });
}

void FriendListViewController::pageArrived(std::int64_t page, const std::shared_ptr<UserListModel>& model)
{
    _loading = false;
    // A reply without a record: the loading box stays until tapped, the next pull asks again.
    if (!model) {
        _footer->endRefreshing();
        return;
    }
    HudOverlayView::hideAlertFromView(view(), false);
    _pageIndex = page;
    // A missing total counts as 0. Since _pageIndex is at least 1 here, the list is then treated
    // as finished.
    _pageTotalCount = model->total_page ? model->total_page->longLongValue() : 0;
    // Null users are skipped, so every entry in _dataArray can be dereferenced by the table
    // callbacks.
    for (const auto& user : model->user_list)
        if (user)
            _dataArray.push_back(user);
    _dataTable->reloadData();
    _footer->endRefreshing();
    // While pages remain, the footer stays ready for another pull. For example, after page 1 of 3
    // the method returns here.
    if (_pageIndex < _pageTotalCount)
        return;
    // On the last page the footer shows the total row count. It shows the empty title only when
    // page 1 itself brought no users.
    _footer->setTitle(_pageIndex == 1 && _dataArray.empty() ? std::string("暂无好友")
                                                             : std::to_string(_dataArray.size()) + "个人",
                      LoadMoreState::NoMoreData);
    _footer->endRefreshingWithNoMoreData();
}

long FriendListViewController::tableViewNumberOfRowsInSection(TableView&, long) { return long(_dataArray.size()); }

std::shared_ptr<TableViewCell> FriendListViewController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                        const IndexPath& indexPath)
{
    // A reused cell of another type casts to null and is replaced by a new FriendTableViewCell.
    auto cell = std::dynamic_pointer_cast<FriendTableViewCell>(tableView.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell)
        cell = FriendTableViewCell::create("Cell");
    const size_t row = size_t(indexPath.row);
    if (row < _dataArray.size())
        cell->setHeadImg(_dataArray[row]->portrait_url.value_or(""), _dataArray[row]->nickname.value_or(""));
    return cell;
}

void FriendListViewController::tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // The row is deselected right away, so its highlight does not stay when the user comes back.
    tableView.deselectRowAtIndexPath(indexPath, false);
    const size_t row = size_t(indexPath.row);
    if (row >= _dataArray.size())
        return;
    Analytics::event("personalCenterEvent19");
    Analytics::event("personalCenterEvent20");
    auto page = UserHomeViewController::create();
    // A user without an id counts as 0.
    const std::int64_t id = _dataArray[row]->id ? _dataArray[row]->id->longLongValue() : 0;
    // The own row opens the own page.
    if (id != Config::getUserId())
        page->setUserId(id);
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void FriendListViewController::scrollViewWillBeginDragging(ScrollView& scrollView)
{
    // The offset at the start of the drag is the reference point for every scroll event in that
    // drag.
    _lastContentOffset = scrollView.contentOffset().y;
}

void FriendListViewController::scrollViewDidScroll(ScrollView& scrollView)
{
    const double y = scrollView.contentOffset().y;
    // Direction is judged against the drag's start, not the previous event. For example, with a
    // drag starting at 300, the buttons show at 280 and hide at 320. An equal offset changes
    // nothing.
    if (y < _lastContentOffset)
        showButtons(true);
    else if (y > _lastContentOffset)
        showButtons(false);
}

void FriendListViewController::showButtons(bool show)
{
    auto back = _btnBack;
    auto home = _btnGoHome;
    // Only the back button's alpha decides whether to animate. A fade starts only from fully
    // hidden (0) or fully shown (1), so repeated scroll events do not restart it.
    if (show && back->alpha() == 0) {
        const bool withHome = Tool::getViewCount() >= 5;
        View::animate(0.3, [back, home, withHome] {
            back->setAlpha(1);
            if (withHome)
                home->setAlpha(1);
        });
    } else if (!show && back->alpha() == 1) {
        View::animate(0.3, [back, home] {
            back->setAlpha(0);
            home->setAlpha(0);
        });
    }
}

void FriendListViewController::toBack()
{
    // The count is taken back when the screen leaves the stack.
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void FriendListViewController::onButtonHome()
{
    // The count is reset before the notification and the pop to root.
    Tool::countPlusPlus("0");
    NotificationCenter::defaultCenter().post("notifition_closeUserCenter", self<FriendListViewController>());
    if (auto nav = navigationController())
        nav->popToRootViewController(true);
}
