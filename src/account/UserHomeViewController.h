#pragma once
// One user's home page: a header picture with the avatar, nickname, gender and signature, the
// button to the users they follow, on another user's page the follow button, and the user's
// article feed under it. userId 0 or the signed-in id is the own page. The page loads its
// profile and rebuilds itself each time it is about to appear.
#include "content/ArticleListTableView.h"
#include "models/UserModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>

class UserHomeViewController : public ViewController, public ArticleListTableViewDelegate {
public:
    static std::shared_ptr<UserHomeViewController> create(std::int64_t userId = 0)
    {
        auto page = std::make_shared<UserHomeViewController>();
        page->setUserId(userId);
        return page;
    }

    std::int64_t userId() const { return _userId; }
    void setUserId(std::int64_t id) { _userId = id; }
    const std::shared_ptr<UserModel>& userModel() const { return _userModel; }
    void setUserModel(std::shared_ptr<UserModel> m) { _userModel = std::move(m); }
    const std::shared_ptr<ImageView>& imgProfile() const { return _imgProfile; }
    void setImgProfile(std::shared_ptr<ImageView> v) { _imgProfile = std::move(v); }
    // Whether this page shows the signed-in user.
    bool isOwnPage() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Leaving the stack (back button or swipe-back) takes the page's count back.
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void getUserInfo();
    void userInfoSender(bool otherUser);
    void toBack();
    void onButtonHome();
    void toFriendList();
    void userFollow();
    void changeAttentionBtnState();
    void scrollTable(bool up, double contentOffsetY) override;
    void updateImg(double y);

    double imgProfileHeight() const;
    const std::shared_ptr<Button>& backButton() const { return _btnBack; }
    const std::shared_ptr<Button>& homeButton() const { return _btnGoHome; }
    const std::shared_ptr<Button>& attentionBtn() const { return _attentionBtn; }
    const std::shared_ptr<ImageView>& attentionImg() const { return _attentionImg; }
    const std::shared_ptr<Button>& userHeadImg() const { return _userHeadImg; }
    const std::shared_ptr<Label>& userNickName() const { return _userNickName; }
    const std::shared_ptr<ImageView>& genderImg() const { return _genderImg; }
    const std::shared_ptr<ArticleListTableView>& articleTable() const { return _articleTable; }

private:
    void addBottomButtons();

    std::int64_t _userId = 0;
    std::shared_ptr<UserModel> _userModel;
    std::shared_ptr<ImageView> _imgProfile;
    std::shared_ptr<View> _header;
    std::shared_ptr<Button> _userHeadImg;
    std::shared_ptr<Label> _userNickName;
    std::shared_ptr<ImageView> _genderImg;
    std::shared_ptr<Label> _userSignature;
    std::shared_ptr<Button> _attentionBtn;
    std::shared_ptr<ImageView> _attentionImg;
    std::shared_ptr<ArticleListTableView> _articleTable;
    std::shared_ptr<Button> _btnBack;
    std::shared_ptr<Button> _btnGoHome;
};
