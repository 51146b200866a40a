/*
 * Runs the comment page of one article: a table of CommentViewCell rows, a header listing who
 * viewed the article, a bottom input bar, and a floating tool bar for a chosen comment or floor.
 * Comment pages load one at a time into _commentList, which is what the row, height and tap
 * handlers read. Rows map back to their records through commentCellOf and the table's index paths.
 * A row or floor tap sets _selectCellIndex and _selectReplyIndex, which the tool bar's actions
 * read through selectedItem; hiding the bar resets both to −1. Network replies reach the page
 * through weak references, and busy flags stop a second list load, like or send while one is in
 * flight.
 */
#include "CommentViewController.h"

#include "CommentHeaderScrollTableView.h"
#include "RecommendCell.h"
#include "ZQJsonAnalytical.h"
#include "account/UserHomeViewController.h"
#include "ExView/HudOverlayView.h"
#include "cinema/HomeLinks.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/device/SystemServices.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemAlert.h"
#include "services/ServicesComment.h"

#include <cmath>
#include <cstdio>

namespace {
const Color kBand = Color::rgb(247, 241, 236);
const Color kToolGray = Color::white(0.4, 1);
constexpr double kUnbounded = 1e6;

// Hands done a pointer to the reply body on success and null on any transport error, so callers
// check one pointer instead of writing two callbacks.
void postContent(const std::string& path, const Json& body, std::function<void(const Json*)> done)
{
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl(path), body,
        [done](const std::shared_ptr<HttpTask>&, const Json& reply) { done(&reply); },
        [done](const std::shared_ptr<HttpTask>&, const Error&) { done(nullptr); });
}
} // namespace

// Removes the notification observers and cancels the delayed first load keyed by this, so neither
// can call into a destroyed page.
CommentViewController::~CommentViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    RunLoop::main().cancelKeyed(this);
}

std::string CommentViewController::articleKey() const
{
    // The article id is the key for the stored draft, so there is one draft per article.
    return std::to_string(_articleId);
}

// --- Start ----------------------------------------------------------------------------------

void CommentViewController::viewDidLoad()
{
    Application::shared().setStatusBarHidden(true);
    // −1 means nothing is selected; selectedItem returns nothing while either index says so.
    _selectCellIndex = -1;
    _selectReplyIndex = -1;

    auto root = view();
    root->setBackgroundColor(Color::white());
    _tableView = TableView::create(Rect { 0, 0, Screen::width(), Screen::height() }, TableViewStyle::Plain);
    auto me = self<CommentViewController>();
    _tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(me));
    _tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(me));
    _tableView->setShowsVerticalScrollIndicator(true);
    _tableView->setSeparatorColor(Color::clear());
    _tableView->setBackgroundColor(Color::white());
    // The bottom inset equals the 69-point input bar, so the last row can scroll clear of it.
    _tableView->setContentInset({ 0, 0, 69, 0 });
    root->addSubview(_tableView);
    initPublishCommentView();

    // Each report reason is an object with a name; postReport sends the chosen element whole as
    // the reason.
    _reportButtonNameList = Json::array({ { { "name", "色情，淫秽或低俗内容" } },
                                          { { "name", "广告或垃圾信息" } },
                                          { { "name", "激进时政或者意识形态" } } });
    _commentList.clear();
    _viewerUserList.clear();
    loadViewerList("article");
    std::weak_ptr<CommentViewController> weak = me;
    // The first comment page is requested 1 second later, under a key that the destructor cancels.
    RunLoop::main().afterKeyed(this, "loadMoreData", 1.0, [weak] {
        if (auto self = weak.lock())
            self->loadMoreData();
    });
    registerForKeyboardNotifications();
    // The loading overlay is removed when a page arrives or fails.
    HudOverlayView::showDefaultLoadingAlertOnView(root, kLoading, false, false);
    // When the app leaves the foreground, didEnterBack stores the draft and resets the saved text
    // height.
    NotificationCenter::defaultCenter().addObserver(me, Application::WillResignActiveNotification,
                                                    [weak](const Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->didEnterBack();
                                                    });
}

void CommentViewController::viewWillAppear(bool)
{
    Analytics::beginLogPageView(std::string("进入") + kPageName);
    // This runs only after returning from the sign-in flow started by goLogin, when the sign-in
    // state is read again.
    if (_isGoLogoView) {
        Application::shared().setStatusBarHidden(true);
        if (Config::isSignedIn())
            _isLogin = true;
        _isGoLogoView = false;
    }
}

void CommentViewController::viewWillDisappear(bool)
{
    Analytics::endLogPageView(std::string("退出") + kPageName);
    // The draft is saved every time the page disappears.
    storeUnsentText();
}

void CommentViewController::storeUnsentText()
{
    if (!_commentTextView)
        return;
    const std::string text = _commentTextView->text();
    // Empty text removes the stored draft instead of saving an empty one.
    if (!text.empty())
        Config::saveComment(text, articleKey());
    else
        Config::removeComment(articleKey());
}

void CommentViewController::toBack()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

// --- Paging ---------------------------------------------------------------------------------

void CommentViewController::loadMoreData()
{
    // The page number counts arrived pages, so the next one exists while it is below the total.
    if (_pageIndex == 0 || _pageIndex < _totalPageCount)
        loadCommentList();
    else if (_footer)
        _footer->endRefreshing();
}

void CommentViewController::loadCommentList()
{
    // Keeps the delayed first load and the footer's pull from sending overlapping requests.
    if (_isLoadingOfCommentList)
        return;
    _isLoadingOfCommentList = true;
    // The page number moves on only when the page arrives, so a failed page is asked again.
    const std::int64_t page = _pageIndex + 1;
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    ServicesComment::getCommentList(
        page, _articleId,
        [weak, page](std::shared_ptr<NewCommentModel> model) {
            if (auto self = weak.lock())
                self->commentPageArrived(page, model);
        },
        [weak](const Error&) {
            if (auto self = weak.lock())
                self->commentPageFailed();
        });
}

