#pragma once
// The current cinema's membership, laid over a screen: a header with the signed-in user and the
// cinema, and up to two swipeable pages under their tabs, "成长任务" (growth toward the next gift
// and the growth awards) and "VIP特权" (the cards the cinema sells, with their items to buy).
//
// The creator loads the growth and card records and passes what it got (either may be null);
// they decide the pages once, at creation: only with both pages do the tabs react, is there an
// underline, and does the page asked for act as a tap on its tab. The view loads its own card
// list (the card page's rows stay empty until then) and its awards. A buy opens the member-card
// confirmation, which asks the view to reload its cards after a purchase. Closing goes back by
// the origin tag: inside its host screen it pops that screen, elsewhere it animates out and
// tells the home (and the activity page) that it closed.
#include "MemberGrowthTableViewCell.h"
#include "UserVipTableViewCell.h"
#include "membership/MembershipRules.h"
#include "models/CardPackModels.h"
#include "models/GrowthModels.h"
#include "models/MemberModels.h"
#include "order/MemberOrderViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NavigationController;

class UserVIPView : public View,
                    public TableViewDataSource,
                    public TableViewDelegate,
                    public buyCardDelegate,
                    public refreshMemberDelegate {
public:
    // `isShowVipCard`: 1 opens on the growth page, 2 on the card page, other values as built.
    static std::shared_ptr<UserVIPView> create(const Rect& frame, const std::shared_ptr<NavigationController>& navigation,
                                               std::shared_ptr<MemberModel> modelMember,
                                               std::shared_ptr<GrowthValueModel> modelGrowth, long isShowVipCard);
    UserVIPView(const Rect& frame, const std::shared_ptr<NavigationController>& navigation,
                std::shared_ptr<MemberModel> modelMember, std::shared_ptr<GrowthValueModel> modelGrowth,
                long isShowVipCard);

    void set_isFromView(std::optional<std::string> tag) { _isFromView = std::move(tag); }
    const std::optional<std::string>& isFromView() const { return _isFromView; }

    void refreshMemberCard() override;
    void onBtnBuy(Button& button, long index) override;
    void closeView();
    void toUserHome();
    void cinemaBtnTouch(long tag);
    void getMemberCard();
    void getUserCardlist();
    void getUserInfo();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;

    // Read by tests.
    long showType() const { return _showType; }
    const membership::VipPages& pages() const { return _pages; }
    long currentPage() const { return currentPageNum; }
    bool isExistUserCard() const { return _isExistUserCard; }
    const std::vector<std::shared_ptr<CardListModel>>& cardRows() const { return _arrayTable; }
    const std::shared_ptr<MemberCardDetialModel>& chosenItem() const { return _memberCardDetialModel; }
    std::shared_ptr<Button> _btnGrowth, _btnVip, _btnHead, _btnClose;
    std::shared_ptr<View> _lineView, _header;
    std::shared_ptr<ImageView> _imageBackground, _imageRedDot, _imageSex;
    std::shared_ptr<Label> _labelNick, _labelCinema;
    std::shared_ptr<ScrollView> _scrollView;
    std::shared_ptr<TableView> _tableGrowth, _tableVip;

private:
    void initView();
    void loadHeaderBackground();
    void searchUserCard(const std::shared_ptr<MemberModel>& member);
    void isShowRedDot(const std::shared_ptr<MemberModel>& member, const std::shared_ptr<GrowthValueModel>& growth);
    void cinemaBtnSelect(long tag);
    std::shared_ptr<Button> makeTab(const Rect& frame, const std::string& title, long tag);
    std::shared_ptr<TableView> makeTable(const Rect& frame);
    std::shared_ptr<TableViewCell> growthCell(long row);
    std::shared_ptr<UserVipTableViewCell> vipCell(long row);
    long awardCount() const;

    // The host screen owns the navigation and this view: a weak link keeps them apart.
    std::weak_ptr<NavigationController> _navigation;
    std::optional<std::string> _isFromView;
    std::shared_ptr<GrowthValueModel> _growthModel;
    std::shared_ptr<MemberModel> _memberModel;
    std::vector<std::shared_ptr<CardListModel>> _arrayTable;
    std::shared_ptr<NewsOrderListModel> _cinemaCardListModel;
    std::shared_ptr<MemberCardDetialModel> _memberCardDetialModel;
    bool _isExistUserCard = false;
    long _showType = 0;
    long currentPageNum = 0;
    membership::VipPages _pages;
};
