#pragma once
// The pop-up of one red packet: its name on the blurred header, its use state when opened from
// the past list, and two rows: the red packet (rule, film limit, validity, badge, cinemas,
// further limits) and its usage notes. It offers no action.
#include "ReceiveGoodsTableViewCell.h"
#include "ExView/BaseAnimationView.h"
#include "models/RedPacketModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <memory>

class ReceiveRedPacketView : public BaseAnimationView, public TableViewDataSource, public TableViewDelegate {
public:
    // orderType: 1 valid list, 2 past list (with the use state); any other shows the header only.
    static std::shared_ptr<ReceiveRedPacketView> create(const Rect& frame,
                                                        const std::shared_ptr<NavigationController>& navigation,
                                                        const std::shared_ptr<RedPacketModel>& packet, int orderType);
    ReceiveRedPacketView(const Rect& frame, std::shared_ptr<RedPacketModel> packet, int orderType);

    long tableViewNumberOfRowsInSection(TableView&, long) override { return 2; }
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;

    const std::shared_ptr<RedPacketModel>& redPacketModel() const { return _redPacketModel; }
    std::shared_ptr<NavigationController> navigationController() const { return _navigation.lock(); }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<Label>& titleLabel() const { return _lableCinema; }
    const std::shared_ptr<Label>& statusLabel() const { return _statusLabel; }

private:
    void initCtrl();
    std::shared_ptr<ReceiveGoodsTableViewCell> makeCell(long row) const;

    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<ImageView> _imageViewHead;
    std::shared_ptr<Label> _lableCinema;
    std::shared_ptr<Label> _statusLabel;
    int _myOrderType;
    std::shared_ptr<RedPacketModel> _redPacketModel;
    std::weak_ptr<NavigationController> _navigation;
};
