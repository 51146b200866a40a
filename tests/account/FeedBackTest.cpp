// Feedback: the check order, the text limit, the picture slots, and the send: one grant for all
// pictures, uploads in slot order, then the feedback with the stored paths; failures on the way.
#include "ProfileTestSupport.h"
#include "account/FeedBackViewController.h"
#include "platform/foundation/Text.h"

using profiletest::ProfileTest;

namespace {

class FeedBack : public ProfileTest {
protected:
    // Puts a plain controller under the form, so a form that closes itself falls back to that
    // controller and leaves a depth of 2, which the good-send cases check.
    std::shared_ptr<FeedBackViewController> openForm()
    {
        open(ViewController::create()); // the settings' place
        auto form = FeedBackViewController::create();
        open(form);
        return form;
    }
    // Hands the form `count` library pictures as the picker's finish does, and lets them load.
    void pick(const std::shared_ptr<FeedBackViewController>& form, int count, int from = 0)
    {
        std::vector<std::shared_ptr<PkAssets>> assets;
        // Each index gets its own photo with hue i * 60, so pictures differ in colour and a test
        // can tell by one pixel which picture landed where; `from` shifts the indices, as
        // pick(form, 2, 3) gives hues 180 and 240.
        for (int i = from; i < from + count; ++i) {
            auto asset = PkAssets::create();
            asset->assetPropertyURL = addPhoto("p" + std::to_string(i) + ".png", QColor::fromHsv(i * 60, 200, 200));
            assets.push_back(asset);
        }
        auto picker = PhotoImagePickerController::create();
        // Calls the picker's delegate method directly, with no picker on screen; settle(1) gives
        // the form time to load the pictures from the library.
        form->imagePickerControllerDidSelectAssets(*picker, assets, false);
        settle(1);
    }
    void fill(const std::shared_ptr<FeedBackViewController>& form, bool type, const std::string& text,
              const std::string& email)
    {
        // A type is chosen by tapping its option text; with `type` false no type is chosen, which
        // the first check refuses.
        if (type)
            ASSERT_TRUE(zqtest::tapText("购票问题"));
        // setText bypasses typing, so the text limit is not applied here; the 1001-character case
        // relies on this to reach the length check at submit.
        form->textViewContent()->setText(text);
        form->textViewEmail()->setText(email);
    }
    void submit()
    {
        // Runs until idle, so undelayed replies arrive before it returns; delayed tips and the
        // self-closing need settle or advance afterwards.
        ASSERT_TRUE(zqtest::tapText("提交"));
        app.runUntilIdle();
    }
    // Which slots show what: 'p' a picture with its delete button, '+' the add button, '-' nothing.
    static std::string slots(const FeedBackViewController& form)
    {
        std::string out;
        // A slot counts as a picture only when both its image and its delete button show;
        // otherwise a visible add button gives '+', and nothing gives '-'.
        for (size_t i = 0; i < 4; ++i) {
            const bool picture = !form.slotImages()[i]->isHidden() && !form.deleteButtons()[i]->isHidden();
            out += picture ? 'p' : !form.slotButtons()[i]->isHidden() ? '+' : '-';
        }
        return out;
    }
    // Counts only requests to the feedback endpoint, so a refused check or a failed upload reads
    // 0.
    size_t feedbacks() const { return sent("/api/feedback/addFeedback"); }
};

} // namespace

