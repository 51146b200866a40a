// The album list's rows and thumbnail stacks, the pick record's keyed form and the colour helper.
#include "PickerTest.h"

#include "publish/PkAssetsGroupCell.h"
#include "publish/PkAssetsGroupsView.h"
#include "publish/PkUtil.h"

using namespace pickertest;

namespace {

// Records what the list reports to its delegate: each cancel is counted and each chosen group's
// name is appended in order, so a test can check both how often and which albums were picked.
struct ListDelegate : PkAssetsGroupsViewDelegate {
    void assetsGroupsViewDidCancel(PkAssetsGroupsView&) override { ++cancels; }
    void assetsGroupsViewDidSelectAssetsGroup(PkAssetsGroupsView&, const std::shared_ptr<AssetsGroup>& g) override
    {
        chosen.push_back(g->name());
    }
    int cancels = 0;
    std::vector<std::string> chosen;
};

class AlbumList : public PickerTest {
protected:
    // Adds one photo to each of `count` albums whose names end in their index, so every album is
    // its own group holding exactly one asset. It then returns all album groups the library now
    // lists, including any albums already on disk.
    std::vector<std::shared_ptr<AssetsGroup>> albums(int count)
    {
        for (int i = 0; i < count; ++i)
            addPhoto("相册" + std::to_string(i), "p.png", 10 + i);
        auto groups = AssetsLibrary::groups(AssetsGroupAlbum);
        return groups;
    }
};

} // namespace

TEST_F(AlbumList, ShowsAtMostFourRowsAndDismissesByTheAreaBelow)
{
    // The table grows by 86 per album but stops at four rows: 1 album gives 86, 4 give 4 × 86 =
    // 344, and 6 also give 344. The six-album content height is still 6 × 86 = 516, so the table
    // scrolls.
    struct Case {
        int albums;
        double tableHeight;
    } cases[] = { { 1, 86 }, { 4, 344 }, { 6, 344 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.albums);
        // Clearing the photo folder keeps albums from earlier cases out of the list. Without it
        // the six-album case would see 1 + 4 + 6 = 11 albums.
        QDir(QString::fromStdString(photos)).removeRecursively();
        auto delegate = std::make_shared<ListDelegate>();
        auto list = PkAssetsGroupsView::create(Rect(0, 0, 375, 603));
        list->setDelegate(delegate);
        host->view()->addSubview(list);
        list->setAssetsGroups(albums(c.albums));
        zqtest::layout();
        EXPECT_DOUBLE_EQ(list->tableView()->height(), c.tableHeight);
        // The touch button fills the space from the table's bottom edge down to the view's bottom
        // edge at 603, so tapping below the rows dismisses the list.
        EXPECT_DOUBLE_EQ(list->touchButton()->top(), c.tableHeight);
        EXPECT_DOUBLE_EQ(list->touchButton()->bottom(), 603);
        EXPECT_EQ(list->tableView()->contentSize().height, 86.0 * c.albums);
        ASSERT_TRUE(zqtest::tap(list->touchButton()));
        // Each case makes a new delegate, so exactly one cancel is expected per tap.
        EXPECT_EQ(delegate->cancels, 1);
        list->removeFromSuperview();
    }
}

TEST_F(AlbumList, RowsShowTheChoiceAndTheAlbumsHoldingPicks)
{
    auto delegate = std::make_shared<ListDelegate>();
    auto list = PkAssetsGroupsView::create(Rect(0, 0, 375, 603));
    list->setDelegate(delegate);
    host->view()->addSubview(list);
    auto groups = albums(3);
    list->setAssetsGroups(groups);
    // Group 1 holds two picks and group 2 an explicit zero. The check image stays hidden for the
    // zero entry, just as it does for a group with no entry at all.
    list->setSelectedAssetCount({ { groups[1]->persistentID(), 2 }, { groups[2]->persistentID(), 0 } });
    zqtest::layout();
    auto row = [&](long r) { return std::dynamic_pointer_cast<PkAssetsGroupCell>(list->tableView()->cellForRowAtIndexPath(IndexPath(0, r))); };
    // Before any tap, only the first row carries the highlighted selection style.
    EXPECT_EQ(row(0)->selectionStyle(), TableViewCellSelectionStyle::Blue);
    EXPECT_EQ(row(1)->selectionStyle(), TableViewCellSelectionStyle::None);
    EXPECT_TRUE(row(0)->checkImageView()->isHidden());
    EXPECT_FALSE(row(1)->checkImageView()->isHidden());
    EXPECT_TRUE(row(2)->checkImageView()->isHidden());
    EXPECT_EQ(row(1)->assetsNameLabel()->text(), groups[1]->name());
    // The count label shows the album's asset count, and albums() puts one photo in each album.
    EXPECT_EQ(row(1)->assetsCountLabel()->text(), "1");

    // Tapping a row reports that row's group to the delegate and moves the highlight there from
    // row 0.
    ASSERT_TRUE(zqtest::tap(row(2)));
    EXPECT_EQ(delegate->chosen, std::vector<std::string> { groups[2]->name() });
    EXPECT_EQ(row(2)->selectionStyle(), TableViewCellSelectionStyle::Blue);
    EXPECT_EQ(row(0)->selectionStyle(), TableViewCellSelectionStyle::None);

    // A new list starts again on the first row.
    list->setAssetsGroups({ groups[2], groups[0] });
    zqtest::layout();
    EXPECT_EQ(row(0)->selectionStyle(), TableViewCellSelectionStyle::Blue);

    PkAssets pick;
    pick.groupPropertyID = groups[2]->persistentID();
    // Adds and removes update a per-group count. Two adds and one remove leave 1, and the last
    // remove drops the key instead of storing 0.
    list->addAssetSelected(pick);
    list->addAssetSelected(pick);
    list->removeAssetSelected(pick);
    EXPECT_EQ(list->selectedAssetCount().at(pick.groupPropertyID), 1);
    list->removeAssetSelected(pick);
    EXPECT_EQ(list->selectedAssetCount().count(pick.groupPropertyID), 0u);
}

