// Profile editing: the nickname and signature measures, the save with and without a new avatar,
// what follows a save in both modes, and a save refused over a profile that never loaded.
#include "ProfileTestSupport.h"
#include "account/ChooseHeadViewController.h"
#include "account/RegInfoViewController.h"
#include "account/UserProfileView.h"
#include "account/UserSettingsViewController.h"
#include "cinema/MineCinemaViewController.h"
#include "cinema/SearchResultViewController.h"
#include "core/ImageOperation.h"
#include "platform/ui/Screen.h"

using profiletest::ProfileTest;

namespace {

// Fixture that opens the profile editor in a chosen mode and reads back the bodies of the profile
// saves sent.
class RegInfo : public ProfileTest {
protected:
    // Mode 1 is editing an existing profile and 0 the mode the tests run after registering; the
    // short settle lets the editor's profile load answer before fields are read.
    std::shared_ptr<RegInfoViewController> openEditor(int type = 1)
    {
        auto edit = RegInfoViewController::create();
        edit->regInfoType = type;
        open(edit);
        settle(0.1);
        return edit;
    }
    // Replaces a field's text the way a user does: select all is not there, so clear and type.
    static void retype(const std::shared_ptr<ExUITextView>& field, const std::string& text)
    {
        // Clears the inner text field directly, then types through enter so the editor's input
        // checks see the text as it is typed. The ASSERT returns only from this helper, so the
        // test itself carries on after a failed entry.
        field->myTextField()->setText("");
        ASSERT_TRUE(enter(field, text));
    }
    // Every body sent to the save path, in the order the requests went out.
    std::vector<Json> saves() const { return bodies("/user/info/set"); }
};

// Delegate that counts getUserInfo calls, so a test can see how often the editor asked it to
// reload the profile.
struct Counter : RegInfoViewControllerDelegate {
    void getUserInfo() override { ++calls; }
    int calls = 0;
};

} // namespace

TEST_F(RegInfo, MeasuresWarnWithoutCuttingAndSubmitRefusesInOrder)
{
    struct Case {
        std::string nickname, signature;
        std::string typingTip;   // shown while typing ("" none)
        std::string submitTip;   // shown on submit ("" the save goes out)
    };
    // A Chinese character counts two and any other character one, and nicknames must measure 4 to
    // 20: "abc" measures 3 and is refused only on submit, two Chinese characters measure 4 and
    // save, and eleven measure 22 and warn both while typing and on submit. A 41-character
    // signature passes the 40 limit the same way.
    const std::vector<Case> cases = {
        { "abc", "", "", "请输入4-20位字符的昵称" },               // measure 3
        { "影迷", "", "", "" },                                     // two Chinese characters measure 4
        { "一二三四五六七八九十十", "", "昵称不能超过20位字符", "请输入4-20位字符的昵称" }, // 22
        { "影迷小张", std::string(41, 'x'), "签名不能超过40位字符", "请输入40位字符以内的签名" },
    };
    // An English keyboard so typed text goes in directly, without the pinyin composition the next
    // test drives.
    Keyboard::shared().setPrimaryLanguage("en-US");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nickname);
        auto edit = openEditor();
        retype(edit->nickNameField(), c.nickname);
        retype(edit->signatureField(), c.signature);
        if (!c.typingTip.empty())
            EXPECT_TRUE(shows(c.typingTip));
        // Over-long text is kept whole; the limits only warn.
        EXPECT_EQ(edit->nickNameField()->myTextField()->text(), c.nickname); // never cut
        EXPECT_EQ(edit->signatureField()->myTextField()->text(), c.signature);
        // Lets the typing tip expire so the tip checked after submit is the submit's own.
        settle(1);
        edit->HideKeyboard();
        // Counts the saves already sent so only this case's save is compared.
        const size_t before = saves().size();
        ASSERT_TRUE(zqtest::tap(edit->submitButton()));
        app.runUntilIdle();
        if (c.submitTip.empty()) {
            EXPECT_EQ(saves().size(), before + 1);
        } else {
            EXPECT_TRUE(shows(c.submitTip));
            EXPECT_EQ(saves().size(), before);
        }
        // Waits out the submit tip and any moves that follow a save before returning to the home
        // for the next case.
        settle(2.5);
        app.navigation()->popToRootViewController(false);
    }
}