void CommentViewController::commentPageArrived(std::int64_t page, const std::shared_ptr<NewCommentModel>& model)
{
    // A null model is treated as a failed page, so the page number stays where it was and the
    // footer stops.
    if (!model) {
        commentPageFailed();
        return;
    }
    HudOverlayView::hideAlertFromView(view(), false);
    _isLogin = Config::isSignedIn();
    _pageIndex = page;
    // A missing total counts as 0, which makes the page just loaded the last one, since 1 ≥ 0.
    _totalPageCount = model->total_page ? model->total_page->longLongValue() : 0;
    const auto converted = ZQJsonAnalytical::analyticalCommentList(*model);
    // Pages are appended in the order they arrive; a comment published in the meantime stays at
    // the front.
    _commentList.insert(_commentList.end(), converted.begin(), converted.end());
    _tableView->reloadData();

    // The footer is attached only after the first page arrives, so asking for more is impossible
    // before the table has rows.
    if (_pageIndex == 1 && !_footer) {
        std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
        _footer = LoadMoreFooter::attach(_tableView, [weak] {
            if (auto self = weak.lock())
                self->loadMoreData();
        });
        _footer->setTextColor(Color::black());
    } else if (_footer) {
        _footer->endRefreshing();
    }
    // With a total of 3, page 3 arriving gives 3 ≥ 3 and marks the list complete. A first page
    // with no comments shows the empty-list title instead.
    if (_pageIndex >= _totalPageCount) {
        _footer->setTitle(_pageIndex == 1 && converted.empty() ? kEmptyList : kAllLoaded, LoadMoreState::NoMoreData);
        _footer->endRefreshingWithNoMoreData();
    }
    _isLoadingOfCommentList = false;
}

void CommentViewController::commentPageFailed()
{
    auto root = view();
    HudOverlayView::hideAlertFromView(root, false);
    HudOverlayView::showDefaultErrorAlertOnView(root, kNoNetwork, false, true);
    // Clearing the flag lets the same page be asked for again, because the page number did not
    // move.
    _isLoadingOfCommentList = false;
    if (_footer && _footer->isRefreshing())
        _footer->endRefreshing();
}

void CommentViewController::loadViewerList(const std::string& type)
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kLoading, false, false);
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    ServicesComment::getUserBrowseRecordList(
        _articleId, type,
        [weak](std::shared_ptr<UserListModel> list) {
            auto self = weak.lock();
            if (!self)
                return;
            // The overlay is hidden before the list is checked, so a null list still clears the
            // spinner.
            HudOverlayView::hideAlertFromView(self->view(), true);
            if (!list)
                return;
            const std::int64_t total = list->total_count ? list->total_count->longLongValue() : 0;
            self->buildHeader(total, list->viewer_list);
        },
        [weak](const Error&) {
            if (auto self = weak.lock())
                HudOverlayView::hideAlertFromView(self->view(), true);
        });
}

void CommentViewController::buildHeader(std::int64_t total, std::vector<std::shared_ptr<BrowseUserModel>> viewers)
{
    _viewerTotalCount = total;
    _viewerUserList = std::move(viewers);
    const double w = Screen::width();
    // The header is 111 points tall: the title at 15, the viewer strip from 44 to 77, and a
    // 10-point band from 101 to 111 that separates it from the rows.
    auto header = View::create(Rect { 0, 0, w, 111 });
    header->setBackgroundColor(Color::white());
    auto label = Label::create(Rect { 15, 15, 200, 14 });
    label->setFont(Font::systemFont(14));
    label->setTextColor(Color::black());
    label->setTextAlignment(TextAlignment::Left);
    char text[96];
    std::snprintf(text, sizeof text, "有 %lld 人看过这篇文章：", static_cast<long long>(_viewerTotalCount));
    label->setText(text);
    header->addSubview(label);
    header->addSubview(CommentHeaderScrollTableView::create(Rect { 0, 44, w, 33 }, _viewerUserList,
                                                            navigationController(), 1));
    auto band = View::create(Rect { 0, 101, w, 10 });
    band->setBackgroundColor(kBand);
    header->addSubview(band);
    // The header is the page's background above the rows: a touch there puts the keyboard away
    // as a touch on the page does (the table keeps touches outside its rows to itself).
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    auto closer = TapGestureRecognizer::create([weak](GestureRecognizer&) {
        if (auto me = weak.lock())
            me->closeKeyboardIfRaised();
    });
    // Touches still reach the viewer strip under the recognizer.
    closer->setCancelsTouchesInView(false);
    header->addGestureRecognizer(closer);
    _tableView->setTableHeaderView(header);
}

// --- Rows -----------------------------------------------------------------------------------

long CommentViewController::tableViewNumberOfRowsInSection(TableView&, long)
{
    return long(_commentList.size());
}

void CommentViewController::fillCell(CommentViewCell& cell, const CommentInfo& comment, bool sizing)
{
    cell.fill(comment, !sizing);
}

std::shared_ptr<TableViewCell> CommentViewController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                     const IndexPath& indexPath)
{
    // The reuse identifier includes the row number, so only cells created for the same row index
    // are dequeued here.
    const std::string identifier = "CommentCell" + std::to_string(indexPath.row);
    auto cell = std::dynamic_pointer_cast<CommentViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = CommentViewCell::create(identifier);
    // The delegate is set on every dequeue; cells look it up weakly at tap time.
    cell->deleagte = std::static_pointer_cast<CommentCellDeleagte>(self<CommentViewController>());
    const size_t row = size_t(indexPath.row);
    // An out-of-range or null record leaves the cell unfilled.
    if (row < _commentList.size() && _commentList[row])
        fillCell(*cell, *_commentList[row], false);
    return cell;
}

double CommentViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    if (row >= _commentList.size() || !_commentList[row])
        return 0;
    // Measured on a fresh cell filled like a shown one, so no earlier row's floors linger.
    _sizingCell = CommentViewCell::create(CommentViewCell::kSizingIdentifier);
    fillCell(*_sizingCell, *_commentList[row], true);
    // fill ends in updateFrame, which makes the content view's height the row height.
    return _sizingCell->contentView()->frame().height();
}

