#pragma once
// The settings menu of the personal centre: profile editing, password change, mobile change,
// feedback and about; logout; back, which first lets the personal centre reload the profile.
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

class UserSettingsViewControllerDelegate {
public:
    virtual ~UserSettingsViewControllerDelegate() = default;
    virtual void getUserInfo() {}
};

class UserSettingsViewController : public ViewController {
public:
    static std::shared_ptr<UserSettingsViewController> create()
    {
        return std::make_shared<UserSettingsViewController>();
    }
    // The entries, tag = index.
    static const std::vector<std::string>& menu();

    void setDelegate(std::weak_ptr<UserSettingsViewControllerDelegate> d) { _delegate = std::move(d); }
    void viewDidLoad() override;

    void menuBtnTocuh(Button& sender);
    void toRegInfo();
    void toChangePwd();
    void toChangeMobile();
    void toFeedBack();
    void toAbout();
    void toBack();
    // Signs out on the server (while the credential is still stored, so the request carries
    // it) and on the device, whatever the server answers, and leaves the user on the login
    // screen over the home.
    void userLogout();
    void closeUserCenterView();

    const std::shared_ptr<Button>& logoutButton() const { return _btnLogout; }
    const std::shared_ptr<Button>& backButton() const { return _btnBack; }

private:
    void initCtrl();
    void push(const std::shared_ptr<ViewController>& screen);

    std::weak_ptr<UserSettingsViewControllerDelegate> _delegate;
    std::shared_ptr<Button> _btnLogout;
    std::shared_ptr<Button> _btnBack;
};