TEST_F(AlbumList, ThumbnailStackTakesTheOldestThreeOrBlanks)
{
    // One album gets five photos, another gets two, and the third is left empty, covering more
    // than three assets, fewer than three, and none.
    for (int i = 0; i < 5; ++i)
        addPhoto("五张", "p" + std::to_string(i) + ".png", 50 - i);
    addPhoto("两张", "a.png", 9);
    addPhoto("两张", "b.png", 8);
    // Creating the folder without files yields an album group that has no assets.
    QDir(QString::fromStdString(photos)).mkpath("零张");
    const Image blank = Image::named("assets_placeholder_picture");
    for (const auto& group : AssetsLibrary::groups(AssetsGroupAlbum)) {
        SCOPED_TRACE(group->name());
        auto stack = std::make_shared<PkAssetsThumbnailView>(Rect(0, 0, 70, 74));
        stack->setAssetsGroup(group);
        const auto assets = group->assets();
        const auto& images = stack->thumbnailImages();
        // An empty group still shows a full stack of three placeholder images rather than none.
        if (assets.empty()) {
            ASSERT_EQ(images.size(), 3u);
            for (const auto& image : images)
                EXPECT_EQ(image, blank);
            continue;
        }
        // The stack takes at most three images, in the group's own asset order. The check compares
        // one pixel of each image with the matching asset's thumbnail.
        ASSERT_EQ(images.size(), std::min<size_t>(assets.size(), 3));
        for (size_t i = 0; i < images.size(); ++i)
            EXPECT_EQ(images[i].qimage().pixelColor(75, 75), assets[i]->thumbnail().qimage().pixelColor(75, 75));
        // The stack reports a fixed 70 × 74 size whatever size it is offered.
        EXPECT_EQ(stack->sizeThatFits(Size(300, 300)), Size(70, 74));
    }
}

TEST(PkAssetsRecord, KeyedFormKeepsTheThreeFields)
{
    PkAssets pick;
    pick.groupPropertyID = "G-1";
    pick.groupPropertyURL = "assets-library://group/?id=G-1";
    pick.assetPropertyURL = "assets-library://asset/asset.PNG?id=A&ext=PNG";
    // The encoded form stores the three fields under three fixed keys, and createWithCoder reads
    // the same keys back.
    const Json coded = pick.encodeWithCoder();
    EXPECT_EQ(coded.at("kPkPickerGroupPropertyID"), "G-1");
    EXPECT_EQ(coded.at("kPkPickerGroupPropertyURL"), pick.groupPropertyURL);
    EXPECT_EQ(coded.at("kPkPickerAssetPropertyURL"), pick.assetPropertyURL);
    auto back = PkAssets::createWithCoder(coded);
    EXPECT_EQ(back->assetPropertyURL, pick.assetPropertyURL);
    EXPECT_EQ(back->groupPropertyURL, pick.groupPropertyURL);
    EXPECT_EQ(back->groupPropertyID, pick.groupPropertyID);
    // Missing or odd keys read as empty.
    auto partial = PkAssets::createWithCoder({ { "kPkPickerAssetPropertyURL", 5 }, { "kPkPickerGroupPropertyID", "G" } });
    // A key holding a number instead of a string, such as the asset URL given 5 here, reads as
    // empty. A key that is absent, like the group URL, also reads as empty. A Json that is not an
    // object yields all-empty fields.
    EXPECT_EQ(partial->assetPropertyURL, "");
    EXPECT_EQ(partial->groupPropertyID, "G");
    EXPECT_EQ(PkAssets::createWithCoder(Json("text"))->groupPropertyURL, "");
}

TEST(PkUtilColour, ReadsSixHexDigits)
{
    // Each pair of hex digits is one channel: 0x28 = 40 for all three channels, and 93, D6, 29
    // give 147, 214, 41.
    EXPECT_EQ(PkUtil::getColor("282828"), Color::rgb(40, 40, 40));
    EXPECT_EQ(PkUtil::getColor("93D629"), Color::rgb(147, 214, 41));
}