std::shared_ptr<CommentInfo> CommentViewController::commentOf(const std::shared_ptr<View>& control) const
{
    auto cell = commentCellOf(control);
    const auto path = cell && _tableView ? _tableView->indexPathForCell(cell) : std::nullopt;
    if (!path || size_t(path->row) >= _commentList.size())
        return nullptr;
    return _commentList[size_t(path->row)];
}

// --- Toolbar --------------------------------------------------------------------------------

void CommentViewController::tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    auto cell = std::dynamic_pointer_cast<CommentViewCell>(tableView.cellForRowAtIndexPath(indexPath));
    // Both a record and a visible cell are needed, because the bar is aimed at the cell's text
    // label.
    if (row >= _commentList.size() || !_commentList[row] || !cell)
        return;
    _selectCellIndex = long(row);
    _selectReplyIndex = -1;
    // The kContentTag lookup finds the row's text label, which is the bar's anchor.
    auto anchor = cell->viewWithTag(CommentViewCell::kContentTag);
    const Rect rowRect = tableView.rectForRowAtIndexPath(indexPath);
    // rowRect is in table content coordinates, so adding the label's y gives its position in that
    // space; windowY is the label's position on screen.
    const Rect a = anchor->frame();
    const double windowY = anchor->convertRectTo(anchor->bounds(), nullptr).origin.y;
    // The comment author's id decides whether the bar gets a delete button.
    showToolBar(comment::toolBarY(rowRect.origin.y + a.origin.y, a.size.height, windowY, false), _commentList[row]->userId);
    closeKeyboardIfRaised();
    Analytics::event("contentEvent59");
}

void CommentViewController::touchUpReplyView(const std::shared_ptr<CommentReplyView>& floor)
{
    // Deleted floors offer no tool bar.
    if (!floor || floor->isDeleted)
        return;
    auto cell = commentCellOf(floor);
    const auto path = cell ? _tableView->indexPathForCell(cell) : std::nullopt;
    if (!path || size_t(path->row) >= _commentList.size() || !_commentList[size_t(path->row)])
        return;
    const auto& comment = *_commentList[size_t(path->row)];
    // The floor's tag is its index in the comment's repliesList, set by the cell's updateFrame. It
    // is checked against the record before use.
    const long index = floor->tag();
    if (index < 0 || size_t(index) >= comment.repliesList.size() || !comment.repliesList[size_t(index)])
        return;
    _selectCellIndex = path->row;
    _selectReplyIndex = index;
    auto label = floor->labelCommentContent;
    const Rect rowRect = _tableView->rectForRowAtIndexPath(*path);
    // Adds the row, box, floor and label offsets to get the label's y in table content
    // coordinates.
    const double y = rowRect.origin.y + (cell->repliesView ? cell->repliesView->frame().origin.y : 0) +
                     floor->frame().origin.y + label->frame().origin.y;
    const double windowY = label->convertRectTo(label->bounds(), nullptr).origin.y;
    showToolBar(comment::toolBarY(y, label->frame().size.height, windowY, true), comment.repliesList[size_t(index)]->userId);
    closeKeyboardIfRaised();
}

void CommentViewController::showToolBar(double y, std::int64_t owner)
{
    // The bar is rebuilt and shown when there is no bar, it is hidden, or the new y is 5 points or
    // more from where it sits. Otherwise the tap is on the item the bar already points at, so a
    // second tap hides it.
    if (!_viewCommentToolBar || _viewCommentToolBar->isHidden() ||
        std::fabs(_viewCommentToolBar->frame().origin.y - y) >= 5) {
        // The bar is rebuilt each time because owning the comment adds a delete button.
        initCommentToolBar(owner == Config::getUserId());
        Rect f = _viewCommentToolBar->frame();
        f.origin.y = y;
        _viewCommentToolBar->setFrame(f);
        _viewCommentToolBar->setHidden(false);
    } else {
        hideCommentToolBar();
    }
}

void CommentViewController::initCommentToolBar(bool own)
{
    if (_viewCommentToolBar)
        _viewCommentToolBar->removeFromSuperview();
    const long w = comment::toolBarWidth(Screen::width());
    const long b = comment::toolBarButtonWidth(w, own);
    // The bar starts 58 points in; its y is set afterwards by showToolBar.
    _viewCommentToolBar = View::create(Rect { 58, -20, double(w), 36 });
    auto bar = View::create(Rect { 0, 0, double(w), 30 });
    bar->setBackgroundColor(kToolGray);
    bar->setCornerRadius(2);
    bar->setClipsToBounds(true);
    _viewCommentToolBar->addSubview(bar);

    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    struct Item {
        const char* title;
        void (CommentViewController::*action)();
    };
    std::vector<Item> items = { { "盖楼", &CommentViewController::touchUpCommentToolBarToPublishComment },
                                { "复制", &CommentViewController::touchUpCommentToolBarToCopy },
                                { "举报", &CommentViewController::touchUpCommentToolBarReport } };
    if (own)
        items.push_back({ "删除", &CommentViewController::touchUpCommentToolBarDelete });
    const Image divider = Image::named("button_comment_tool_bg.png");
    for (size_t i = 0; i < items.size(); ++i) {
        // With the delete button present, the fourth button takes the width the other three leave,
        // w − 3b.
        const bool last = own && i == 3;
        const double width = last ? double(w - 3 * b) : double(b);
        auto button = Button::create(Rect { double(long(i) * b), 0, width, 30 });
        button->setTintColor(Color::rgb(238, 238, 238));
        button->setBackgroundColor(kToolGray);
        button->setFont(Font::systemFont(13));
        button->setTitle(std::string(items[i].title));
        button->setTitleColor(Color::white());
        const std::string title = items[i].title;
        // The copy button keeps its default layout. The others align top-left with the title moved
        // 8 down and b/2 − 15 right, and carry the divider image, which the first button moves to
        // x = b − 1.
        if (title != "复制") {
            button->setContentHorizontalAlignment(ControlContentHorizontalAlignment::Left);
            button->setContentVerticalAlignment(ControlContentVerticalAlignment::Top);
            button->setTitleEdgeInsets({ 8, double(b) / 2 - 15, 0, 0 });
            button->setImage(divider);
            if (title == "盖楼")
                button->setImageEdgeInsets({ 0, double(b - 1), 0, 0 });
        }
        button->setBackgroundImage(Image::named(title == "盖楼" ? "button_comment_tool_selected_bg.png"
                                                                : "button_comment_tool_bg.png"),
                                   ControlState::Highlighted);
        const auto action = items[i].action;
        // The handler calls the stored member function on the page, but only while the page still
        // exists.
        button->addTarget(ControlEvent::TouchUpInside, [weak, action](Control&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        });
        bar->addSubview(button);
    }
    // A 12 × 6 pointer is centred under the 30-point bar, filling the bar view's 36-point height.
    auto pointer = ImageView::create(Rect { (double(w) - 12) / 2, 30, 12, 6 });
    pointer->setImage(Image::named("image_comment_bar_bottom.png"));
    _viewCommentToolBar->addSubview(pointer);
    // The bar is added to the table rather than the root view, so it scrolls with the rows its y
    // was computed from.
    _tableView->addSubview(_viewCommentToolBar);
}

