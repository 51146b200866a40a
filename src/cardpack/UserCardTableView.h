#pragma once
// One list of the card pack: the valid items (list type 1) or the past items (2), made with the
// first page already loaded. It loads further pages when pulled up at its end, opens an item's
// detail on a tap and deletes a past item after a long press and a confirmation.
//
// The detail pop-ups go on the card pack screen's view (`windowView`); the list holds it and the
// navigation controller weakly.
#include "UserCardTableViewCell.h"
#include "models/CardPackModels.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/extras/LoadMoreFooter.h"

#include <memory>
#include <string>
#include <vector>

class SystemAlert;

class UserCardTableView : public View,
                          public TableViewDataSource,
                          public TableViewDelegate,
                          public UserCardTableViewCellDelegate {
public:
    using Items = std::vector<std::shared_ptr<NewsCommonListModel>>;

    static std::shared_ptr<UserCardTableView> create(const Rect& frame, long orderType, const std::string& nextSeq,
                                                     const Items& tableData,
                                                     const std::shared_ptr<NavigationController>& navigation,
                                                     const std::shared_ptr<View>& windowView);
    UserCardTableView(const Rect& frame, long orderType);

    // The footer's action: the page after the cursor. A failed page leaves the footer idle, so
    // the next pull asks for the same page again.
    void loadNewData();
    // A refresh: the items and the cursor of the refreshed first page; an older page still on
    // its way is dropped.
    void reloadData(const Items& items, const std::string& nextSeq);
    // Fits the table to `frame`'s size and allows or ignores item taps (the refund list open);
    // when ignoring, scrolls back to the first row.
    void refreshTable(const Rect& frame, bool isCanTouch);
    // Removes the window's done box and reloads the table.
    void refreshTableData();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return 90; }
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    // A cell's "删除": asks for confirmation; the item shown in that row now is the one deleted.
    void deleteCell(const IndexPath& indexPath) override;

    long orderType() const { return _orderType; }
    const Items& dataArray() const { return _dataArray; }
    const std::shared_ptr<TableView>& _dataTable() const { return _table; }
    const std::shared_ptr<LoadMoreFooter>& footer() const { return _footer; }
    const std::string& nextSeq() const { return _strNextSeq; }
    std::shared_ptr<View> windowView() const { return _windowView.lock(); }
    std::shared_ptr<NavigationController> navigation() const { return _navigation.lock(); }
    bool isCanTouch() const { return _isCanTouch; }
    bool isTouch() const { return _isTouch; }

private:
    void hideBackViewSoon();
    void openDetail(const std::shared_ptr<NewsCommonListModel>& item, long row);
    void confirmDelete(const std::shared_ptr<NewsCommonListModel>& item, std::weak_ptr<UserCardTableViewCell> cell,
                       long buttonIndex);
    void deleteAnswered(const std::shared_ptr<NewsCommonListModel>& item, bool ok, const std::string& message);

    long _orderType;
    Items _dataArray;
    std::string _strNextSeq;
    unsigned _generation = 0; // bumped by every refresh
    bool _isCanTouch = true;
    bool _isTouch = true;
    std::shared_ptr<TableView> _table;
    std::shared_ptr<LoadMoreFooter> _footer;
    std::weak_ptr<NavigationController> _navigation;
    std::weak_ptr<View> _windowView;
    std::shared_ptr<SystemAlert> _deleteAlert; // the one confirmation shown
};
