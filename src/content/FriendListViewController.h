#pragma once
// The users who follow one user, page by page: "关注" + the user's name + "的人" over a dark
// list of avatars and nicknames; a row opens that user's home page. A back button pops the
// screen; a home button, shown from five screens deep, returns to the home and closes the
// personal centre.
#include "models/UserModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/extras/LoadMoreFooter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FriendTableViewCell : public TableViewCell {
public:
    static std::shared_ptr<FriendTableViewCell> create(const std::string& reuseIdentifier);
    explicit FriendTableViewCell(const std::string& reuseIdentifier)
        : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
    {
    }
    void setHeadImg(const std::string& url, const std::string& nickName);

    std::shared_ptr<ImageView> _headImg;
    std::shared_ptr<Label> _nickName;

private:
    void build();
};

class FriendListViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<FriendListViewController> create() { return std::make_shared<FriendListViewController>(); }

    void setUserName(std::string name) { _userName = std::move(name); }
    void setUserId(std::int64_t id) { _userId = id; }
    const std::string& userName() const { return _userName; }
    std::int64_t userId() const { return _userId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void loadData();
    void toBack();
    void onButtonHome();

    const std::shared_ptr<TableView>& dataTable() const { return _dataTable; }
    const std::shared_ptr<LoadMoreFooter>& footer() const { return _footer; }
    const std::shared_ptr<Button>& backButton() const { return _btnBack; }
    const std::shared_ptr<Button>& homeButton() const { return _btnGoHome; }
    const std::shared_ptr<Label>& titleLabel() const { return _titleLabel; }
    std::int64_t pageIndex() const { return _pageIndex; }

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return 50; }
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ScrollView& scrollView) override;
    void scrollViewDidScroll(ScrollView& scrollView) override;

private:
    void pageArrived(std::int64_t page, const std::shared_ptr<UserListModel>& model);
    void showButtons(bool show);

    std::string _userName;
    std::int64_t _userId = 0;
    std::shared_ptr<TableView> _dataTable;
    std::shared_ptr<LoadMoreFooter> _footer;
    std::vector<std::shared_ptr<UserModel>> _dataArray;
    // The last page that arrived: a failed page is asked again at the next pull.
    std::int64_t _pageIndex = 0;
    std::int64_t _pageTotalCount = 0;
    bool _loading = false;
    double _lastContentOffset = 0;
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<Button> _btnBack;
    std::shared_ptr<Button> _btnGoHome;
};
