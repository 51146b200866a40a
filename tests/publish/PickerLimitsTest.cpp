// The running count of both pickers: the pictures the host already has plus every pick in the
// grid, the browser or by the camera, against six pictures per article and four per feedback.
#include "PickerTest.h"

using namespace pickertest;

namespace {

// The way a step picks a picture: a tap on the grid's check box, the browser's check button, or
// the camera cell.
enum class By { Grid, Browser, Camera };
// Which tab of the publishing picker the step acts in. The feedback picker has no tabs, so run
// ignores this for it.
enum class Tab { Stills, Album };

struct Step {
    By by;
    Tab tab;
    long item;          // grid item (album tab: 0 is the camera cell)
    // For the camera this means one more result at the host; for the grid and the browser, one
    // more entry among the picker's own picks.
    bool accepted;
    std::string message; // the tip afterwards ("" for none)
    unsigned long count; // the running count afterwards
};

struct Scenario {
    const char* name;
    bool feedback;
    // The count passed to setSelectedImageCount: pictures the host already has before the picker
    // opens.
    unsigned long existing;
    std::vector<Step> steps;
};

class PickerLimits : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        // Six loose photos, so both tabs have enough items for every scenario.
        for (int i = 0; i < 6; ++i)
            addPhoto("", "IMG_" + std::to_string(i) + ".PNG", 60 - i);
    }

    void run(const Scenario& s)
    {
        SCOPED_TRACE(s.name);
        std::shared_ptr<PkAssetsGridController> picker;
        std::shared_ptr<PkImagePickerController> publishing;
        if (s.feedback) {
            picker = openFeedback(s.existing);
        } else {
            publishing = openPublishing(s.existing);
            picker = publishing;
        }
        // The same maxima openFeedback and openPublishing set.
        const unsigned long cap = s.feedback ? 4 : 6;
        int index = 0;
        for (const auto& step : s.steps) {
            SCOPED_TRACE("step " + std::to_string(index++));
            // Tabs are switched only when the step's tab differs from the current one. Feedback
            // pickers have no publishing controller, so they never switch.
            if (publishing && (step.tab == Tab::Stills) != publishing->isStills()) {
                ASSERT_TRUE(zqtest::tap(step.tab == Tab::Stills ? publishing->btnStills() : publishing->btnAlbum()));
                settle();
            }
            // Snapshots taken before the step, so the checks below measure only what the step
            // added.
            const size_t picksBefore = picker->selectedAssetArray().size();
            const size_t resultsBefore = host->results.size();
            switch (step.by) {
            case By::Grid:
                check(*picker, step.item);
                break;
            case By::Browser: {
                open(*picker, step.item);
                auto browser = picker->photoBrowser();
                ASSERT_TRUE(browser);
                ASSERT_TRUE(zqtest::tap(browser->checkButton()));
                EXPECT_EQ(browser->checkButton()->isSelected(), step.accepted);
                // The browser's counter shows the count clamped to the cap. A count of 6 with a
                // cap of 6 shows "6".
                EXPECT_EQ(browser->btnNum()->currentTitle(), std::to_string(std::min(step.count, cap)));
                break;
            }
            case By::Camera:
                open(*picker, 0);
                // When the camera is refused it may never show, and then only the tip and the
                // count are checked.
                if (auto camera = shownCamera(*picker)) {
                    EXPECT_TRUE(camera->takePicture());
                    settle();
                }
                break;
            }
            EXPECT_EQ(tip(), step.message);
            EXPECT_EQ(picker->selectedImageCount(), step.count);
            // A camera picture goes back to the host as a result at once, instead of joining the
            // picker's picks.
            if (step.by == By::Camera) {
                EXPECT_EQ(host->results.size(), resultsBefore + (step.accepted ? 1 : 0));
            } else {
                EXPECT_EQ(picker->selectedAssetArray().size(), picksBefore + (step.accepted ? 1 : 0));
            }
            clearTip(); // the tip's box covers the window while it shows
            if (step.by == By::Browser) {
                // Back to the grid, so the next step finds its cells.
                ASSERT_TRUE(zqtest::tap(picker->photoBrowser()->backButton()));
                settle(0.5);
            }
        }
    }
};

// Shown when a grid or browser pick is refused.
const std::string kSix = "最多选择6张照片", kFour = "最多选择4张照片";
// Shown when the camera is refused.
const std::string kSixThere = "你已经选择了6张图片", kFourThere = "你已经选择了4张图片";

} // namespace