void CommentViewController::hideCommentToolBar()
{
    if (_viewCommentToolBar) {
        _viewCommentToolBar->setHidden(true);
        _viewCommentToolBar->removeFromSuperview();
    }
    _selectCellIndex = -1;
    _selectReplyIndex = -1;
}

void CommentViewController::scrollViewWillBeginDragging(ScrollView&)
{
    // Starting to scroll hides the tool bar and puts the keyboard away.
    hideCommentToolBar();
    closeKeyboardIfRaised();
}

std::optional<CommentViewController::Selected> CommentViewController::selectedItem() const
{
    if (_selectCellIndex < 0 || size_t(_selectCellIndex) >= _commentList.size() || !_commentList[size_t(_selectCellIndex)])
        return std::nullopt;
    const auto& c = *_commentList[size_t(_selectCellIndex)];
    // A floor is chosen only when the reply index is set and the comment has floors; otherwise the
    // comment itself is the item.
    if (_selectReplyIndex >= 0 && !c.repliesList.empty()) {
        if (size_t(_selectReplyIndex) >= c.repliesList.size() || !c.repliesList[size_t(_selectReplyIndex)])
            return std::nullopt;
        const auto& floor = *c.repliesList[size_t(_selectReplyIndex)];
        return Selected { floor.commentId, floor.commentContent };
    }
    return Selected { c.commentId, c.commentContent };
}

void CommentViewController::touchUpCommentToolBarToPublishComment()
{
    const auto item = selectedItem();
    // This marks the next send as a reply. keyboardWillBeHidden clears the mark, so the reply goes
    // out only if it is sent before the keyboard hides.
    _isReplyCommentButtonClick = true;
    _commentTextView->setPlaceholder("回复:" + (item ? item->content : std::string()));
    _commentTextView->becomeFirstResponder();
    // Only the bar is hidden here and the selection stays, because touchUpSendComment reads it.
    if (_viewCommentToolBar) {
        _viewCommentToolBar->setHidden(true);
        _viewCommentToolBar->removeFromSuperview();
    }
    Analytics::event("contentEvent64");
}

void CommentViewController::touchUpCommentToolBarToCopy()
{
    // Copies the chosen floor's text when a floor is selected, and the comment's text otherwise.
    if (const auto item = selectedItem())
        Pasteboard::general().setString(item->content);
    Tool::showSuccessTip("复制成功", 2);
    hideCommentToolBar();
    Analytics::event("contentEvent65");
}

void CommentViewController::touchUpCommentToolBarReport()
{
    const auto item = selectedItem();
    // The id is 0 when nothing is selected.
    _reportCommentId = item ? item->commentId : 0;
    // The sheet is built once and shown again on later reports. The id each report sends is read
    // from _reportCommentId when postReport runs.
    if (!_customSheet) {
        _customSheet = SlideUpActionSheet::create(std::nullopt,
                                                  std::static_pointer_cast<SlideUpActionSheetDelegate>(
                                                      self<CommentViewController>()),
                                                  std::string("取消"), _reportButtonNameList);
        for (int i = 0; i < int(_reportButtonNameList.size()); ++i)
            _customSheet->setButtonTitleColor(Color::rgb(88, 88, 88), Color::rgb(223, 223, 223), 13, i);
    }
    _customSheet->show();
    hideCommentToolBar();
    Analytics::event("contentEvent66");
}

void CommentViewController::actionSheetClickedButtonIndex(SlideUpActionSheet&, long index)
{
    // Indices outside the reasons list are ignored.
    if (index < 0 || size_t(index) >= _reportButtonNameList.size())
        return;
    Analytics::event("contentEvent3");
    postReport(_reportButtonNameList[size_t(index)]);
}

void CommentViewController::actionSheetCancel(SlideUpActionSheet&)
{
    Analytics::event("contentEvent4");
}

void CommentViewController::postReport(const Json& reason)
{
    const Json body = { { "content_id", _reportCommentId }, { "content_type", "comment" }, { "reason", reason } };
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    postContent("/content/report", body, [weak](const Json* reply) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!reply) {
            Tool::showWarningTip("举报失败", 2);
            return;
        }
        const long status = ZQJsonAnalytical::replyStatus(*reply);
        // Status 200 shows success and 403 starts sign-in; other statuses show nothing.
        if (status == 200)
            Tool::showSuccessTip("举报成功", 2);
        else if (status == 403)
            self->goLogin();
    });
}

void CommentViewController::touchUpCommentToolBarDelete()
{
    const auto item = selectedItem();
    _deleteCommentId = item ? item->commentId : 0;
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    // Index 1 is the second button, the delete button, and only it sends the request.
    SystemAlert::create("", "确定删除吗？", { "取消", "删除" }, [weak](SystemAlert&, long index) {
        auto self = weak.lock();
        if (self && index == 1)
            self->postDelete();
    })->show();
    hideCommentToolBar();
}

