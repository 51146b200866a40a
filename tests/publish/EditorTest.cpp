// The picture editor: the texts of each page, storing on a page change, and the checks on OK.
#include "PublishTest.h"

using namespace publishtest;

namespace {

class Editor : public PublishTest {
protected:
    // Stores four rows with captions "一", "", "三" and "" and opens the composer. Tapping a filled
    // slot then opens the editor on that picture. The composer is kept so tests can check that
    // they return to it.
    std::shared_ptr<PublishEditViewController> openEditor(int slot)
    {
        storeRows(1, "0", { "一", "", "三", "" });
        composer = openComposer();
        EXPECT_TRUE(zqtest::tap(composer->slotButton(slot)));
        settle();
        auto editor = std::dynamic_pointer_cast<PublishEditViewController>(app.topScreen());
        EXPECT_TRUE(editor);
        return editor;
    }
    std::shared_ptr<PublishViewController> composer;
};

} // namespace

TEST_F(Editor, ShowsThePicturesTextsAndStoresThemWhenThePageChanges)
{
    // Slot 2 opens on page 2 with that picture's caption shown both in the text view and on the
    // picture.
    auto editor = openEditor(2);
    EXPECT_EQ(editor->strip()->currentPage(), 2);
    EXPECT_EQ(editor->captionView()->text(), "三");
    EXPECT_EQ(editor->captionOnPicture()->text(), "三");
    EXPECT_TRUE(editor->captionPlaceholder()->isHidden());
    EXPECT_FALSE(app.navigation()->interactivePopGestureRecognizer()->isEnabled());

    ASSERT_TRUE(zqtest::tap(editor->captionView()));
    ASSERT_TRUE(zqtest::typeText("好"));
    EXPECT_EQ(editor->captionOnPicture()->text(), "三好");
    // Changing page writes the typed caption into the shared caption list at index 2 before
    // loading page 3's empty caption.
    editor->EScrollerViewDidClicked(3);
    EXPECT_EQ(ZQAppState::shared()._arrayTitle[2], "三好");
    EXPECT_EQ(editor->captionView()->text(), "");
    EXPECT_FALSE(editor->captionPlaceholder()->isHidden());
    EXPECT_EQ(editor->counterLabel()->text(), "23");

    ASSERT_TRUE(zqtest::tap(editor->pictureTextView()));
    ASSERT_TRUE(zqtest::typeText("正文"));
    // OK stores the current page's picture text at index 3 and returns to the composer, leaving
    // the picture count at 4.
    ASSERT_TRUE(zqtest::tap(editor->okButton()));
    settle();
    EXPECT_EQ(app.topScreen(), composer);
    EXPECT_EQ(ZQAppState::shared()._arrayContent[3], "正文");
    EXPECT_EQ(ZQAppState::shared()._arrayImage.size(), 4u);
}

TEST_F(Editor, OverLongTextsKeepTheEditorOpen)
{
    // The caption limit is 26 and the picture-text limit is 1000, each allowed exactly and refused
    // at one over. A refusal keeps the editor open with a tip.
    struct Case {
        std::size_t caption, text;
        const char* warning;
    } cases[] = { { 26, 0, "" }, { 27, 0, "台词字数超出限制" }, { 0, 1000, "" }, { 0, 1001, "图片正文字数超出限制" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.caption) + "/" + std::to_string(c.text));
        auto editor = openEditor(0);
        editor->captionView()->setText(std::string(c.caption, 'c'));
        editor->pictureTextView()->setText(std::string(c.text, 't'));
        ASSERT_TRUE(zqtest::tap(editor->okButton()));
        zqtest::runUntilIdle();
        if (*c.warning) {
            EXPECT_EQ(tip(), c.warning);
            EXPECT_EQ(app.topScreen(), editor);
            // On a refusal the editor is popped here, so the pop below always closes the composer
            // before the next case.
            app.navigation()->popViewController(false);
        } else {
            EXPECT_EQ(app.topScreen(), composer);
            EXPECT_EQ(ZQAppState::shared()._arrayTitle[0], std::string(c.caption, 'c'));
        }
        app.navigation()->popViewController(false);
        settle(2);
    }
}
