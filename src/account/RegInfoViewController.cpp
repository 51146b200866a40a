/*
 * Edits the signed-in user's profile: nickname, signature, gender, birthday and avatar.
 * viewDidLoad builds the form, listens for the wheel picker's date notification and, when signed
 * in, loads the profile. userInfoDataSender copies the profile only into controls the user has not
 * changed since the last fill. Saving runs submitChecked's checks, optionally uploads the avatar
 * and sets it as the portrait, then posts the profile, after which backDelegate moves on. A save
 * pressed before the profile arrives waits for the load through _saveAfterLoad.
 */
#include "RegInfoViewController.h"

#include "ExView/HudOverlayView.h"
#include "cinema/MineCinemaViewController.h"
#include "core/Config.h"
#include "core/ImageOperation.h"
#include "core/Tool.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesCinema.h"
#include "services/ServicesUpload.h"
#include "services/ServicesUser.h"

#include <utility>

namespace {
const Color kRegInfoGrey = Color::rgb(49, 52, 58);

// Zero-pads one-character date parts, so "3" becomes "03" and "12" stays as it is.
std::string twoDigits(const std::string& part) { return part.size() == 1 ? "0" + part : part; }

} // namespace

void RegInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    initCtrl();
    std::weak_ptr<RegInfoViewController> weak = self<RegInfoViewController>();
    NotificationCenter::defaultCenter().addObserver(self<RegInfoViewController>(), WheelDatePickerView::kDateNotification,
                                                    [weak](const Notification& n) {
                                                        if (auto s = weak.lock())
                                                            s->getData(n);
                                                    });
    // Without a sign-in no profile is requested here; a save starts the load itself.
    if (Config::isSignedIn())
        getUserInfo();
}

void RegInfoViewController::viewWillAppear(bool) { Analytics::beginLogPageView("进入填写个人信息页"); }

void RegInfoViewController::viewWillDisappear(bool) { Analytics::endLogPageView("退出个人信息页"); }

void RegInfoViewController::initCtrl()
{
    const double W = Device::current().screenWidth();
    const bool small = account::screenModeIs(640, 960);
    const bool medium = account::screenModeIs(640, 1136);
    std::weak_ptr<RegInfoViewController> weak = self<RegInfoViewController>();

    const double side = small ? 50 : 70;
    _headImg = Button::create(Rect((W - 70) / 2, small ? 15 : medium ? 40 : 74, side, side));
    _headImg->setImage(Image::named("reg_info_head.png"));
    _headImg->setContentMode(ContentMode::ScaleAspectFill);
    // A corner radius of half the side makes the avatar a circle.
    _headImg->setCornerRadius(side / 2);
    _headImg->setClipsToBounds(true);
    _headImg->setBorderWidth(1);
    _headImg->setBorderColor(Color::white(1, 0.8));
    _headImg->addTarget(ControlEvent::TouchDown, [weak](Control&) {
        if (auto s = weak.lock())
            s->showClicked();
    });
    view()->addSubview(_headImg);

    const double boxTop = small ? 70 : medium ? 120 : 178;
    auto box = View::create(Rect(15, boxTop, W - 30, 90));
    view()->addSubview(box);
    _textNickName = account::AccountFormRules::makeField(Rect(0, 0, W - 30, 40), " 输入昵称(20字符以内，1汉字=2字符)",
                                                         KeyboardType::Default, false);
    _textSignature = account::AccountFormRules::makeField(Rect(0, 41, W - 30, 40),
                                                          " 输入签名(40字符以内，1汉字=2字符)", KeyboardType::Default,
                                                          false);
    // Both fields register with limit 0 and no message. Their 20 and 40 limits are measured in
    // textFieldChange and enforced in submitChecked.
    for (const auto& field : { _textNickName, _textSignature }) {
        field->myTextField()->setCornerRadius(2);
        box->addSubview(field);
        _form->addField(field, 0, {}, false);
        field->myTextField()->addTarget(ControlEvent::EditingChanged, [weak](Control& c) {
            if (auto s = weak.lock())
                s->textFieldChange(static_cast<TextField&>(c));
        });
    }
    box->addSubview(account::makeHairline(Rect(0, 40, W - 30, 0.5)));
    box->addSubview(account::makeHairline(Rect(0, 81, W - 30, 0.5)));

    const double genderTop = boxTop + 100;
    auto genderButton = [&](const Rect& frame, const std::string& title, long tag) {
        auto b = Button::create(frame);
        b->setTitle(title);
        b->setTitleColor(Color::white());
        b->setFont(Font::boldSystemFont(17));
        b->setCornerRadius(3);
        b->setBackgroundColor(kRegInfoGrey);
        b->setTag(tag);
        b->addTarget(ControlEvent::TouchDown, [weak](Control& c) {
            if (auto s = weak.lock())
                s->selectSender(static_cast<Button&>(c));
        });
        view()->addSubview(b);
        return b;
    };
    // Tags 1 and 2 are the gender values later sent as the gender field.
    _btnMan = genderButton(Rect(15, genderTop, (W - 39) / 2, 40), "男", 1);
    _btnWoman = genderButton(Rect(15 + (W - 39) / 2 + 9, genderTop, (W - 40) / 2, 40), "女", 2);

    const double wheels = small ? 130 : medium ? 160 : 170;
    // The frame is kept in _pickerFrame so that a replacement picker can be built in the same
    // place.
    _pickerFrame = Rect(0, genderTop + 50, W, wheels + 18);
    _pickerView = pickerViewObject("");
    view()->addSubview(_pickerView);

    _btnSubmit = account::makeFormButton(Rect(15, _pickerFrame.maxY() + (small ? 5 : 10), W - 30, 40),
                                         regInfoType == 1 ? "确认" : "下一步", kRegInfoGrey);
    _btnSubmit->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->userInfoSubmit();
    });
    view()->addSubview(_btnSubmit);
    if (regInfoType != 1)
        showHideButton(true);
    // The base's back button stays in front of the form.
    if (_btnBack())
        view()->bringSubviewToFront(_btnBack());
}