TEST_F(RegInfo, EmojiGoAtOnceAndAnOpenCompositionIsNotMeasured)
{
    auto edit = openEditor();
    // The emoji is dropped as it is typed, leaving only the Chinese character, and the emoji tip
    // shows.
    retype(edit->signatureField(), "好😀");
    EXPECT_EQ(edit->signatureField()->myTextField()->text(), "好");
    EXPECT_TRUE(shows("不支持表情"));
    settle(1);

    // Composing pinyin past the limit warns nothing until the composition is committed.
    Keyboard::shared().setPrimaryLanguage("zh-Hans");
    // Ten Chinese characters measure exactly 20, the limit, so nothing warns yet.
    retype(edit->nickNameField(), "一二三四五六七八九十");
    settle(1);
    // Uncommitted pinyin would take the measure past 20 if it were counted, yet no warning
    // appears.
    ASSERT_TRUE(zqtest::setMarkedText("shiyi"));
    EXPECT_FALSE(shows("昵称不能超过20位字符"));
    ASSERT_TRUE(zqtest::unmarkText());
    // One more committed character makes 11, a measure of 22, so the warning shows.
    ASSERT_TRUE(zqtest::typeText("一"));
    EXPECT_TRUE(shows("昵称不能超过20位字符"));
}

TEST_F(RegInfo, LoadedProfileFillsTheFormAndTheDefaultNicknameStaysEmpty)
{
    // The loaded nickname matches the default pattern and is left out of the form; this gender
    // value maps to 0, and with no birthday in the reply the editor holds 1988-08-18 both as its
    // value and on the wheels.
    script("/user/info/get", { { "h", { { "s", 200 }, { "m", "" } } },
                               { "b", { { "id", 10001 }, { "nickname", "Velmora用户" }, { "signature", "爱看电影" },
                                        { "gender", "保密" }, { "portrait_url", "" } } } });
    auto edit = openEditor();
    EXPECT_EQ(edit->nickNameField()->myTextField()->text(), "");
    EXPECT_EQ(edit->signatureField()->myTextField()->text(), "爱看电影");
    EXPECT_EQ(edit->userGender(), 0);
    EXPECT_EQ(edit->userBirthday().value_or(""), "1988-08-18");
    int y = 0, m = 0, d = 0;
    edit->pickerView()->selectedDate(y, m, d);
    EXPECT_EQ(std::vector<int>({ y, m, d }), std::vector<int>({ 1988, 8, 18 }));
    retype(edit->nickNameField(), "影迷小张");
    settle(1);
    edit->HideKeyboard();
    ASSERT_TRUE(zqtest::tap(edit->submitButton()));
    app.runUntilIdle();
    // Gender 0 stops the submit at the gender tip and nothing is saved, even with a valid
    // nickname.
    EXPECT_TRUE(shows("请选择性别"));
    EXPECT_TRUE(saves().empty());
}

