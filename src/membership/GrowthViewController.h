#pragma once
// The stand-alone growth page of the current cinema, laid over the caller's screen on a dark
// blur: the user, the cartoon with the dial of growth toward the next gift, and the user's valid
// growth gifts. Nothing in the app opens it yet; a caller may set an origin tag ("activity",
// "WebViewActivityCenterVC") to have its close tell that screen.
#include "GrowthTableViewCell.h"
#include "models/GrowthModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/extras/BlurOverlayView.h"

#include <memory>
#include <optional>
#include <string>

class NavigationController;

class GrowthViewController : public View, public TableViewDataSource, public TableViewDelegate, public growthDelegate {
public:
    static std::shared_ptr<GrowthViewController> create(const Rect& frame, const std::shared_ptr<NavigationController>& nav);
    GrowthViewController(const Rect& frame, const std::shared_ptr<NavigationController>& nav);

    void loadGrowthData();
    void getUserCardlist();
    void onButtonCloseGrowth();
    void onButtonHead() override {}

    std::shared_ptr<NavigationController> navigationController() const { return _navigationController.lock(); }
    void setNavigationController(const std::shared_ptr<NavigationController>& nav) { _navigationController = nav; }
    const std::optional<std::string>& _isFromView() const { return __isFromView; }
    void set_isFromView(std::optional<std::string> tag) { __isFromView = std::move(tag); }

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<BlurOverlayView> _realTimeBlur;
    std::shared_ptr<Button> _btnClose;

private:
    void initCtrl();
    long giftCount() const;

    std::shared_ptr<GrowthValueModel> _growthModel;
    std::shared_ptr<GrowthCardListModel> _cardListModel;
    // Kept for the caller; the caller's stack owns this page's host, so the link is weak.
    std::weak_ptr<NavigationController> _navigationController;
    std::optional<std::string> __isFromView;
};
