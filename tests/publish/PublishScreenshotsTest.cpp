// The composer, the editor and the preview as a user sees them. With ZENTIQ_PUBLISH_SCREENSHOTS
// set to a folder, the pictures are written there (the ones in docs/publish).
#include "PublishTest.h"

#include <QDir>
#include <cstdlib>

using namespace publishtest;

namespace {

class PublishScreenshots : public PublishTest {
protected:
    void capture(const std::string& name)
    {
        settle(1);
        const QImage& image = zqtest::render();
        ASSERT_FALSE(image.isNull());
        if (const char* dir = std::getenv("ZENTIQ_PUBLISH_SCREENSHOTS")) {
            QDir().mkpath(dir);
            EXPECT_TRUE(zqtest::screenshot(std::string(dir) + "/" + name + ".png"));
        }
    }
};

} // namespace

TEST_F(PublishScreenshots, ComposerEditorAndPreview)
{
    storeRows(1, "0", { "", "", "" }, "", "");
    // The draft's pictures: three plain colours; the second gets a caption.
    auto composer = openComposer();
    ZQAppState::shared()._arrayTitle[1] = "这一幕太美了";
    composer->titleView()->setText("重温经典：那年夏天的电影院");
    composer->contentView()->setText("散场后走出影院，晚风正好。这部片子第一次看是在十年前，如今再看，依旧被结尾那场雨打动。");
    composer->titlePlaceholder()->setHidden(true);
    composer->contentPlaceholder()->setHidden(true);
    composer->reloadButton();
    capture("composer");

    ASSERT_TRUE(zqtest::tap(composer->slotButton(1)));
    settle();
    auto editor = std::dynamic_pointer_cast<PublishEditViewController>(app.topScreen());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(zqtest::tap(editor->pictureTextView()));
    ASSERT_TRUE(zqtest::typeText("男主角在雨中回头的那一刻，整个影厅都安静了。"));
    editor->hideKeyBoard();
    capture("editor");
    ASSERT_TRUE(zqtest::tap(editor->okButton()));
    settle();

    ASSERT_TRUE(app.tapText("预览"));
    settle(2);
    ASSERT_TRUE(std::dynamic_pointer_cast<PreviewViewController>(app.topScreen()));
    capture("preview");
}
