#pragma once
// The small list of ticket orders under refund that the card pack opens below the refund tip
// bar of its past page. A row names the cinema, the film and the show time; a tap opens the
// order's detail as under refund. The detail goes on the card pack screen's view.
#include "models/CardPackModels.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <vector>

class UserCardRefundTableView : public View, public TableViewDataSource, public TableViewDelegate {
public:
    using Orders = std::vector<std::shared_ptr<NewsOrderInfoModel>>;

    static std::shared_ptr<UserCardRefundTableView> create(const Rect& frame, const Orders& arrayRefunds,
                                                           const std::shared_ptr<NavigationController>& navigation,
                                                           const std::shared_ptr<View>& windowView);
    explicit UserCardRefundTableView(const Rect& frame) : View(frame) {}

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return 80; }
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    const Orders& arrList() const { return _arrList; }
    const std::shared_ptr<TableView>& tableView() const { return _table; }
    bool isCanTouch() const { return _isCanTouch; }

private:
    Orders _arrList;
    std::weak_ptr<NavigationController> _nav;
    std::weak_ptr<View> _windowView;
    bool _isCanTouch = true;
    std::shared_ptr<TableView> _table;
};