void CommentViewController::postDelete()
{
    // The id is copied now, so a later delete tap cannot change which record this request removes
    // from the list.
    const std::int64_t id = _deleteCommentId;
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    postContent("/content/comment/remove", { { "comment_id", std::to_string(id) } }, [weak, id](const Json* reply) {
        auto self = weak.lock();
        if (!self || !reply)
            return;
        const long status = ZQJsonAnalytical::replyStatus(*reply);
        if (status == 200) {
            Tool::showSuccessTip("删除成功", 2);
            // The record is removed locally only after the server confirms, then the table
            // reloads. A transport failure shows nothing.
            comment::removeComment(self->_commentList, id);
            self->_tableView->reloadData();
        } else if (status == 403) {
            self->goLogin();
        } else {
            Tool::showWarningTip("删除失败", 2);
        }
    });
}

// --- Likes, authors, sign-in ----------------------------------------------------------------

void CommentViewController::touchUpLike(const std::shared_ptr<Button>& button)
{
    Analytics::event("contentEvent62");
    // A user who is not signed in is sent to sign-in, and the like is left unchanged.
    if (!_isLogin) {
        goLogin();
        return;
    }
    // Only one like request is in flight at a time.
    if (_isLoadingOfCommentLike)
        return;
    auto cell = commentCellOf(button);
    auto comment = commentOf(button);
    if (!cell || !comment)
        return;
    _isLoadingOfCommentLike = true;
    // The row is redrawn optimistically: liking a count of 5 shows 6, and unliking 5 shows 4. The
    // record itself changes only when the server answers.
    const bool like = !comment->isLike;
    cell->drawLike(like, comment->likeCount + (like ? 1 : -1));
    if (like)
        RecommendCell::heartbeatView(cell->buttonLike, 0.4);
    const Json body = { { "id", comment->commentId }, { "content_type", "comment" }, { "is_like", like ? 1 : 0 } };
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    std::weak_ptr<CommentViewCell> weakCell = cell;
    postContent("/content/like", body, [weak, weakCell, comment](const Json* reply) {
        auto self = weak.lock();
        if (!self)
            return;
        self->_isLoadingOfCommentLike = false;
        // No reply gives a status of 0.
        const long status = reply ? ZQJsonAnalytical::replyStatus(*reply) : 0;
        // Only a 200 with a body object updates the record. In every other case the record keeps
        // its old values, so the redraw below undoes the optimistic change.
        if (status == 200 && (*reply)["b"].is_object()) {
            const Json& b = (*reply)["b"];
            comment->isLike = ZQJsonAnalytical::likeReplyValue(b.value("is_like", Json()));
            comment->likeCount = ZQJsonAnalytical::integerIn(b, "like_count");
        }
        // The row shows what the record holds now, whatever the outcome; the cell may show
        // another comment by now.
        if (auto c = weakCell.lock(); c && self->commentOf(c->buttonLike) == comment)
            c->drawLike(comment->isLike, comment->likeCount);
        if (status == 403)
            self->goLogin();
    });
}

void CommentViewController::touchUpUserLogo(const std::shared_ptr<View>& avatar)
{
    Analytics::event("contentEvent60");
    goUserIndexPage(avatar);
}

void CommentViewController::touchUpNick(const std::shared_ptr<Button>& nick)
{
    Analytics::event("contentEvent60");
    goUserIndexPage(nick);
}

void CommentViewController::goUserIndexPage(const std::shared_ptr<View>& sender)
{
    // Resolves the tapped avatar or nickname to its comment and opens that author's page.
    auto comment = commentOf(sender);
    if (!comment)
        return;
    if (auto nav = navigationController())
        nav->pushViewController(UserHomeViewController::create(comment->userId), true);
}

void CommentViewController::goLogin()
{
    // viewWillAppear reads this flag when the page comes back.
    _isGoLogoView = true;
    HomeLinks::LoginFlags flags;
    flags.isBtnBackHidden = true;
    HomeLinks::pushLogin(navigationController(), flags, true);
}

// --- Input bar ------------------------------------------------------------------------------

void CommentViewController::initPublishCommentView()
{
    const double w = Screen::width();
    const double h = Screen::height();
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();

    // The bar is 69 tall and pinned to the screen bottom: 15 above the text view, 34 of text view,
    // and 20 below it.
    _viewWriteComment = View::create(Rect { 0, h - 69, w, 69 });
    _viewWriteComment->setBackgroundColor(Color::black());
    view()->addSubview(_viewWriteComment);

    _buttonGoBack = Button::create(Rect { 0, 6, 53, 53 });
    _buttonGoBack->setImage(Image::named("btn_close.png"));
    _buttonGoBack->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    _buttonGoBack->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->toBack();
    });
    _viewWriteComment->addSubview(_buttonGoBack);

    // A width of w − 108 starting at 58 leaves the text view ending 50 points from the right edge.
    _commentTextView = GrowingTextView::create(Rect { 58, 15, w - 108, 34 });
    _commentTextView->setScrollable(false);
    auto inner = _commentTextView->internalTextView();
    inner->setCornerRadius(3);
    _commentTextView->setMinNumberOfLines(1);
    // The text view grows from 1 to 3 lines, and growingTextViewWillChangeHeight moves the bar as
    // it does.
    _commentTextView->setMaxNumberOfLines(3);
    _commentTextView->setContentInset({ 0, 5, 0, 5 });
    _commentTextView->setEnablesReturnKeyAutomatically(true);
    _commentTextView->setAnimateHeightChange(false);
    // The return key shows Send, and growingTextViewShouldChangeTextInRange turns a newline into a
    // send.
    _commentTextView->setReturnKeyType(ReturnKeyType::Send);
    _commentTextView->setFont(Font::systemFont(14));
    _commentTextView->setDelegate(std::static_pointer_cast<GrowingTextViewDelegate>(self<CommentViewController>()));
    inner->setScrollIndicatorInsets({ 5, 0, 5, 0 });
    inner->setBackgroundColor(Color::white());
    _commentTextView->setBackgroundColor(Color::white());
    _commentTextView->setPlaceholder(kPlaceholder);
    _viewWriteComment->addSubview(_commentTextView);

    // A stored draft for this article is restored, and the bar is resized to 15 + text view height
    // + 20.
    const std::string stored = Config::getComment(articleKey()).value_or("");
    if (!stored.empty()) {
        _commentTextView->setPlaceholder("");
        _commentTextView->setText(stored);
        _commentTextView->setFrame({ 53, 15, w - 108, 34 });
        const double barHeight = _commentTextView->frame().maxY() + 20;
        _viewWriteComment->setFrame({ 0, h - barHeight, w, barHeight });
    }
    applyInsetRule(Tool::boundingRectWithSize(_commentTextView->text(), _commentTextView->font(),
                                              { _commentTextView->frame().width(), kUnbounded })
                       .height);

    _buttonSend = Button::create(Rect { w - 55, 15, 55, 34 });
    _buttonSend->setTitle(std::string("发送"));
    _buttonSend->setFont(Font::systemFont(13));
    _buttonSend->setTitleColor(buttonSelectedColor());
    _buttonSend->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->touchUpSendComment();
    });
    _viewWriteComment->addSubview(_buttonSend);

    // Each attitude button is (w − 20) / 2 wide. That leaves a 5-point margin on each side and a
    // 10-point gap between them.
    const double m = (w - 20) / 2;
    // y is 69 when the text view is 34 tall, which is also the bar's resting height. The buttons
    // therefore sit below the bar's bottom edge until keyboardWillShow makes the bar tall enough
    // to hold them.
    const double y = _commentTextView->frame().maxY() + 20;
    // The lambda captures by reference, which works because it runs only within this function.
    auto attitude = [&](const char* image, double x, void (CommentViewController::*action)()) {
        auto button = Button::create(ButtonType::System);
        button->setFrame({ x, y, m, 33 });
        button->setImage(Image::named(image));
        button->setCornerRadius(4);
        button->setContentMode(ContentMode::ScaleAspectFit);
        button->setTintColor(Color::white());
        button->setBackgroundColor(buttonDefaultColor());
        button->setAdjustsImageWhenHighlighted(false);
        button->addTarget(ControlEvent::TouchUpInside, [weak, action](Control&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        });
        _viewWriteComment->addSubview(button);
        return button;
    };
    _buttonSupport = attitude("button_support.png", 5, &CommentViewController::touchUpSupport);
    _buttonAgainst = attitude("button_against.png", w - 5 - m, &CommentViewController::touchUpAgainst);
}

