#pragma once
// The growth record as a timeline under the signed-in user's header (avatar, nickname, gender,
// mobile number). Nothing in the app pushes it yet, and no source of growth records exists: its
// five rows show the same fixed entry.
#include "GrowthRecordTableViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

class GrowthRecordViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<GrowthRecordViewController> create() { return std::make_shared<GrowthRecordViewController>(); }

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void onButtonHead();
    void onButtonBack();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override { return 5; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override { return 105; }

    std::shared_ptr<Button> _btnHeadImage, _btnBack;
    std::shared_ptr<Label> _labelNick, _labelUserTel;
    std::shared_ptr<ImageView> _imageViewSex;
    std::shared_ptr<TableView> _tableView;

private:
    void initCtrl();
    void setCtrlText();
};
