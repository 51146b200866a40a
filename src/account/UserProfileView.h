#pragma once
// The personal centre: a full-screen panel the home lays over itself for a signed-in user, with
// the avatar, nickname, gender and signature and a menu that pushes screens on the home's
// navigation. The header opens profile editing, the avatar the user's own page. The panel
// reloads the profile when editing saved it and when the settings go back; closing is the
// notification "notifition_closeUserCenter", on which the home removes the panel.
#include "account/RegInfoViewController.h"
#include "account/UserSettingsViewController.h"
#include "models/UserModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>

class NavigationController;

class UserProfileView : public View,
                        public UserSettingsViewControllerDelegate,
                        public RegInfoViewControllerDelegate {
public:
    struct Entry {
        const char* icon;
        const char* title;
        long tag;
    };
    // The menu's groups, top to bottom.
    static const std::vector<std::vector<Entry>>& menu();

    static std::shared_ptr<UserProfileView> create(const Rect& frame, std::shared_ptr<NavigationController> navigation);
    UserProfileView(const Rect& frame, std::shared_ptr<NavigationController> navigation);

    void getUserInfo() override;
    void userInfoDataSender();
    void menuBtnTocuh(Button& sender);
    void toUserCard();
    void toMovieDynamics();
    void toActivityDynamics();
    void toFriendDynamics();
    void toEditMovieTheaters();
    void toUserSettings();
    void toRegInfo();
    void toUserHome();
    void closeView();

    const std::shared_ptr<UserModel>& userModel() const { return _userModel; }
    const std::shared_ptr<Button>& userHeadImg() const { return _userHeadImg; }
    const std::shared_ptr<Label>& userNickName() const { return _userNickName; }
    const std::shared_ptr<Label>& userSignature() const { return _userSignature; }
    const std::shared_ptr<ImageView>& genderImg() const { return _genderImg; }
    const std::shared_ptr<ScrollView>& menuView() const { return _menuView; }

private:
    void initUserCenterCtrl();
    void menuBtnDataSender(const std::shared_ptr<ScrollView>& scroll);
    std::shared_ptr<Button> menuBtnObject(const std::string& icon, const std::string& title, double top);
    std::shared_ptr<NavigationController> navigation() const { return _navigation.lock(); }
    void push(const std::shared_ptr<ViewController>& screen);

    std::shared_ptr<Button> _userHeadImg;
    std::shared_ptr<Label> _userNickName;
    std::shared_ptr<Label> _userSignature;
    std::shared_ptr<ImageView> _genderImg;
    std::shared_ptr<ScrollView> _menuView;
    // The home owns the navigation and this panel: a weak link keeps them from holding each other.
    std::weak_ptr<NavigationController> _navigation;
    std::shared_ptr<UserModel> _userModel;
};