TEST_F(FeedBack, ChecksComeInOrderAndOnlyAGoodFormIsSent)
{
    struct Case {
        const char* name;
        bool type;
        std::string text, email, tip;
    };
    // Each case breaks one check and passes every earlier one, so the expected tips also fix the
    // order: type, empty text, length, e-mail present, e-mail format. Endings of 1 and 5 letters
    // after the dot fail; the passing addresses below end in 2 and 4.
    const std::vector<Case> cases = {
        { "no type", false, "买不了票", "a@b.cn", "请选择问题类型" },
        { "empty text", true, "", "a@b.cn", "请输入问题原因" },
        { "1001 pasted", true, std::string(1001, 'x'), "a@b.cn", "超出文字限制1000字" },
        { "no e-mail", true, "   ", "", "请填写邮箱" }, // blanks pass the empty check
        { "no at sign", true, "买不了票", "ab.cn", "邮箱格式错误请检查" },
        { "one letter after the dot", true, "买不了票", "a@b.c", "邮箱格式错误请检查" },
        { "five letters after the dot", true, "买不了票", "a@b.abcde", "邮箱格式错误请检查" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = openForm();
        fill(form, c.type, c.text, c.email);
        submit();
        EXPECT_TRUE(shows(c.tip));
        EXPECT_EQ(feedbacks(), 0u);
        // Lets this case's tip fade before the next case opens a fresh form, so shows() cannot see
        // an old tip.
        settle(1.5);
        app.navigation()->popToRootViewController(false);
    }
    // A short address and one with a dot and a hyphen in its parts and a four-letter ending both
    // pass.
    for (const std::string email : { "a@b.cn", "fan.club@movie-mail.info" }) {
        SCOPED_TRACE(email);
        // Clears earlier requests so bodies() sees only this send.
        app.transport->clearRequests();
        auto form = openForm();
        fill(form, true, "买不了票", email);
        submit();
        EXPECT_TRUE(shows("提交成功，我们会尽快处理哒~"));
        auto body = bodies("/api/feedback/addFeedback");
        ASSERT_EQ(body.size(), 1u);
        // The option tapped in fill() goes out as type "0"; the option tapped in the next test
        // goes out as "2".
        EXPECT_EQ(body[0].value("feedbackType", ""), "0");
        // With no pictures the image list is an empty array and no upload grant is requested.
        EXPECT_EQ(body[0]["imageList"], Json::array());
        EXPECT_EQ(sent("/content/upload/require"), 0u);
        // The form closes itself only after a delay, which settle(2) covers.
        settle(2);
        EXPECT_EQ(depth(), 2u); // closed itself
        app.navigation()->popToRootViewController(false);
    }
}

TEST_F(FeedBack, TheThousandthCharacterWarnsYetGoesIn)
{
    auto form = openForm();
    ASSERT_TRUE(zqtest::tapText("APP异常"));
    form->textViewContent()->becomeFirstResponder();
    // 998 characters set directly, then typed ones meet the limit: the 999th passes quietly, the
    // 1000th shows the tip yet stays, and the 1001st is dropped.
    form->textViewContent()->setText(std::string(998, 'x'));
    ASSERT_TRUE(zqtest::typeText("y"));
    EXPECT_FALSE(shows("超出文字限制1000字"));
    ASSERT_TRUE(zqtest::typeText("z"));
    EXPECT_TRUE(shows("超出文字限制1000字"));
    EXPECT_EQ(ns::length(form->textViewContent()->text()), 1000u);
    zqtest::typeText("w");
    EXPECT_EQ(ns::length(form->textViewContent()->text()), 1000u);
    // One deletion takes the text back to 999, under the limit.
    ASSERT_TRUE(zqtest::deleteBackward());
    EXPECT_EQ(ns::length(form->textViewContent()->text()), 999u);
    form->textViewEmail()->setText("a@b.cn");
    // Lets the limit tip fade before the submit.
    settle(2);
    form->hidenKeyboard();
    submit();
    EXPECT_EQ(bodies("/api/feedback/addFeedback").at(0).value("feedbackType", ""), "2");
}

TEST_F(FeedBack, SlotsFollowAddsAndDeletesAndThePickerStopsAtFour)
{
    auto form = openForm();
    // An empty form offers only the first slot's add button.
    EXPECT_EQ(slots(*form), "+---");
    pick(form, 3);
    EXPECT_EQ(slots(*form), "ppp+");
    // Copied before the delete, so the check can show that deleting slot 1 shifts later pictures
    // down and the former third now sits at index 1.
    const Image third = form->arrayImage()[2];
    ASSERT_TRUE(zqtest::tap(form->deleteButtons()[1]));
    EXPECT_EQ(slots(*form), "pp+-");
    EXPECT_EQ(form->arrayImage()[1].qimage(), third.qimage());

    // The add button has moved to slot 2. Tapping it presents the picker in a navigation
    // controller, told that 2 are already chosen out of a maximum of 4.
    ASSERT_TRUE(zqtest::tap(form->slotButtons()[2]));
    settle(1);
    auto nav = std::dynamic_pointer_cast<NavigationController>(app.navigation()->presentedViewController());
    ASSERT_TRUE(nav);
    auto picker = std::dynamic_pointer_cast<PhotoImagePickerController>(nav->viewControllers().front());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectedImageCount(), 2u);
    EXPECT_EQ(picker->maximumNumberOfSelection(), 4u);
    // Cancelling must dismiss the presented picker and change nothing else.
    form->imagePickerControllerDidCancel(*picker);
    settle(1);
    EXPECT_FALSE(app.navigation()->presentedViewController());

    // Indices 3 and 4 bring new colours; 2 + 2 fills all four slots and leaves no add button.
    pick(form, 2, 3);
    EXPECT_EQ(slots(*form), "pppp");
}

