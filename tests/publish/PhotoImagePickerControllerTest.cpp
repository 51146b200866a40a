// The feedback picker: its album title and drop-down list, picks across albums, videos, and
// what it hands back.
#include "PickerTest.h"

#include "publish/PkAssetsGroupCell.h"

using namespace pickertest;

namespace {

// The library holds one loose photo, two trip photos, an empty album and an album holding a single
// clip file.
class FeedbackPicker : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        addPhoto("", "loose.png", 40);
        addPhoto("旅行", "trip1.png", 30);
        addPhoto("旅行", "trip2.png", 20);
        // The empty album must not appear in the drop-down list, as the album-name check shows.
        QDir(QString::fromStdString(photos)).mkpath("空相册");
        QDir(QString::fromStdString(photos)).mkpath("视频");
        QFile(QString::fromStdString(photos + "/视频/clip.mp4")).open(QIODevice::WriteOnly);
    }
    static std::vector<std::string> albumNames(PhotoImagePickerController& picker)
    {
        std::vector<std::string> names;
        for (const auto& g : picker.assetsGroupsView()->assetsGroups())
            names.push_back(g->name());
        return names;
    }
    // Opens the list from the title button, taps the given row, and settles after each step so the
    // list's slide has finished.
    static void chooseAlbum(PhotoImagePickerController& picker, size_t row)
    {
        ASSERT_TRUE(zqtest::tap(picker.titleButton()));
        settle(0.4);
        auto list = picker.assetsGroupsView()->tableView();
        auto c = list->cellForRowAtIndexPath(IndexPath(0, static_cast<long>(row)));
        ASSERT_TRUE(c);
        ASSERT_TRUE(zqtest::tap(c));
        settle(0.4);
    }
};

} // namespace

TEST_F(FeedbackPicker, TitleNamesTheAlbumAndOpensTheListOfNonEmptyAlbums)
{
    auto picker = openFeedback(0);
    EXPECT_EQ(picker->titleLabel()->text(), AssetsLibrary::kLibraryName);
    EXPECT_TRUE(picker->titleButton()->isEnabled());
    EXPECT_EQ(albumNames(*picker), (std::vector<std::string> { AssetsLibrary::kLibraryName, "旅行", "视频" }));
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 2); // camera cell and the loose photo
    // Opening the picker records no analytics.
    EXPECT_EQ(Analytics::records().size(), 0u);

    auto list = picker->assetsGroupsView();
    EXPECT_LT(list->bottom(), 1); // above the screen
    // Each tap on the title button toggles the list. A tap below its rows closes it; that point's
    // y works out to 64 + 258 + 100 = 422.
    struct Step {
        std::function<bool()> act;
        bool shown;
    } steps[] = {
        { [&] { return zqtest::tap(picker->titleButton()); }, true },
        { [&] { return zqtest::tap(picker->titleButton()); }, false },
        { [&] { return zqtest::tap(picker->titleButton()); }, true },
        { [&] { zqtest::tap(Point(187, 64 + 3 * 86 + 100)); return true; }, false }, // below the list
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(s.act());
        settle(0.4);
        EXPECT_EQ(picker->showsAssetsGroupSelection(), s.shown);
        EXPECT_EQ(picker->arrowImageView()->isSelected(), s.shown);
        // A hidden list sits one height above the screen and a shown one at the top. The arrow's
        // selection follows it.
        EXPECT_DOUBLE_EQ(list->top(), s.shown ? 0 : -list->height());
    }

    // Row 2 is 视频, the third name in the list.
    chooseAlbum(*picker, 2);
    EXPECT_FALSE(picker->showsAssetsGroupSelection());
    EXPECT_EQ(picker->titleLabel()->text(), "视频");
    // A video is shown by its thumbnail and can be picked.
    ASSERT_EQ(picker->assetsArray().size(), 1u);
    // std::get throws if the entry is not an asset, and that fails the test.
    EXPECT_EQ(std::get<std::shared_ptr<Asset>>(picker->assetsArray()[0])->type(), AssetType::Video);
    // The clip is item 1, with item 0 ahead of it as in the library view.
    check(*picker, 1);
    EXPECT_EQ(picker->selectedAssetArray().size(), 1u);
    // The footer stays blank.
    EXPECT_EQ(zqtest::findText("剧照已全部看完~"), nullptr);
}

