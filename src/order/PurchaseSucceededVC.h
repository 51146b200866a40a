#pragma once
// The award pop-up (a full-screen view): a blurred picture of what lies beneath, a white panel
// with the title ("领取成功!" for the tag "receive", else "购买成功!"), the gift picture, one
// section per activity (its title row, then one row per grant) and "朕知道了", which slides the
// pop-up away and posts "notifition_getAwardData" at once.
#include "models/ActivityModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/extras/BlurOverlayView.h"
#include "platform/ui/extras/RippleButton.h"

#include <memory>
#include <optional>
#include <string>

class NavigationController;

class PurchaseSucceededVC : public View, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<PurchaseSucceededVC> create(const Rect& frame, const std::shared_ptr<NavigationController>& navigation);
    explicit PurchaseSucceededVC(const Rect& frame);
    // A new pop-up tagged "receive" with the awards, added to `host` below the screen, slid up to
    // the full screen over 0.4 s.
    static std::shared_ptr<PurchaseSucceededVC> slideIn(const std::shared_ptr<View>& host,
                                                        const std::shared_ptr<NavigationController>& navigation,
                                                        std::shared_ptr<ActivityAwardModel> awards);

    void set_awardModel(std::shared_ptr<ActivityAwardModel> model);
    const std::shared_ptr<ActivityAwardModel>& awardModel() const { return _awardModel; }
    void setIsFromView(std::optional<std::string> tag);
    const std::optional<std::string>& isFromView() const { return _isFromView; }
    void onButtonReturn();

    long numberOfSectionsInTableView(TableView& tableView) override;
    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    std::shared_ptr<BlurOverlayView> _backdrop;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<View> _viewWhole;
    std::shared_ptr<Label> _labelTitle;
    std::shared_ptr<ImageView> _imageGift;
    std::shared_ptr<RippleButton> _button;

private:
    void initCtrl();
    std::weak_ptr<NavigationController> _navgation;
    std::shared_ptr<ActivityAwardModel> _awardModel;
    std::optional<std::string> _isFromView;
};