std::shared_ptr<WheelDatePickerView> RegInfoViewController::pickerViewObject(const std::string& date)
{
    auto picker = WheelDatePickerView::create(_pickerFrame);
    picker->setCtrlDate(date);
    return picker;
}

void RegInfoViewController::getUserInfo() { loadProfile(false); }

// Calls merge: a request already running is not repeated, but a thenSave from any caller is kept
// in _saveAfterLoad and honoured by whichever callback ends the load.
void RegInfoViewController::loadProfile(bool thenSave)
{
    _saveAfterLoad = _saveAfterLoad || thenSave;
    if (_loadingProfile)
        return;
    _loadingProfile = true;
    std::weak_ptr<RegInfoViewController> weak = self<RegInfoViewController>();
    // failed acts only while _loadingProfile is set and clears it first, so a second failure
    // report, or one arriving after success, does nothing.
    auto failed = [weak] {
        auto s = weak.lock();
        if (!s || !s->_loadingProfile)
            return;
        s->_loadingProfile = false;
        const bool save = std::exchange(s->_saveAfterLoad, false);
        // A new account has no profile the form could blank, and without a back button saving
        // is its only way on.
        if (save && s->regInfoType == 0)
            return s->submitChecked();
        Tool::showWarningTip("加载个人信息失败", 1);
    };
    ServicesUser::getMyInfo(
        [weak, failed](std::shared_ptr<UserModel> user) {
            auto s = weak.lock();
            if (!s)
                return;
            // A null user takes the failure path, which can still save a new account.
            if (!user)
                return failed();
            if (!s->_loadingProfile)
                return;
            s->_loadingProfile = false;
            s->_userModel = std::move(user);
            s->userInfoDataSender();
            // The form is filled before the pending save runs, so the save sends the loaded values
            // for fields the user left alone.
            if (std::exchange(s->_saveAfterLoad, false))
                s->submitChecked();
        },
        [failed](const Error&) { failed(); });
}

void RegInfoViewController::userInfoDataSender()
{
    const auto& user = *_userModel;
    // A picked avatar is the one the next save uploads, so it stays on show.
    if (!_userHeadImgData)
        _headImg->setImageWithURL(user.portrait_url.value_or(""), ControlState::Normal,
                                  Image::named("reg_info_head.png"));
    auto& nickField = _textNickName->myTextField();
    // Each control is overwritten only while it still holds the value the previous fill recorded
    // in _filled, so edits made while the profile loaded survive.
    if (nickField->text() == _filled.nickname) {
        const std::string nickname = user.nickname.value_or("");
        // A server nickname equal to kDefaultNickname is not written into an empty field.
        if (!(nickname == kDefaultNickname && nickField->text().empty()))
            nickField->setText(nickname);
    }
    auto& signatureField = _textSignature->myTextField();
    if (signatureField->text() == _filled.signature)
        signatureField->setText(user.signature.value_or(""));
    if (_userGender == _filled.gender) {
        const std::string gender = user.gender.value_or("");
        if (gender == "男")
            chooseGender(1);
        else if (gender == "女")
            chooseGender(2);
    }
    if (_userBirthday == _filled.birthday) {
        // An empty birthday falls back to kDefaultBirthday for both the picker and the saved
        // value. The picker receives its date only through pickerViewObject, so it is replaced and
        // reinserted below the submit button.
        const std::string birthday = Tool::dateToString(user.birthday, "yyyy-MM-dd").value_or("");
        const std::string shown = birthday.empty() ? kDefaultBirthday : birthday.substr(0, 10);
        _userBirthday = birthday.empty() ? std::string(kDefaultBirthday) : birthday;
        _pickerView->removeFromSuperview();
        _pickerView = pickerViewObject(shown);
        view()->insertSubviewBelow(_pickerView, _btnSubmit);
    }
    // Records this fill so that the next load can tell user edits from its own values.
    _filled = { nickField->text(), signatureField->text(), _userGender, _userBirthday };
}

