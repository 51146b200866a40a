/*
 * Tests the image picker against the test camera and a photo library under the data folder. open
 * configures the source, editing and the shared recording delegate, then loads the view and calls
 * viewWillAppear, after which the tests read the shown assets. Without editing, a pick reaches the
 * delegate at once. With editing, it waits for usePhoto, the info then carrying a square crop
 * whose side is the shorter edge of the original. Cancel first closes the crop and only then the
 * picker.
 */
#include "DeviceTestSupport.h"

#include "platform/device/ImagePickerController.h"

using namespace devtest;

namespace {

// Counts cancels and keeps each info handed over, so a pick, a cancel and no answer at all can be
// told apart.
class RecordingPickerDelegate : public ImagePickerControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController&, const ImagePickerInfo& info) override
    {
        picked.push_back(info);
    }
    void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancelled; }
    std::vector<ImagePickerInfo> picked;
    int cancelled = 0;
};

class ImagePickerTest : public StandInTest {
protected:
    // The view is loaded and viewWillAppear called before returning, because the tests read
    // shownAssets straight after.
    std::shared_ptr<ImagePickerController> open(ImagePickerSourceType source, bool editing)
    {
        auto picker = ImagePickerController::create();
        picker->setSourceType(source);
        picker->setAllowsEditing(editing);
        picker->setDelegate(delegate);
        picker->view();
        picker->viewWillAppear(false);
        return picker;
    }
    std::shared_ptr<RecordingPickerDelegate> delegate = std::make_shared<RecordingPickerDelegate>();
};

TEST_F(ImagePickerTest, LibraryPickHandsBackTheOriginalAndTheSquareCrop)
{
    QDir root(QString::fromStdString(AssetsLibrary::rootPath()));
    root.mkpath("Album");
    // Two photos exist: an older file in an album folder and one written through the library,
    // which is expected to be listed first.
    ASSERT_TRUE(photo(300, 200, Qt::red).save(root.filePath("Album/old.png")));
    std::string newest;
    AssetsLibrary::create()->writeImageToSavedPhotosAlbum(Image(photo(120, 240, Qt::blue)), ImageOrientation::Up,
                                                          [&](const std::string& url, const std::optional<Error>&) { newest = url; });
    // The write's completion runs on the run loop; without this step newest would still be empty.
    RunLoop::main().runUntilIdle();

    struct Case {
        const char* name;
        bool editing;
        // A 120×240 original crops to 120×120, the side being the shorter edge.
        Size edited; // empty: no edited image
    } cases[] = {
        { "with editing", true, { 120, 120 } },
        { "without editing", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->picked.clear();
        auto picker = open(ImagePickerSourceType::PhotoLibrary, c.editing);
        ASSERT_EQ(picker->shownAssets().size(), 2u);
        EXPECT_EQ(picker->shownAssets()[0]->url(), newest) << "newest first";
        picker->pickAsset(picker->shownAssets()[0]);
        if (c.editing) {
            EXPECT_TRUE(picker->isEditing());
            EXPECT_TRUE(delegate->picked.empty());
            picker->usePhoto();
        }
        ASSERT_EQ(delegate->picked.size(), 1u);
        const auto& info = delegate->picked[0];
        EXPECT_EQ(info.referenceURL, newest);
        EXPECT_EQ(info.originalImage.pixelSize().width, 120);
        EXPECT_EQ(info.originalImage.pixelSize().height, 240);
        EXPECT_EQ(info.editedImage.isNull(), !c.editing);
        if (c.editing) {
            EXPECT_EQ(info.editedImage.pixelSize().width, c.edited.width);
            EXPECT_EQ(info.editedImage.pixelSize().height, c.edited.height);
        }
    }
}

TEST_F(ImagePickerTest, CancelLeavesTheCropFirstThenThePicker)
{
    AssetsLibrary::create()->writeImageToSavedPhotosAlbum(Image(photo(50, 50, Qt::green)), ImageOrientation::Up, {});
    RunLoop::main().runUntilIdle();
    auto picker = open(ImagePickerSourceType::PhotoLibrary, true);
    picker->pickAsset(picker->shownAssets().at(0));
    // With the crop open, the first cancel only leaves the crop, so the delegate hears nothing
    // until the second.
    picker->cancel();
    EXPECT_FALSE(picker->isEditing());
    EXPECT_EQ(delegate->cancelled, 0);
    picker->cancel();
    EXPECT_EQ(delegate->cancelled, 1);
    EXPECT_TRUE(delegate->picked.empty());

    // Refused library access shows an empty grid.
    AssetsLibrary::setAuthorizationStatusForTesting(PhotoAuthorizationStatus::Denied);
    EXPECT_TRUE(open(ImagePickerSourceType::PhotoLibrary, false)->shownAssets().empty());
}

TEST_F(ImagePickerTest, CameraTakesThePictureTheCameraSees)
{
    camera->available = false;
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    camera->available = true;
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));

    auto blind = open(ImagePickerSourceType::Camera, false);
    // The camera has no photo set yet, so takePicture fails and nothing reaches the delegate.
    EXPECT_FALSE(blind->takePicture()) << "no picture, nothing taken";
    EXPECT_TRUE(delegate->picked.empty());

    camera->photo = photo(400, 300, Qt::yellow);
    auto picker = open(ImagePickerSourceType::Camera, true);
    ASSERT_TRUE(picker->takePicture());
    picker->usePhoto();
    ASSERT_EQ(delegate->picked.size(), 1u);
    // A camera picture has no library URL, and the 400×300 shot crops to 300×300.
    EXPECT_TRUE(delegate->picked[0].referenceURL.empty());
    EXPECT_EQ(delegate->picked[0].originalImage.pixelSize().width, 400);
    EXPECT_EQ(delegate->picked[0].editedImage.pixelSize().width, 300);
    EXPECT_EQ(delegate->picked[0].editedImage.pixelSize().height, 300);
}

} // namespace