TEST_F(FeedBack, TwoPicturesGoUnderOneGrantInSlotOrder)
{
    auto form = openForm();
    pick(form, 2);
    fill(form, true, "选座页面打不开", "a@b.cn");
    submit();
    // Gives the grant, both uploads and the feedback time to finish.
    settle(0.5);
    auto grants = bodies("/content/upload/require");
    ASSERT_EQ(grants.size(), 1u);
    // One grant covers both pictures; its count goes out as the string "2".
    EXPECT_EQ(grants[0].value("count", ""), "2");
    auto uploads = app.transport->requestsTo("/storage/upload");
    ASSERT_EQ(uploads.size(), 2u);
    auto feedback = bodies("/api/feedback/addFeedback");
    ASSERT_EQ(feedback.size(), 1u);
    const Json paths = feedback[0]["imageList"];
    ASSERT_EQ(paths.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Uploads go out without the app's Authorization header, each with exactly one file named
        // file.png.
        EXPECT_EQ(uploads[i].headers.count("Authorization"), 0u);
        ASSERT_EQ(uploads[i].files.size(), 1u);
        EXPECT_EQ(uploads[i].files[0].fileName, "file.png");
        // Picture i went under grant item i, whose path the feedback names i-th.
        QImage sentPicture;
        sentPicture.loadFromData(QByteArray::fromStdString(uploads[i].files[0].data));
        // Each picture has its own colour, so one matching pixel ties upload i to slot i. With
        // path i named i-th in the feedback, this proves slot order.
        EXPECT_EQ(sentPicture.pixelColor(5, 5), form->arrayImage()[i].qimage().pixelColor(5, 5));
        EXPECT_NE(paths[i].get<std::string>().find("/storage/article/"), std::string::npos);
    }
    // Each picture got its own stored path.
    EXPECT_NE(paths[0], paths[1]);
    EXPECT_TRUE(shows("提交成功，我们会尽快处理哒~"));
}