// Open, the album list covers the grid down to the bottom: with the grid's rows reaching below
// the list, no photo tile shows under its last row.
TEST_F(FeedbackPicker, OpenListShowsNoTileBelowItsRows)
{
    // Eight more loose photos make nine, so with the camera cell there are ten items.
    for (int i = 0; i < 8; ++i)
        addPhoto("", "more" + std::to_string(i) + ".png", 50 + i);
    auto picker = openFeedback(0);
    ASSERT_GT(picker->collectionView()->numberOfItemsInSection(0), 9); // four rows of tiles
    ASSERT_TRUE(zqtest::tap(picker->titleButton()));
    settle(0.4);
    auto list = picker->assetsGroupsView();
    // The list's rows in window coordinates, so the sampling below starts just under them.
    const Rect rows = list->tableView()->convertRectTo(list->tableView()->bounds(), nullptr);
    ASSERT_LT(rows.maxY(), 667 - 100);
    zqtest::render();
    int coloured = 0;
    // Every tile is filled at saturation 160 by addPhoto, so any tile pixel in this 8-point grid
    // passes the threshold of 60.
    for (double y = rows.maxY() + 4; y < 667; y += 8)
        for (double x = 4; x < 375; x += 8) {
            const QColor c = zqtest::pixelAt(x, y);
            coloured += c.saturation() > 60 ? 1 : 0;
        }
    EXPECT_EQ(coloured, 0) << "a grid tile shows below the album list";
}

TEST_F(FeedbackPicker, PicksStayAcrossAlbumsAndComeBackAsRecords)
{
    // One picture is already counted, so the two picks below bring the count to 3.
    auto picker = openFeedback(1);
    check(*picker, 1); // the loose photo
    const auto libraryID = picker->selectAssetsGroup()->persistentID();
    chooseAlbum(*picker, 1);
    EXPECT_EQ(picker->titleLabel()->text(), "旅行");
    // Picks are kept per album, so the trip album shows its item 1 unchecked.
    EXPECT_FALSE(cell(*picker, 1)->isSelected());
    check(*picker, 2);
    const auto tripID = picker->selectAssetsGroup()->persistentID();
    chooseAlbum(*picker, 0);
    EXPECT_TRUE(cell(*picker, 1)->isSelected());
    EXPECT_EQ(picker->selectedImageCount(), 3u);
    // The list's check marks were counted when the picker opened, before any pick.
    ASSERT_TRUE(zqtest::tap(picker->titleButton()));
    settle(0.4);
    auto row = std::dynamic_pointer_cast<PkAssetsGroupCell>(picker->assetsGroupsView()->tableView()->cellForRowAtIndexPath(IndexPath(0, 1)));
    ASSERT_TRUE(row);
    // The trip album's row keeps its check mark hidden even though one of its photos is now
    // picked.
    EXPECT_TRUE(row->checkImageView()->isHidden());
    ASSERT_TRUE(zqtest::tap(picker->titleButton()));
    settle(0.4);

    ASSERT_TRUE(zqtest::tap(picker->finishButton()));
    // Finishing hands back both picks in the order they were made, each with the ID of its album,
    // and records no analytics.
    ASSERT_EQ(host->results.size(), 1u);
    const auto& r = host->results[0];
    ASSERT_EQ(r.assets.size(), 2u);
    EXPECT_EQ(r.assets[0]->groupPropertyID, libraryID);
    EXPECT_EQ(r.assets[1]->groupPropertyID, tripID);
    EXPECT_FALSE(r.isSource);
    EXPECT_TRUE(Analytics::records().empty());

    ASSERT_TRUE(zqtest::tap(picker->cancelButton()));
    // The cancel button still reports through the host after a finish, so the count becomes 1.
    EXPECT_EQ(host->cancels, 1);
}

TEST_F(FeedbackPicker, WithoutPhotoAccessOnlyTheCameraCellShows)
{
    // With access denied, the grid holds only the camera cell, the title is empty and no tip
    // shows.
    AssetsLibrary::setAuthorizationStatusForTesting(PhotoAuthorizationStatus::Denied);
    auto picker = openFeedback(0);
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 1);
    EXPECT_EQ(picker->titleLabel()->text(), "");
    EXPECT_EQ(tip(), "");
}
