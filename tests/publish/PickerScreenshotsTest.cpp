// The photo pickers as a user sees them. With ZENTIQ_PICKER_SCREENSHOTS set to a folder, the
// pictures are written there (the ones in docs/pickers).
#include "PickerTest.h"

#include <cstdlib>

using namespace pickertest;

namespace {

// Five loose pictures and two albums of three and four, in varied sizes, so the grids and album
// list look like a real library.
class PickerScreenshots : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        // A small library: loose pictures and two albums.
        const char* names[] = { "IMG_0101.PNG", "IMG_0102.PNG", "IMG_0103.PNG", "IMG_0104.PNG", "IMG_0105.PNG" };
        for (int i = 0; i < 5; ++i)
            addPhoto("", names[i], 90 - i * 7, QSize(600, 400 + i * 60));
        for (int i = 0; i < 3; ++i)
            addPhoto("周末观影", "film" + std::to_string(i) + ".png", 50 - i, QSize(400, 600));
        for (int i = 0; i < 4; ++i)
            addPhoto("旅行", "trip" + std::to_string(i) + ".png", 30 - i, QSize(640, 480));
    }
    // Settles for a second and always renders. The picture is written only when the variable names
    // a folder, which is created if needed.
    void capture(const std::string& name)
    {
        settle(1);
        const QImage& image = zqtest::render();
        ASSERT_FALSE(image.isNull());
        if (const char* dir = std::getenv("ZENTIQ_PICKER_SCREENSHOTS")) {
            QDir().mkpath(dir);
            EXPECT_TRUE(zqtest::screenshot(std::string(dir) + "/" + name + ".png"));
        }
    }
};

} // namespace

TEST_F(PickerScreenshots, PublishingPicker)
{
    auto picker = openPublishing(0);
    // Two stills are checked before the first shot so the stills tab shows picks.
    check(*picker, 0);
    check(*picker, 4);
    capture("stills-tab");

    ASSERT_TRUE(zqtest::tap(picker->btnAlbum()));
    settle();
    check(*picker, 2);
    capture("album-tab");

    // Item 2 was picked in the album tab, so the browser opens with its check button selected.
    open(*picker, 2);
    ASSERT_TRUE(picker->photoBrowser());
    EXPECT_TRUE(picker->photoBrowser()->checkButton()->isSelected());
    capture("browser");
}

TEST_F(PickerScreenshots, FeedbackPickerWithItsAlbumList)
{
    // One picture already counted, one loose pick, then the album list opened over the grid.
    auto picker = openFeedback(1);
    check(*picker, 1);
    ASSERT_TRUE(zqtest::tap(picker->titleButton()));
    capture("feedback-album-list");
}