void CommentViewController::registerForKeyboardNotifications()
{
    auto& centre = NotificationCenter::defaultCenter();
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    centre.addObserver(self<CommentViewController>(), Keyboard::WillShowNotification, [weak](const Notification& n) {
        if (auto self = weak.lock())
            self->keyboardWillShow(n);
    });
    centre.addObserver(self<CommentViewController>(), Keyboard::WillHideNotification, [weak](const Notification& n) {
        if (auto self = weak.lock())
            self->keyboardWillBeHidden(n);
    });
}

void CommentViewController::applyInsetRule(double textHeight)
{
    auto inner = _commentTextView->internalTextView();
    // Text taller than 30 points gets no vertical inset; shorter text, for example 20 points, gets
    // 8 above and 8 below.
    inner->setTextContainerInset(textHeight > 30 ? EdgeInsets { 0, 0, 0, 0 } : EdgeInsets { 8, 0, 8, 0 });
}

void CommentViewController::showCounter()
{
    // The counter labels exist only after the keyboard has been shown once.
    if (!_lblCurrentCommengLength)
        return;
    const long length = long(ns::length(_commentTextView->text()));
    _lblCurrentCommengLength->setText(std::to_string(length));
    // The count turns red once it passes comment::kMaxLength.
    _lblCurrentCommengLength->setTextColor(length > comment::kMaxLength ? Color::red() : Color::white());
    _lblCurrentCommengLength->setHidden(false);
    _lblMaxCommentLength->setHidden(false);
}

void CommentViewController::keyboardWillShow(const Notification& n)
{
    _keyboardIsVisible = true;
    // The keyboard's end frame is converted into this view's coordinates, and its height k lifts
    // the bar.
    const Rect keyboard = view()->convertRectFrom(Keyboard::frameEnd(n), nullptr);
    const double k = keyboard.size.height;
    // A saved height of 0 means there is nothing to restore (first show, after backgrounding, or
    // after a send), so the text view measures itself. Otherwise the height saved when the
    // keyboard last hid is put back.
    if (_keyboardHideTextVHight == 0)
        _commentTextView->refreshHeight();
    else {
        Rect f = _commentTextView->frame();
        f.size.height = _keyboardHideTextVHight;
        _commentTextView->setFrame(f);
    }
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    View::animate(Keyboard::animationDuration(n), [weak, k] {
        auto self = weak.lock();
        if (!self)
            return;
        // The counter labels are created on the first show, directly under the send button.
        if (!self->_lblCurrentCommengLength) {
            const Rect send = self->_buttonSend->frame();
            self->_lblCurrentCommengLength = Label::create(Rect { send.origin.x, send.maxY(), 20, 9 });
            self->_lblCurrentCommengLength->setFont(Font::systemFont(9));
            self->_lblCurrentCommengLength->setTextColor(Color::white());
            self->_lblCurrentCommengLength->setTextAlignment(TextAlignment::Right);
            self->_viewWriteComment->addSubview(self->_lblCurrentCommengLength);
            self->_lblMaxCommentLength = Label::create(Rect { send.origin.x + 22, send.maxY(), 25, 9 });
            self->_lblMaxCommentLength->setFont(Font::systemFont(9));
            self->_lblMaxCommentLength->setTextColor(Color::white());
            self->_lblMaxCommentLength->setText("/" + std::to_string(comment::kMaxLength));
            self->_viewWriteComment->addSubview(self->_lblMaxCommentLength);
        }
        self->showCounter();
        const double textHeight = self->_commentTextView->frame().height();
        // The bar is 15 + text + 20 + 33 for the attitude buttons + 15. A 34-point text view gives
        // 117, placed k above the bottom so the bar rests on the keyboard.
        const double h = textHeight + 83;
        const double w = Screen::width();
        self->_viewWriteComment->setFrame({ 0, self->view()->bounds().height() - h - k, w, h });
        // While the keyboard is up, the close button is hidden and the text view moves to x 15 and
        // widens to w − 70.
        self->_commentTextView->setFrame({ 15, 15, w - 70, textHeight });
        const double y = self->_commentTextView->frame().maxY() + 20;
        for (const auto& b : { self->_buttonSupport, self->_buttonAgainst }) {
            Rect f = b->frame();
            f.origin.y = y;
            b->setFrame(f);
        }
        self->_buttonGoBack->setHidden(true);
        self->_viewWriteCommentIsDisplay = true;
    });
    // The inset rule is applied again for the current text and width.
    applyInsetRule(Tool::boundingRectWithSize(_commentTextView->text(), _commentTextView->font(),
                                              { _commentTextView->frame().width(), kUnbounded })
                       .height);
    Analytics::event("contentEvent53");
}