void RegInfoViewController::touchesEnded(const TouchSet&, const Event&) { HideKeyboard(); }

void RegInfoViewController::textFieldChange(TextField& field)
{
    const std::string text = field.text();
    const std::string filtered = Tool::disableEmoji(text);
    // A shorter result means characters were removed. The filtered text replaces the field and the
    // clear button is updated to match it.
    if (filtered.size() < text.size()) {
        field.setText(filtered);
        _form->textFiledDidBegin(field); // the clear button follows the filtered text
        Tool::showWarningTip("不支持表情", 0.5);
    }
    // While Simplified Chinese input still has marked text, the length is not checked.
    if (field.textInputPrimaryLanguage() == "zh-Hans" && field.markedTextRange())
        return;
    // These checks only warn and leave the text as it is; submitChecked refuses over-limit text at
    // save time.
    const int measure = Tool::unicodeLengthOfString(field.text());
    if (&field == _textNickName->myTextField().get() && measure > 20)
        Tool::showWarningTip("昵称不能超过20位字符", 0.5);
    else if (&field == _textSignature->myTextField().get() && measure > 40)
        Tool::showWarningTip("签名不能超过40位字符", 0.5);
}

void RegInfoViewController::chooseGender(long tag)
{
    _userGender = tag;
    _btnMan->setBackgroundColor(tag == 1 ? account::green() : kRegInfoGrey);
    _btnWoman->setBackgroundColor(tag == 2 ? account::green() : kRegInfoGrey);
}

void RegInfoViewController::selectSender(Button& sender)
{
    // Only tags 1 and 2 select a gender; any other tag is ignored.
    if (sender.tag() != 1 && sender.tag() != 2)
        return;
    Analytics::event(sender.tag() == 1 ? "loginEvent23" : "loginEvent24");
    chooseGender(sender.tag());
    HideKeyboard();
}

void RegInfoViewController::getData(const Notification& notification)
{
    HideKeyboard();
    // The date arrives as a JSON array of year, month and day in the notification's object.
    // Anything else, or fewer than three parts, leaves the birthday unchanged.
    const Json* parts = std::any_cast<Json>(&notification.object);
    if (!parts || !parts->is_array() || parts->size() < 3)
        return;
    std::string ymd[3];
    for (int i = 0; i < 3; ++i) {
        const Json& p = (*parts)[static_cast<std::size_t>(i)];
        // Numbers are written with dump, so 2000, 3, 7 becomes "2000-03-07 00:00:00" after
        // padding.
        ymd[i] = p.is_string() ? p.get<std::string>() : p.dump();
    }
    _userBirthday = ymd[0] + "-" + twoDigits(ymd[1]) + "-" + twoDigits(ymd[2]) + " 00:00:00";
}

void RegInfoViewController::showClicked()
{
    Analytics::event("loginEvent19");
    std::weak_ptr<RegInfoViewController> weak = self<RegInfoViewController>();
    // The shared _chooseHead gets a fresh callback on each tap, holding this screen weakly.
    _chooseHead->changeHead = [weak](const Image& image) {
        if (auto s = weak.lock())
            s->changeHead(image);
    };
    auto choose = ChooseHeadViewController::create();
    choose->setHeadDelegate(_chooseHead);
    if (auto nav = navigationController())
        nav->pushViewController(choose, true);
}

void RegInfoViewController::changeHead(const Image& image)
{
    // The image is resized to 500x500 and kept as JPEG at 0.5 until the next save uploads it.
    Image square = ImageOperation::changeHeadImageSize(image, Size(500, 500));
    // As the URL load's placeholder it also drops a portrait still loading, which must not replace it.
    _headImg->setImageWithURL("", ControlState::Normal, square);
    _userHeadImgData = square.jpegData(0.5);
}

void RegInfoViewController::userInfoSubmit()
{
    Analytics::event("loginEvent28");
    if (!_userModel) {
        // Saving over a profile that never loaded would blank what the server holds: load it
        // first, fill what the user left alone, then save.
        loadProfile(true);
        return;
    }
    submitChecked();
}

