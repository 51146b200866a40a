#include "ArticleListTableView.h"

#include "ExView/HudOverlayView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

std::shared_ptr<ArticleListTableView> ArticleListTableView::create(const Rect& frame, std::int64_t userId)
{
    auto list = std::make_shared<ArticleListTableView>(frame, userId);
    list->start();
    return list;
}

ArticleListTableView::ArticleListTableView(const Rect& frame, std::int64_t userId)
    : View(frame)
    , _userId(userId)
{
    _tableView = TableView::create(Rect(0, 0, frame.width(), frame.height()));
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    addSubview(_tableView);
}

void ArticleListTableView::start()
{
    auto me = std::static_pointer_cast<ArticleListTableView>(shared_from_this());
    _tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(me));
    _tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(me));
    NotificationCenter::defaultCenter().addObserver(me, "notifition_updateArticleLikeCount", [](const Notification&) {});
    _observing = true;
    Log::line("not in the app yet: the article feed of user " + std::to_string(_userId));
    std::weak_ptr<ArticleListTableView> weak = me;
    RunLoop::main().after(1.0, [weak] {
        if (auto list = weak.lock())
            if (auto super = list->superview())
                HudOverlayView::hideAlertFromView(super, false);
    });
}

void ArticleListTableView::removeObserverFromNotificationCenter()
{
    if (!_observing)
        return;
    NotificationCenter::defaultCenter().removeObserver(this, "notifition_updateArticleLikeCount");
    _observing = false;
}

void ArticleListTableView::setTableBackgroundAlpha() { _tableView->setBackgroundColor(Color::clear()); }

void ArticleListTableView::setTableHeaderView(std::shared_ptr<View> header) { _tableView->setTableHeaderView(header); }

void ArticleListTableView::scrollViewWillBeginDragging(ScrollView& scrollView)
{
    _dragStartY = scrollView.contentOffset().y;
}

void ArticleListTableView::scrollViewDidScroll(ScrollView& scrollView)
{
    auto delegate = _delegate.lock();
    if (!delegate)
        return;
    const double y = scrollView.contentOffset().y;
    const bool endInView = y + scrollView.bounds().height() >= scrollView.contentSize().height;
    if (endInView || y < _dragStartY)
        delegate->scrollTable(true, y);
    else if (y > _dragStartY)
        delegate->scrollTable(false, y);
}