void CommentViewController::keyboardWillBeHidden(const Notification& n)
{
    _keyboardIsVisible = false;
    // Hiding the keyboard ends reply mode, so a later send is a new comment.
    _isReplyCommentButtonClick = false;
    _viewWriteCommentIsDisplay = false;
    // The height is saved so the next show can restore the grown text view.
    _keyboardHideTextVHight = _commentTextView->frame().height();
    const double w = Screen::width();
    // The text view goes back to one row, 34 tall, between the close button and the send button.
    _commentTextView->setFrame({ 53, 15, w - 53 - 55, 34 });
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    View::animate(Keyboard::animationDuration(n), [weak, w] {
        auto self = weak.lock();
        if (!self)
            return;
        // The bar becomes 15 + 34 + 20 = 69 tall, its resting height.
        const double barHeight = self->_commentTextView->frame().maxY() + 20;
        self->_viewWriteComment->setFrame({ 0, self->view()->bounds().height() - barHeight, w, barHeight });
        self->_buttonGoBack->setHidden(false);
        const long end = self->_commentTextView->internalTextView()->length();
        // The caret is placed at the end of the text.
        self->_commentTextView->internalTextView()->setSelectedRange({ end, 0 });
    });
    applyInsetRule(Tool::boundingRectWithSize(_commentTextView->text(), _commentTextView->font(),
                                              { _commentTextView->frame().width(), kUnbounded })
                       .height);
    _commentTextView->setPlaceholder(kPlaceholder);
    if (_lblCurrentCommengLength) {
        _lblCurrentCommengLength->setHidden(true);
        _lblMaxCommentLength->setHidden(true);
    }
}

void CommentViewController::didEnterBack()
{
    // Zeroing the saved height makes the next show measure the text again.
    if (_keyboardIsVisible)
        _keyboardHideTextVHight = 0;
    // A kill in the background must not lose what was typed.
    storeUnsentText();
}

void CommentViewController::closeKeyboardIfRaised()
{
    // The keyboard is dismissed only while the write bar is in its raised state.
    if (_viewWriteCommentIsDisplay)
        _commentTextView->resignFirstResponder();
}

void CommentViewController::touchesBegan(const TouchSet& touches, const Event& event)
{
    _commentTextView->resignFirstResponder();
    ViewController::touchesBegan(touches, event);
}

void CommentViewController::touchUpCancel()
{
    _commentTextView->resignFirstResponder();
}

bool CommentViewController::growingTextViewShouldChangeTextInRange(GrowingTextView& view, TextRange range,
                                                                   const std::string& replacement)
{
    auto inner = view.internalTextView();
    // Return sends the comment and inserts nothing.
    if (replacement == "\n") {
        touchUpSendComment();
        return false;
    }
    // Other edits are allowed or refused by comment::editAllowed, given the current length and
    // whether a composition is in progress.
    return comment::editAllowed(inner->length(), range, replacement, inner->markedTextRange().has_value());
}

void CommentViewController::growingTextViewDidChange(GrowingTextView& view)
{
    // The placeholder is put back once the text is emptied, because restoring a draft leaves it
    // blank.
    if (view.text().empty() && view.placeholder().empty())
        view.setPlaceholder(kPlaceholder);
    showCounter();
    // A composition under way is left alone; its committed text comes back here.
    if (view.internalTextView()->markedTextRange())
        return;
    const std::string text = view.text();
    const std::string cleaned = Tool::disableEmoji(text);
    // Emoji are stripped from the text. A shorter result means something was removed, so the text
    // is replaced and the counter redrawn.
    if (cleaned.size() < text.size()) {
        view.setText(cleaned);
        showCounter();
        Tool::showWarningTip("不支持表情", 0.5);
    }
}

void CommentViewController::growingTextViewWillChangeHeight(GrowingTextView& view, double height)
{
    // The bar grows upward. Going from 34 to 51 points moves the bar up 17, adds 17 to its height,
    // and moves the attitude buttons down 17 so they stay below the text.
    const double d = height - view.frame().height();
    for (const auto& b : { _buttonSupport, _buttonAgainst }) {
        Rect f = b->frame();
        f.origin.y += d;
        b->setFrame(f);
    }
    Rect bar = _viewWriteComment->frame();
    bar.origin.y -= d;
    bar.size.height += d;
    _viewWriteComment->setFrame(bar);
}

void CommentViewController::growingTextViewDidChangeHeight(GrowingTextView& view, double)
{
    // The inset rule is applied to the height the text actually uses after the change.
    applyInsetRule(view.internalTextView()->usedRect().size.height);
    view.refreshHeight();
}

void CommentViewController::touchUpSupport()
{
    // Tapping support again clears the choice to 0; tapping it while against is chosen switches to
    // 1.
    _isSupport = _isSupport == 1 ? 0 : 1;
    changAttitudeButtonState();
    Analytics::event("contentEvent55");
}

void CommentViewController::touchUpAgainst()
{
    // Tapping against again clears the choice to 0; tapping it while support is chosen switches to
    // −1.
    _isSupport = _isSupport == -1 ? 0 : -1;
    changAttitudeButtonState();
    Analytics::event("contentEvent56");
}

void CommentViewController::changAttitudeButtonState()
{
    _buttonSupport->setBackgroundColor(_isSupport == 1 ? buttonSelectedColor() : buttonDefaultColor());
    _buttonAgainst->setBackgroundColor(_isSupport == -1 ? buttonSelectedColor() : buttonDefaultColor());
}

