#pragma once
// Filling in (right after registration, regInfoType 0) or editing (regInfoType 1) the public
// profile: avatar, nickname, signature, gender and birthday. Saving checks the input, uploads a
// newly chosen avatar first (grant, store, portrait) and then sends the profile; afterwards a
// new user goes home (or to the cinema search when no default cinema comes back) and an editor
// goes back, the opener being told to reload the profile.
#include "AccountForm.h"
#include "ChooseHeadViewController.h"
#include "ExView/WheelDatePickerView.h"
#include "app/BaseViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "models/UserModel.h"

#include <memory>
#include <optional>
#include <string>

class RegInfoViewControllerDelegate {
public:
    virtual ~RegInfoViewControllerDelegate() = default;
    virtual void getUserInfo() {}
};

class RegInfoViewController : public BaseViewController {
public:
    static constexpr const char* kDefaultNickname = "Velmora用户";
    static constexpr const char* kDefaultBirthday = "1988-08-18";

    static std::shared_ptr<RegInfoViewController> create() { return std::make_shared<RegInfoViewController>(); }

    // 0 right after registration, 1 editing; set before the push.
    int regInfoType = 0;
    void setDelegate(std::weak_ptr<RegInfoViewControllerDelegate> d) { _delegate = std::move(d); }
    const std::shared_ptr<UserModel>& userModel() const { return _userModel; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void onButtonBack() override;

    void getUserInfo();
    // Fills what the user has not changed since the last fill; a picked avatar stays shown.
    void userInfoDataSender();
    void showClicked();
    // The chosen picture, redrawn 500 × 500 on black and kept as JPEG for the save.
    void changeHead(const Image& image);
    void selectSender(Button& sender);
    // "notifition_date": year, month and day texts from the wheels.
    void getData(const Notification& notification);
    // Emoji out, then (unless a composition is open) the length warnings; nothing is cut.
    void textFieldChange(TextField& field);
    void HideKeyboard() { _form->HideKeyboard(); }
    void userInfoSubmit();
    void userInfoSubmitServer();
    void backDelegate();
    void toMain();

    const std::shared_ptr<Button>& headImg() const { return _headImg; }
    const std::shared_ptr<ExUITextView>& nickNameField() const { return _textNickName; }
    const std::shared_ptr<ExUITextView>& signatureField() const { return _textSignature; }
    const std::shared_ptr<Button>& manButton() const { return _btnMan; }
    const std::shared_ptr<Button>& womanButton() const { return _btnWoman; }
    const std::shared_ptr<WheelDatePickerView>& pickerView() const { return _pickerView; }
    const std::shared_ptr<RippleButton>& submitButton() const { return _btnSubmit; }
    long userGender() const { return _userGender; }
    const std::optional<std::string>& userBirthday() const { return _userBirthday; }
    const std::optional<std::string>& userHeadImgData() const { return _userHeadImgData; }

private:
    void initCtrl();
    // A new picker in the wheel area, showing `date` ("yyyy-MM-dd"; today when empty).
    std::shared_ptr<WheelDatePickerView> pickerViewObject(const std::string& date);
    void chooseGender(long tag);
    void uploadAvatar();
    void upLoadImageAndContent(const std::string& url);
    // Any failing step of the avatar's upload ends the save here.
    void avatarFailed();
    // Loads the profile; with `thenSave` the save goes on once it is in (see userInfoSubmit).
    void loadProfile(bool thenSave);
    // The checks and the save, over a loaded profile or, in mode 0, over what was entered.
    void submitChecked();

    std::weak_ptr<RegInfoViewControllerDelegate> _delegate;
    std::shared_ptr<UserModel> _userModel;
    std::shared_ptr<Button> _headImg;
    long _userGender = 0;
    std::optional<std::string> _userHeadImgData;
    std::optional<std::string> _userBirthday;
    // What the last profile fill put into the form: a value that still equals it is the user's
    // to change no more, so a later fill may replace it.
    struct Filled {
        std::string nickname, signature;
        long gender = 0;
        std::optional<std::string> birthday;
    } _filled;
    bool _loadingProfile = false;
    bool _saveAfterLoad = false;
    Rect _pickerFrame;
    std::shared_ptr<ExUITextView> _textNickName;
    std::shared_ptr<ExUITextView> _textSignature;
    std::shared_ptr<Button> _btnMan;
    std::shared_ptr<Button> _btnWoman;
    std::shared_ptr<WheelDatePickerView> _pickerView;
    std::shared_ptr<RippleButton> _btnSubmit;
    std::shared_ptr<account::AccountFormRules> _form = account::AccountFormRules::create();
    std::shared_ptr<ChooseHeadViewControllerDelegate> _chooseHead = std::make_shared<ChooseHeadViewControllerDelegate>();
};