TEST_F(PickerLimits, PublishingPickerCountsBothTabsAndEveryWayOfPicking)
{
    // The count spans both tabs: with four there, one still makes 5, one album photo makes 6, and
    // the next pick in either tab is refused.
    const std::vector<Scenario> scenarios = {
        { "six there: nothing passes", false, 6,
          { { By::Grid, Tab::Stills, 0, false, kSix, 6 },
            { By::Grid, Tab::Album, 1, false, kSix, 6 },
            { By::Browser, Tab::Stills, 1, false, kSix, 6 },
            { By::Browser, Tab::Album, 2, false, kSix, 6 },
            { By::Camera, Tab::Album, 0, false, kSixThere, 6 } } },
        { "four there: two picks in either tab, then refusals", false, 4,
          { { By::Grid, Tab::Stills, 0, true, "", 5 },
            { By::Grid, Tab::Album, 1, true, "", 6 },
            { By::Grid, Tab::Album, 2, false, kSix, 6 },
            { By::Grid, Tab::Stills, 3, false, kSix, 6 },
            { By::Browser, Tab::Stills, 1, false, kSix, 6 },
            { By::Camera, Tab::Album, 0, false, kSixThere, 6 } } },
        { "none there: four stills and two photos fill the article", false, 0,
          { { By::Grid, Tab::Stills, 0, true, "", 1 },
            { By::Grid, Tab::Stills, 1, true, "", 2 },
            { By::Grid, Tab::Stills, 2, true, "", 3 },
            { By::Grid, Tab::Stills, 3, true, "", 4 },
            { By::Grid, Tab::Album, 1, true, "", 5 },
            { By::Grid, Tab::Album, 2, true, "", 6 },
            { By::Grid, Tab::Album, 3, false, kSix, 6 },
            { By::Browser, Tab::Album, 4, false, kSix, 6 },
            // The album tab holds two picks only, but the article is full.
            { By::Camera, Tab::Album, 0, false, kSixThere, 6 },
            { By::Grid, Tab::Stills, 4, false, kSix, 6 },
            { By::Browser, Tab::Stills, 5, false, kSix, 6 } } },
        { "five there: the browser takes the last place", false, 5,
          { { By::Browser, Tab::Stills, 0, true, "", 6 },
            { By::Browser, Tab::Stills, 1, false, kSix, 6 },
            { By::Grid, Tab::Album, 1, false, kSix, 6 } } },
        { "five there: the camera takes the last place", false, 5,
          { { By::Camera, Tab::Album, 0, true, "", 5 } } },
    };
    for (const auto& s : scenarios) {
        run(s);
        // Each scenario opens a fresh picker, so the previous one is dismissed and its results
        // dropped first.
        host->dismissViewController(false);
        settle();
        host->results.clear();
    }
}

TEST_F(PickerLimits, FeedbackPickerStopsAtFour)
{
    const std::vector<Scenario> scenarios = {
        { "four there", true, 4,
          { { By::Grid, Tab::Album, 1, false, kFour, 4 },
            { By::Browser, Tab::Album, 2, false, kFour, 4 },
            { By::Camera, Tab::Album, 0, false, kFourThere, 4 } } },
        { "none there: four picks in grid and browser, then refusals", true, 0,
          { { By::Grid, Tab::Album, 1, true, "", 1 },
            { By::Grid, Tab::Album, 2, true, "", 2 },
            { By::Browser, Tab::Album, 3, true, "", 3 },
            { By::Grid, Tab::Album, 4, true, "", 4 },
            { By::Grid, Tab::Album, 5, false, kFour, 4 },
            { By::Browser, Tab::Album, 6, false, kFour, 4 },
            { By::Camera, Tab::Album, 0, false, kFourThere, 4 } } },
    };
    for (const auto& s : scenarios) {
        // The next scenario again opens its own picker after this one is dismissed.
        run(s);
        host->dismissViewController(false);
        settle();
    }
}

TEST_F(PickerLimits, UndoingAPickFreesItsPlace)
{
    // Five already there leaves room for one pick.
    auto picker = openPublishing(5);
    check(*picker, 0);
    EXPECT_EQ(picker->selectedImageCount(), 6u);
    // Unchecking gives the place back: the count returns to 5 and the picker holds no picks.
    check(*picker, 0); // off again
    EXPECT_EQ(picker->selectedImageCount(), 5u);
    EXPECT_TRUE(picker->selectedAssetArray().empty());
    EXPECT_FALSE(cell(*picker, 0)->isSelected());
    // Another item now fits with no tip, since the freed place is used.
    check(*picker, 1);
    EXPECT_EQ(tip(), "");
    EXPECT_EQ(picker->selectedImageCount(), 6u);
    EXPECT_TRUE(cell(*picker, 1)->isSelected());
}