void CommentViewController::touchUpSendComment()
{
    Analytics::event("contentEvent54");
    const std::string text = _commentTextView->text();
    // The content checks come before the busy check, so bad text gets a warning even while a send
    // is in flight.
    switch (comment::checkSend(text)) {
    case comment::SendCheck::Empty:
        Tool::showWarningTip("评论不能为空", 2);
        return;
    case comment::SendCheck::TooLong:
        Tool::showWarningTip("评论字符过长", 2);
        return;
    case comment::SendCheck::Ok:
        break;
    }
    if (_isLoadingOfSendComment)
        return;
    // The reply target is fixed now: rows and the keyboard may change before the answer.
    std::optional<comment::ReplyTarget> target;
    // This applies only in reply mode with a valid selected row. When replyTarget cannot form a
    // target, nothing is sent and reply mode ends.
    if (_isReplyCommentButtonClick && _selectCellIndex >= 0 && size_t(_selectCellIndex) < _commentList.size() &&
        _commentList[size_t(_selectCellIndex)]) {
        target = comment::replyTarget(*_commentList[size_t(_selectCellIndex)], long(_selectReplyIndex));
        if (!target) {
            _isReplyCommentButtonClick = false;
            return;
        }
    }
    _isLoadingOfSendComment = true;
    // A comment_id of 0 publishes a new top-level comment; emotion carries the chosen attitude.
    const Json body = { { "article_id", _articleId },
                        { "comment_id", target ? target->commentId : 0 },
                        { "emotion", _isSupport },
                        { "content", text } };
    std::weak_ptr<CommentViewController> weak = self<CommentViewController>();
    // The text and target are captured, so the local record matches what was sent even if the bar
    // changes meanwhile.
    postContent("/content/comment/publish", body, [weak, text, target](const Json* reply) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!reply) {
            HudOverlayView::showDefaultErrorAlertOnView(self->view(), kNoNetwork, false, true);
            self->_isLoadingOfSendComment = false;
            return;
        }
        const long status = ZQJsonAnalytical::replyStatus(*reply);
        if (status == 200 && (*reply)["b"].is_object()) {
            self->publishSucceeded((*reply)["b"], text, target);
            return;
        }
        // The flag is cleared on every path except success, where publishEnded clears it.
        self->_isLoadingOfSendComment = false;
        if (status == 403) {
            self->goLogin();
            return;
        }
        // Status 446 gets its own warning; every other failure gets the general one.
        Tool::showWarningTip(status == 446 ? "您已被禁言" : "发布失败", 2);
        if (self->_lblCurrentCommengLength) {
            self->_lblCurrentCommengLength->setHidden(true);
            self->_lblMaxCommentLength->setHidden(true);
        }
    });
}

void CommentViewController::publishSucceeded(const Json& b, const std::string& sent,
                                             const std::optional<comment::ReplyTarget>& target)
{
    // The draft is removed once the comment is published.
    Config::removeComment(articleKey());
    Tool::showSuccessTip("发布成功", 2);
    auto c = std::make_shared<CommentInfo>();
    c->attitude = _isSupport;
    c->commentContent = sent;
    c->commentId = ZQJsonAnalytical::integerIn(b, "comment_id");
    c->isLike = false;
    c->likeCount = 0;
    // publish_at is used only when it is a string; otherwise the time is empty.
    c->publishTime = b.value("publish_at", Json()).is_string() ? b["publish_at"].get<std::string>() : "";
    // Missing or non-string fields under published_by become empty text.
    const Json by = b.value("published_by", Json::object());
    auto textIn = [&by](const char* key) {
        return by.is_object() && by.contains(key) && by[key].is_string() ? by[key].get<std::string>() : std::string();
    };
    c->userLogoUrl = textIn("portrait_url");
    c->nickName = textIn("nickname");
    c->roleName = textIn("user_type");
    c->userId = ZQJsonAnalytical::integerIn(by, "id");
    // A reply carries the quoted floors from its target, so it shows them just as a loaded comment
    // does.
    if (target)
        c->repliesList = target->floors;
    // The new comment is inserted at the front, which shifts every existing row index by one.
    _commentList.insert(_commentList.begin(), c);

    resetBar();
    _tableView->reloadData();
    // The table scrolls to the top so the new comment is in view.
    _tableView->setContentOffset({ 0, 0 });
    // Other parts of the app are told the article's comment count grew by 1.
    NotificationCenter::defaultCenter().post(kCountNotification,
                                             Json { { "articleId", _articleId }, { "changeCommentCount", 1 } });
    // When the new comment is the only one, the footer's empty-list title is cleared.
    if (_commentList.size() == 1 && _footer)
        _footer->setTitle("", LoadMoreState::NoMoreData);
    publishEnded();
}

void CommentViewController::resetBar()
{
    const double w = Screen::width();
    // The attitude is reset to none, and the buttons are redrawn to match.
    _isSupport = 0;
    _commentTextView->setText("");
    changAttitudeButtonState();
    if (_keyboardIsVisible)
        _commentTextView->resignFirstResponder();
    // The next keyboard show then measures the now-empty text.
    _keyboardHideTextVHight = 0;
    _commentTextView->setFrame({ 58, 15, w - 108, 34 });
    // Restores the resting layout built by initPublishCommentView: a 69-point bar at the screen
    // bottom, with the attitude buttons below it.
    _viewWriteComment->setFrame({ 0, Screen::height() - 69, w, 69 });
    const double y = _commentTextView->frame().maxY() + 20;
    _buttonSupport->setFrame({ 5, y, (w - 20) / 2, 33 });
    _buttonAgainst->setFrame({ w - 5 - (w - 20) / 2, y, (w - 20) / 2, 33 });
}

void CommentViewController::publishEnded()
{
    // Ends a successful send: the busy flag is cleared and the counter labels are hidden.
    _isLoadingOfSendComment = false;
    if (_lblCurrentCommengLength) {
        _lblCurrentCommengLength->setHidden(true);
        _lblMaxCommentLength->setHidden(true);
    }
}
