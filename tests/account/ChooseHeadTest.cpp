// The avatar choice: each of its three ways hands one picture on and pops once; back, an avatar
// still loading and a delegate that does not answer hand nothing on.
#include "ProfileTestSupport.h"
#include "account/ChooseHeadViewController.h"
#include "core/ImageOperation.h"

using profiletest::ProfileTest;

namespace {

// The fixture's delegate records each picture passed to changeHead, and the tests count received
// to check that exactly one picture, or none, was handed on.
class ChooseHead : public ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        delegate->changeHead = [this](const Image& picture) { received.push_back(picture); };
    }
    // A plain controller is pushed first so the chooser has a screen beneath it to pop back to.
    // settle(1) waits for the avatar list and its pictures.
    std::shared_ptr<ChooseHeadViewController> openChooser()
    {
        open(ViewController::create()); // the profile screen's place
        auto chooser = ChooseHeadViewController::create();
        chooser->setHeadDelegate(delegate);
        open(chooser);
        settle(1); // the list and its pictures have arrived
        return chooser;
    }
    // Returns the first subview of the item's cell content as a button, or null when there is no
    // cell or it is still empty. Layout runs first so that visible cells exist.
    static std::shared_ptr<Button> avatar(ChooseHeadViewController& chooser, long item)
    {
        zqtest::layout();
        auto cell = chooser.collectionView()->cellForItemAtIndexPath(IndexPath::forItem(item, 0));
        if (!cell || cell->contentView()->subviews().empty())
            return nullptr;
        return std::dynamic_pointer_cast<Button>(cell->contentView()->subviews().front());
    }
    // The picker is looked up as the navigation's presented controller.
    std::shared_ptr<ImagePickerController> picker(ChooseHeadViewController& chooser) const
    {
        return std::dynamic_pointer_cast<ImagePickerController>(app.navigation()->presentedViewController());
    }

    std::shared_ptr<ChooseHeadViewControllerDelegate> delegate = std::make_shared<ChooseHeadViewControllerDelegate>();
    std::vector<Image> received;
};

} // namespace

TEST_F(ChooseHead, EachWayHandsOnePictureOnAndPopsOnce)
{
    // Puts a photo in the library so the library way has an asset to pick.
    addPhoto("album.png", QColor(20, 160, 90));
    struct Way {
        const char* name;
        std::function<void(ChooseHeadViewController&)> choose;
    };
    const std::vector<Way> ways = {
        { "default avatar",
          [this](ChooseHeadViewController& c) {
              auto first = avatar(c, 0);
              ASSERT_TRUE(first);
              // The default avatar must have its picture loaded before the tap; the next test
              // shows that a button without a picture hands nothing on.
              ASSERT_FALSE(first->imageForState(ControlState::Normal).isNull());
              ASSERT_TRUE(zqtest::tap(first));
              settle(0.5);
          } },
        { "camera",
          [this](ChooseHeadViewController& c) {
              ASSERT_TRUE(zqtest::tapText("拍照"));
              settle(0.5);
              auto p = picker(c);
              ASSERT_TRUE(p);
              EXPECT_TRUE(p->allowsEditing());
              // The camera way needs editing allowed, then takes a picture and uses it.
              ASSERT_TRUE(p->takePicture());
              p->usePhoto();
              settle(0.5);
          } },
        { "library",
          [this](ChooseHeadViewController& c) {
              ASSERT_TRUE(zqtest::tapText("手机相册"));
              settle(0.5);
              auto p = picker(c);
              ASSERT_TRUE(p);
              ASSERT_FALSE(p->shownAssets().empty());
              p->pickAsset(p->shownAssets().front());
              p->usePhoto();
              settle(0.5);
          } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        received.clear();
        auto chooser = openChooser();
        // Each way must leave the stack one shorter (the chooser popped once) with nothing
        // presented and exactly one non-null picture received.
        const size_t before = depth();
        way.choose(*chooser);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_FALSE(received[0].isNull());
        EXPECT_EQ(depth(), before - 1);
        EXPECT_FALSE(app.navigation()->presentedViewController());
        // Pops back to the root so the next way starts from the same stack.
        app.navigation()->popToRootViewController(false);
    }
}

// Four ways hand nothing on: a button with no picture, a delegate whose changeHead is cleared
// (tapping avatar 1 then does not pop), a camera reported unavailable (a tip and no picker), and
// the back button, which pops without a picture.
TEST_F(ChooseHead, BackAStillLoadingAvatarAndASilentDelegateHandNothingOn)
{
    auto chooser = openChooser();
    // Here the list holds six avatars, and no loading overlay is left on the chooser.
    EXPECT_EQ(chooser->collectionView()->numberOfItemsInSection(0), 6);
    EXPECT_EQ(chooser->view()->viewWithTag(HudOverlayView::kOverlayTag), nullptr);
    const size_t before = depth();
    chooser->onButtonHead(*Button::create()); // no picture yet
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(depth(), before);

    delegate->changeHead = nullptr;
    ASSERT_TRUE(zqtest::tap(avatar(*chooser, 1)));
    settle(0.5);
    EXPECT_EQ(depth(), before);

    camera->available = false;
    ASSERT_TRUE(zqtest::tapText("拍照"));
    app.runUntilIdle();
    EXPECT_TRUE(shows("相机不可用"));
    EXPECT_FALSE(app.navigation()->presentedViewController());
    settle(2.5);

    ASSERT_TRUE(zqtest::tap(chooser->view()->subviews().back())); // the back button
    settle(0.5);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(depth(), before - 1);
}

// A transport error on the avatar list leaves zero items, no overlay and no offline tip, while the
// photo library can still be opened.
TEST_F(ChooseHead, AFailedListLeavesAnEmptyGridWithoutAMessage)
{
    script("/api/user/getDefaultHeadImgList", nullptr, -1004);
    auto chooser = openChooser();
    EXPECT_EQ(chooser->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_EQ(chooser->view()->viewWithTag(HudOverlayView::kOverlayTag), nullptr);
    EXPECT_FALSE(shows("世界上最遥远的距离就是没网"));
    ASSERT_TRUE(zqtest::tapText("手机相册")); // the picture sources still work
    settle(0.5);
    EXPECT_TRUE(app.navigation()->presentedViewController());
    // Dismisses the picker so that no presented controller outlives the test.
    app.navigation()->dismissViewController(false);
}