void RegInfoViewController::submitChecked()
{
    // The nickname must measure 4 to 20 by unicodeLengthOfString, the signature at most 40, and a
    // gender must be chosen; the birthday is not checked.
    const int nick = Tool::unicodeLengthOfString(_textNickName->myTextField()->text());
    if (nick < 4 || nick > 20) {
        Tool::showWarningTip("请输入4-20位字符的昵称", 2);
        return;
    }
    if (Tool::unicodeLengthOfString(_textSignature->myTextField()->text()) > 40) {
        Tool::showWarningTip("请输入40位字符以内的签名", 2);
        return;
    }
    if (_userGender == 0) {
        Tool::showWarningTip("请选择性别", 2);
        return;
    }
    HideKeyboard();
    // With a picked avatar, the save is three requests in order: upload, set portrait, then
    // profile. Without one, only the profile is posted.
    if (_userHeadImgData)
        uploadAvatar();
    else
        userInfoSubmitServer();
}

void RegInfoViewController::avatarFailed()
{
    HudOverlayView::hideAlertFromView(view(), false);
    Tool::showWarningTip("上传头像失败", 1);
}

void RegInfoViewController::uploadAvatar()
{
    auto self = this->self<RegInfoViewController>();
    ServicesUpload::upLoadImages(
        { *_userHeadImgData }, "user",
        [self](ServicesUpload::Items, ServicesUpload::Answers answers) {
            // Only the first answer's URL is used. A missing or empty URL fails the save before
            // any profile is posted.
            const auto url = answers.empty() || !answers[0] ? std::nullopt : answers[0]->url;
            if (!url || url->empty())
                return self->avatarFailed();
            self->upLoadImageAndContent(*url);
        },
        [self](const Error&) { self->avatarFailed(); }, { .authorization = false, .requireStored = true });
}

void RegInfoViewController::upLoadImageAndContent(const std::string& url)
{
    auto self = this->self<RegInfoViewController>();
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/user/portrait/set/v1.2"), Json { { "portrait_url", url } },
        [self](const std::shared_ptr<HttpTask>&, const Json& reply) {
            // A refused portrait would leave a saved profile showing the old avatar.
            if (zqclient::contentHead(reply).status != 200)
                return self->avatarFailed();
            self->userInfoSubmitServer();
        },
        [self](const std::shared_ptr<HttpTask>&, const Error&) { self->avatarFailed(); });
}

void RegInfoViewController::userInfoSubmitServer()
{
    auto self = this->self<RegInfoViewController>();
    // The mobile number comes from Config, not from the form. name is always sent empty, gender as
    // its tag "1" or "2", and an unset birthday as an empty string.
    Json body = { { "mobileno", Config::getUserName().value_or("") },
                  { "nickname", _textNickName->myTextField()->text() },
                  { "gender", std::to_string(_userGender) },
                  { "birthday", _userBirthday.value_or("") },
                  { "name", "" },
                  { "signature", _textSignature->myTextField()->text() } };
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/user/info/set"), body,
        [self](const std::shared_ptr<HttpTask>&, const Json& reply) {
            auto head = zqclient::contentHead(reply);
            // The content endpoints report success as status 200, while the reset flow's ticket
            // endpoint uses 1.
            if (head.status != 200) {
                HudOverlayView::showDefaultErrorAlertOnView(self->view(), head.message, false, true);
                return;
            }
            HudOverlayView::showDefaultDoneAlertOnView(self->view(), head.message, false, true);
            // Moves on one second after the done overlay appears.
            RunLoop::main().after(1.0, [self] { self->backDelegate(); });
        },
        [](const std::shared_ptr<HttpTask>&, const Error& error) {
            Tool::showWarningTip(zqclient::transportError(error).message(), 2);
        });
}

void RegInfoViewController::backDelegate()
{
    auto self = this->self<RegInfoViewController>();
    // Other types go back one screen. Type 0 asks for a default cinema: any answer, even a null
    // model, pops to the root after 0.8 s and asks the recommend view to reload, while an error
    // pushes the cinema screen instead.
    if (regInfoType != 0) {
        onButtonBack();
    } else {
        ServicesCinema::getDefaultCinema(
            [self](std::shared_ptr<CinemaModel>) {
                Tool::showSuccessTip("设置成功", 0.8);
                RunLoop::main().after(0.8, [self] { self->toMain(); });
                NotificationCenter::defaultCenter().post("notifition_reloadRecommendView", self, nullptr, self.get());
            },
            [self](const Error&) {
                auto mine = MineCinemaViewController::create();
                mine->setPushType(10);
                if (auto nav = self->navigationController())
                    nav->pushViewController(mine, false);
            });
    }
    // Runs for every type right away, without waiting for the cinema answer.
    if (auto d = _delegate.lock())
        d->getUserInfo();
    NotificationCenter::defaultCenter().post("notifition_getUserInfo", self, nullptr, this);
}

void RegInfoViewController::toMain()
{
    if (auto nav = navigationController())
        nav->popToRootViewController(true);
}

void RegInfoViewController::onButtonBack()
{
    Analytics::event("loginEvent29");
    if (auto nav = navigationController())
        nav->popViewController(true);
}