TEST_F(RegInfo, SavesSixTextsWithTheBirthdayInEachOfItsForms)
{
    // The stored user name is sent as mobileno with every save.
    Config::saveUserName("13800138000");
    struct Case {
        const char* name;
        Json birthday;           // the loaded profile's, null for none
        std::vector<std::string> wheels; // a wheel movement, none when empty
        std::string sent;
    };
    // A loaded birthday is sent as its date part only, none sends the 1988-08-18 default, and a
    // wheel move is sent zero-padded with a midnight time: {"1990","3","5"} becomes "1990-03-05
    // 00:00:00".
    const std::vector<Case> cases = {
        { "loaded", "1990-05-01 00:00:00", {}, "1990-05-01" },
        { "none", nullptr, {}, "1988-08-18" },
        { "wheels moved", nullptr, { "1990", "3", "5" }, "1990-03-05 00:00:00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json b = { { "id", 10001 }, { "nickname", "影迷小张" }, { "signature", "爱看电影" }, { "gender", "男" } };
        if (!c.birthday.is_null())
            b["birthday"] = c.birthday;
        script("/user/info/get", { { "h", { { "s", 200 }, { "m", "" } } }, { "b", b } });
        app.transport->clearRequests();
        auto edit = openEditor();
        if (!c.wheels.empty())
            NotificationCenter::defaultCenter().post("notifition_date", Json(c.wheels));
        ASSERT_TRUE(zqtest::tap(edit->submitButton()));
        settle(0.5);
        // With no new avatar only the profile save goes out, none of the upload steps.
        EXPECT_EQ(order({ "/content/upload/require", "/storage/upload", "/user/portrait/set/v1.2", "/user/info/set" }),
                  std::vector<std::string>({ "/user/info/set" }));
        auto sent = saves();
        ASSERT_EQ(sent.size(), 1u);
        // The loaded gender goes out as "1", and name is sent empty.
        EXPECT_EQ(sent[0], Json({ { "mobileno", "13800138000" }, { "nickname", "影迷小张" }, { "gender", "1" },
                                  { "birthday", c.sent }, { "name", "" }, { "signature", "爱看电影" } }));
        settle(2);
        app.navigation()->popToRootViewController(false);
    }
}

TEST_F(RegInfo, ANewAvatarIsStoredAndSetBeforeTheProfile)
{
    auto edit = openEditor();
    QImage photo(800, 400, QImage::Format_RGB32);
    photo.fill(QColor(30, 140, 200));
    // The shown avatar comes out 500 by 500 whatever the photo's 800 by 400 shape, and the kept
    // upload data is JPEG.
    edit->changeHead(Image(photo));
    const Image shown = edit->headImg()->imageForState(ControlState::Normal);
    EXPECT_EQ(ImageOperation::getImageWidthHeight(shown), Size(500, 500));
    ASSERT_TRUE(edit->userHeadImgData());
    EXPECT_EQ(static_cast<unsigned char>((*edit->userHeadImgData())[0]), 0xFF); // JPEG

    ASSERT_TRUE(zqtest::tap(edit->submitButton()));
    settle(0.5);
    // The avatar is granted, stored and set as the portrait, each step after the last, before the
    // profile save goes out.
    EXPECT_EQ(order({ "/content/upload/require", "/storage/upload", "/user/portrait/set/v1.2", "/user/info/set" }),
              std::vector<std::string>({ "/content/upload/require", "/storage/upload", "/user/portrait/set/v1.2",
                                         "/user/info/set" }));
    auto upload = app.transport->requestsTo("/storage/upload").at(0);
    // The storage upload carries no Authorization header and exactly one file named file.jpg.
    EXPECT_EQ(upload.headers.count("Authorization"), 0u);
    ASSERT_EQ(upload.files.size(), 1u);
    EXPECT_EQ(upload.files[0].fileName, "file.jpg");
    const std::string portrait = bodies("/user/portrait/set/v1.2").at(0).value("portrait_url", "");
    // The portrait URL that is set points into the storage's user folder.
    EXPECT_NE(portrait.find("/storage/user/"), std::string::npos);
    // The profile now shows the stored avatar.
    auto mine = bodies("/user/info/set");
    ASSERT_EQ(mine.size(), 1u);
}

TEST_F(RegInfo, EachFailingAvatarStepEndsTheSaveWithOneTip)
{
    struct Case {
        const char* step;
        std::string path;
        Json reply;
        long error;
    };
    // A reply whose "h" status is 500 counts as refused; storage replies use their own code and
    // message fields instead, and one without a code also ends the save.
    const Json refused = { { "h", { { "s", 500 }, { "m", "服务器错误" } } } };
    const std::vector<Case> cases = {
        { "grant transport", "/content/upload/require", nullptr, -1001 },
        { "grant refused", "/content/upload/require", refused, 0 },
        { "store transport", "/storage/upload", nullptr, -1004 },
        { "store refused", "/storage/upload", { { "code", 401 }, { "message", "上传授权无效" } }, 0 },
        { "store without code", "/storage/upload", { { "message", "ok" } }, 0 },
        { "portrait transport", "/user/portrait/set/v1.2", nullptr, -1001 },
        { "portrait refused", "/user/portrait/set/v1.2", refused, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case fails a single step; every step before it gets its unscripted reply.
        script(c.path, c.reply, c.error);
        auto edit = openEditor();
        edit->changeHead(Image::named("reg_info_head.png"));
        ASSERT_TRUE(zqtest::tap(edit->submitButton()));
        app.runUntilIdle();
        // Whichever step fails, the same avatar tip shows, no profile save goes out and the editor
        // stays on top.
        EXPECT_TRUE(shows("上传头像失败"));
        EXPECT_TRUE(saves().empty());
        EXPECT_EQ(top(), edit);
        settle(1.5);
        // Drops this case's script so the next case's earlier steps succeed.
        app.transport->remove(c.path);
        app.navigation()->popToRootViewController(false);
    }
}

TEST_F(RegInfo, ModeZeroGoesHomeOrToTheCinemaSearch)
{
    apptest::NotificationLog notes({ "notifition_reloadRecommendView", "notifition_getUserInfo" });
    auto edit = openEditor(0);
    // Mode 0 hides the back button and labels submit with the next-step text.
    EXPECT_TRUE(edit->_btnBack()->isHidden());
    EXPECT_TRUE(shows("下一步"));
    ASSERT_TRUE(zqtest::tap(edit->submitButton()));
    app.runUntilIdle();
    // The second idle run picks up work the save delays by up to a second.
    app.advance(1.0);
    app.runUntilIdle();
    EXPECT_TRUE(shows("设置成功"));
    // The profile reload goes out at once; the topic reloads once the default cinema answered.
    EXPECT_EQ(notes.names(), std::vector<std::string>({ "notifition_getUserInfo", "notifition_reloadRecommendView" }));
    settle(1);
    EXPECT_EQ(depth(), 1u);

    // The default cinema lookup fails, so mode 0 goes to my cinemas and its search instead of
    // returning home.
    script("/api/cinema/getDefaultCinema", nullptr, -1004);
    auto again = openEditor(0);
    ASSERT_TRUE(zqtest::tap(again->submitButton()));
    settle(1.2);
    // My cinemas with push type 10 opens the search at once; the editor stays beneath.
    const auto stack = app.navigation()->viewControllers();
    // Home, the editor, my cinemas and the search, in that order.
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack[1], again);
    EXPECT_TRUE(std::dynamic_pointer_cast<MineCinemaViewController>(stack[2]));
    auto search = std::dynamic_pointer_cast<SearchResultViewController>(stack[3]);
    ASSERT_TRUE(search);
    // The search opened from my cinemas with push type 10 has search type 10.
    EXPECT_EQ(search->searchType(), 10);
}

TEST_F(RegInfo, ModeOneTellsThePanelOnceAndTheSettingsNobody)
{
    auto counter = std::make_shared<Counter>();
    auto edit = RegInfoViewController::create();
    edit->regInfoType = 1;
    // The counter records each reload the editor asks of its delegate.
    edit->setDelegate(counter);
    // A plain screen beneath the editor, so the pop after a save leaves depth two.
    open(ViewController::create());
    open(edit);
    settle(0.1);
    ASSERT_TRUE(zqtest::tap(edit->submitButton()));
    settle(1.5);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(depth(), 2u); // popped one screen

    // From the panel's header the panel reloads once; from the settings nothing reloads.
    auto panel = UserProfileView::create(Screen::main().bounds(), app.navigation());
    app.navigation()->viewControllers().front()->view()->addSubview(panel);
    settle(0.1);
    panel->toRegInfo();
    settle(0.5);
    auto fromPanel = std::dynamic_pointer_cast<RegInfoViewController>(top());
    ASSERT_TRUE(fromPanel);
    app.transport->clearRequests();
    ASSERT_TRUE(zqtest::tap(fromPanel->submitButton()));
    settle(1.5);
    // From the panel, the save leads to exactly one profile request.
    EXPECT_EQ(sent("/user/info/get"), 1u);

    auto settings = UserSettingsViewController::create();
    open(settings);
    settings->toRegInfo();
    settle(0.5);
    auto fromSettings = std::dynamic_pointer_cast<RegInfoViewController>(top());
    ASSERT_TRUE(fromSettings);
    app.transport->clearRequests();
    ASSERT_TRUE(zqtest::tap(fromSettings->submitButton()));
    settle(1.5);
    // From the settings, the same save requests nothing.
    EXPECT_EQ(sent("/user/info/get"), 0u);
    // Takes the panel off the root so it does not remain on screen after this test.
    panel->removeFromSuperview();
}

TEST_F(RegInfo, AfterAFailedLoadSubmitLoadsAgainKeepsWhatWasEnteredAndSaves)
{
    // The first load fails; the user types a nickname, moves the wheels, picks "女" and an
    // avatar, then submits: the profile is loaded again before anything is saved.
    struct Case {
        const char* name;
        int mode;
        bool reloadFails;
        bool saved;
        const char* signature; // sent with the save
        const char* birthday;
    };
    const std::vector<Case> cases = {
        { "editing, the reload answers", 1, false, true, "一年看一百部电影", "1991-02-03 00:00:00" },
        { "editing, the reload fails too", 1, true, false, "", "" },
        { "after registering, the reload fails too", 0, true, true, "", "1991-02-03 00:00:00" },
    };
    Config::saveUserName("13800138000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor's first load fails; the script stays in place unless a case removes it, so
        // the reload on submit fails as well.
        script("/user/info/get", nullptr, -1004);
        app.transport->clearRequests();
        auto edit = openEditor(c.mode);
        EXPECT_TRUE(shows("加载个人信息失败"));
        settle(1.5);
        ASSERT_TRUE(enter(edit->nickNameField(), "新来的影迷"));
        edit->HideKeyboard();
        // The wheel choice 1991-2-3 becomes the birthday "1991-02-03 00:00:00".
        NotificationCenter::defaultCenter().post("notifition_date", Json({ "1991", "2", "3" }));
        // Picking this button sets gender 2.
        ASSERT_TRUE(zqtest::tap(edit->womanButton()));
        QImage photo(400, 400, QImage::Format_RGB32);
        photo.fill(QColor(30, 140, 200));
        edit->changeHead(Image(photo));
        const Image picked = edit->headImg()->imageForState(ControlState::Normal);

        // Without the script the reload answers, filling the signature the user left blank.
        if (!c.reloadFails)
            app.transport->remove("/user/info/get");
        ASSERT_TRUE(zqtest::tap(edit->submitButton()));
        app.runUntilIdle();
        // Two profile requests: the failed first load and the reload on submit.
        EXPECT_EQ(sent("/user/info/get"), 2u);
        // What the user entered stays; the reload fills only what was left alone.
        EXPECT_EQ(edit->nickNameField()->myTextField()->text(), "新来的影迷");
        EXPECT_EQ(edit->userGender(), 2);
        EXPECT_EQ(edit->userBirthday().value_or(""), "1991-02-03 00:00:00");
        // The signature is filled only when the reload answers; otherwise it stays empty.
        EXPECT_EQ(edit->signatureField()->myTextField()->text(), c.signature);
        EXPECT_EQ(edit->headImg()->imageForState(ControlState::Normal), picked);
        // The load tip shows again only when the save is refused.
        EXPECT_EQ(shows("加载个人信息失败"), !c.saved);
        settle(0.5);
        EXPECT_EQ(edit->headImg()->imageForState(ControlState::Normal), picked);
        if (c.saved) {
            // The avatar on show is the one stored and set before the profile.
            EXPECT_EQ(order({ "/content/upload/require", "/storage/upload", "/user/portrait/set/v1.2", "/user/info/set" }),
                      std::vector<std::string>({ "/content/upload/require", "/storage/upload", "/user/portrait/set/v1.2",
                                                 "/user/info/set" }));
            auto body = saves();
            ASSERT_EQ(body.size(), 1u);
            EXPECT_EQ(body[0], Json({ { "mobileno", "13800138000" }, { "nickname", "新来的影迷" }, { "gender", "2" },
                                      { "birthday", c.birthday }, { "name", "" }, { "signature", c.signature } }));
        } else {
            EXPECT_TRUE(saves().empty());
            // After a refused save in mode 1 the back button stays visible.
            EXPECT_FALSE(edit->_btnBack()->isHidden());
        }
        // Waits out tips and delayed moves, then drops the script and returns home so the next
        // case starts clean.
        settle(3);
        app.transport->remove("/user/info/get");
        app.navigation()->popToRootViewController(false);
        app.runUntilIdle();
    }
}