TEST_F(FeedBack, AFailedUploadSendsNothingAndTheNextSubmitStartsOver)
{
    auto form = openForm();
    pick(form, 2);
    fill(form, true, "选座页面打不开", "a@b.cn");
    // Counts uploads over both submits. Only the second one fails, with a transport error; every
    // other goes on to the dev backend.
    int uploadsSeen = 0;
    auto backend = app.backend;
    app.transport->on("/storage/upload", [&, backend](const HttpRequest& request) {
        if (++uploadsSeen == 2)
            return FakeReply::error(-1001);
        return devserver::toFakeReply(backend->handle(devserver::toBackendRequest(request)), request);
    });
    submit();
    settle(1);
    EXPECT_EQ(uploadsSeen, 2);
    EXPECT_EQ(feedbacks(), 0u);
    // The failure shows no tip, yet the loading overlay must still be gone, or the form would stay
    // blocked.
    EXPECT_FALSE(shows("提交失败")); // an upload fails silently
    EXPECT_EQ(form->view()->viewWithTag(HudOverlayView::kOverlayTag), nullptr);

    // The retry asks for a fresh grant (2 in all) and uploads both pictures again (counter 3 and
    // 4), rather than reusing the upload that had succeeded.
    submit();
    settle(1);
    EXPECT_EQ(sent("/content/upload/require"), 2u);
    EXPECT_EQ(uploadsSeen, 4);
    EXPECT_EQ(feedbacks(), 1u);
}

TEST_F(FeedBack, RefusedStoresAndShortOrFailedGrantsSendNoFeedback)
{
    struct Case {
        const char* name;
        std::string path;
        Json reply;
        long error;
        std::string tip; // "" none
    };
    // A store refusal (code 401) shows no tip. A grant that fails in transport shows the failure
    // tip, and so does a grant with a single image_params item for two pictures.
    const std::vector<Case> cases = {
        { "store refuses", "/storage/upload", { { "code", 401 }, { "message", "上传授权无效" } }, 0, "" },
        { "grant fails", "/content/upload/require", nullptr, -1004, "提交失败" },
        { "grant short of items", "/content/upload/require",
          { { "h", { { "s", 200 }, { "m", "" } } },
            { "b",
              { { "upload_url", "http://127.0.0.1:10080/storage/upload" },
                { "image_params",
                  Json::array({ { { "path", "/storage/article/1.png" },
                                  { "form_data",
                                    Json::array({ { { "key", "policy" }, { "value", "p" } },
                                                  { { "key", "signature" }, { "value", "s" } } }) } } }) } } } },
          0, "提交失败" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.transport->clearRequests();
        // Overrides that path's reply for this case only; the remove at the end hands the next
        // case back to the dev server.
        script(c.path, c.reply, c.error);
        auto form = openForm();
        pick(form, 2, 10);
        fill(form, true, "选座页面打不开", "a@b.cn");
        submit();
        if (!c.tip.empty())
            EXPECT_TRUE(shows(c.tip));
        settle(1.5);
        EXPECT_EQ(feedbacks(), 0u);
        EXPECT_EQ(form->view()->viewWithTag(HudOverlayView::kOverlayTag), nullptr);
        // A failed send leaves the form open on top.
        EXPECT_EQ(top(), form);
        app.transport->remove(c.path);
        app.navigation()->popToRootViewController(false);
    }
}

TEST_F(FeedBack, APictureTheLibraryCannotDeliverIsSkippedAndTheHudEnds)
{
    auto form = openForm();
    auto good = PkAssets::create();
    good->assetPropertyURL = addPhoto("good.png", QColor(10, 200, 10));
    auto gone = PkAssets::create();
    // Points at an asset never added to the library, so loading it fails.
    gone->assetPropertyURL = "assets-library://asset/asset.png?id=missing";
    auto picker = PhotoImagePickerController::create();
    // The missing picture comes first, so the test shows that its failure does not stop the good
    // one after it.
    form->imagePickerControllerDidSelectAssets(*picker, { gone, good }, false);
    app.runUntilIdle();
    EXPECT_TRUE(shows("图片读取失败"));
    settle(1);
    // Only the good picture is kept, and the loading overlay is removed despite the failure.
    EXPECT_EQ(form->arrayImage().size(), 1u);
    EXPECT_EQ(form->view()->viewWithTag(HudOverlayView::kOverlayTag), nullptr);
}
