// The publishing picker: its two tabs, what it hands back, its album tab and its camera cell.
#include "PickerTest.h"

#include "publish/PhotoAlbumManager.h"

using namespace pickertest;

namespace {

class PublishingPicker : public PickerTest {
protected:
    // Taps the chosen tab's button and settles, so the grid has reloaded before the caller reads
    // it. A failed tap returns from this helper only, and the calling test carries on.
    void showTab(PkImagePickerController& picker, bool stills)
    {
        ASSERT_TRUE(zqtest::tap(stills ? picker.btnStills() : picker.btnAlbum()));
        settle();
    }
    // In the stills tab, grid item n is assetsArray entry n, held as a URL string. std::get throws
    // if the entry holds an Asset, and at() throws past the end.
    static std::string stillURL(PkImagePickerController& picker, long item)
    {
        return std::get<std::string>(picker.assetsArray().at(static_cast<size_t>(item)));
    }
    // In the album tab, item 0 is the camera cell and has no entry in assetsArray, so item n reads
    // entry n - 1. Item 1 gives the newest photo's URL.
    static std::string photoURL(PkImagePickerController& picker, long item)
    {
        return std::get<std::shared_ptr<Asset>>(picker.assetsArray().at(static_cast<size_t>(item - 1)))->url();
    }
    static std::string ending388(const std::string& url) { return url.substr(0, url.size() - 4) + "!388"; }
};

} // namespace

TEST_F(PublishingPicker, OpensOnTheFilmsStillsWithTheFinishButtonOff)
{
    auto picker = openPublishing(0, "1");
    EXPECT_TRUE(picker->isStills());
    ASSERT_EQ(picker->assetsArray().size(), 6u);
    // The grid holds the small "!h80" URL with its host in front, so only the path is matched.
    EXPECT_NE(stillURL(*picker, 0).find("/img/still/1-1.png!h80"), std::string::npos);
    EXPECT_EQ(cell(*picker, 0)->imageUrl(), stillURL(*picker, 0));
    // Stills cells keep the camera button hidden.
    EXPECT_TRUE(cell(*picker, 0)->photoButton()->isHidden());
    EXPECT_FALSE(picker->finishButton()->isEnabled());
    EXPECT_TRUE(zqtest::findText("剧照已全部看完~"));
    // Opening records exactly one page-begin event.
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageBegin), std::vector<std::string> { "进入文章发表图片选择页" });

    // A pick turns the finish button on and green. Checking the same item again unpicks it and
    // turns the button off.
    check(*picker, 2);
    EXPECT_TRUE(picker->finishButton()->isEnabled());
    EXPECT_EQ(picker->finishButton()->titleColorForState(ControlState::Normal), Color::rgb(147, 214, 41));
    check(*picker, 2);
    EXPECT_FALSE(picker->finishButton()->isEnabled());

    // Cancel reports to the host once and ends the event "contentEvent25".
    ASSERT_TRUE(zqtest::tap(picker->cancelButton()));
    EXPECT_EQ(host->cancels, 1);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::EventEnd), std::vector<std::string> { "contentEvent25" });
    EXPECT_TRUE(host->presentedViewController()); // the host dismisses, not the picker
}

TEST_F(PublishingPicker, FinishHandsBackBothListsMarkedWithTheFirstGridPicksTab)
{
    // One album photo, so the album tab holds the camera cell and one asset.
    addPhoto("", "a.png", 30);
    struct Case {
        bool firstStills;
        bool finishInStills;
        const char* mark;
    } cases[] = { { true, true, "stills" }, { true, false, "stills" }, { false, true, "album" }, { false, false, "album" } };
    // Each case picks item 1 in both tabs, in the case's order, then finishes from the tab named
    // by finishInStills.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mark) + (c.finishInStills ? ", finished in the stills tab" : ", finished in the album tab"));
        // The host keeps results across cases, so they are cleared for each one.
        host->results.clear();
        auto picker = openPublishing(0);
        std::string still, photo;
        for (bool stills : { c.firstStills, !c.firstStills }) {
            // A tab is tapped only when it is not already shown.
            if (stills != picker->isStills())
                showTab(*picker, stills);
            if (stills) {
                // Item 1 is entry 1 in stills but entry 0 in the album tab, which is the only
                // photo.
                still = stillURL(*picker, 1);
                check(*picker, 1);
            } else {
                photo = photoURL(*picker, 1);
                check(*picker, 1);
            }
        }
        if (c.finishInStills != picker->isStills())
            showTab(*picker, c.finishInStills);
        ASSERT_TRUE(zqtest::tap(picker->finishButton()));
        ASSERT_EQ(host->results.size(), 1u);
        const auto& r = host->results.front();
        // The album pick comes back as one asset carrying the shown group's ID. The still comes
        // back separately, in the stills list, with its "!388" ending.
        ASSERT_EQ(r.assets.size(), 1u);
        EXPECT_EQ(r.assets[0]->assetPropertyURL, photo);
        EXPECT_EQ(r.assets[0]->groupPropertyID, picker->selectAssetsGroup()->persistentID());
        EXPECT_EQ(r.stills, std::vector<std::string> { ending388(still) });
        EXPECT_FALSE(r.isSource);
        // The mark names the tab of the first grid pick, whichever tab finish was tapped in.
        EXPECT_EQ(r.firslCheck, c.mark);
        // Dismissing lets the next case open a fresh picker.
        host->dismissViewController(false);
        settle();
    }
}

TEST_F(PublishingPicker, PicksOutsideTheGridLeaveTheMarkEmpty)
{
    addPhoto("", "a.png", 30);
    // A still picked in the browser and finished there.
    auto picker = openPublishing(0);
    const std::string still = stillURL(*picker, 3);
    // Opening a stills item shows the browser on that still rather than toggling it.
    open(*picker, 3);
    auto browser = picker->photoBrowser();
    ASSERT_TRUE(browser);
    ASSERT_TRUE(zqtest::tap(browser->checkButton()));
    ASSERT_TRUE(zqtest::tap(browser->finishButton()));
    // Half a second lets the browser's closing animation end before its removal is checked.
    settle(0.5);
    EXPECT_FALSE(browser->superview());
    ASSERT_EQ(host->results.size(), 1u);
    EXPECT_EQ(host->results[0].stills, std::vector<std::string> { ending388(still) });
    // A pick made in the browser leaves the mark empty and ends "contentEvent28" instead.
    EXPECT_EQ(host->results[0].firslCheck, "");
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::EventEnd), std::vector<std::string> { "contentEvent28" });
    host->dismissViewController(false);
    settle();

    // A camera photo: finished at once with the album tab's picks plus the photo.
    host->results.clear();
    picker = openPublishing(0);
    showTab(*picker, false);
    const std::string photo = photoURL(*picker, 1);
    // Item 0 in the album tab is the camera cell, so this shows the camera.
    open(*picker, 0);
    auto camera = shownCamera(*picker);
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->takePicture());
    settle();
    // The shot closes the camera and finishes the picker without a finish tap.
    EXPECT_FALSE(shownCamera(*picker));
    ASSERT_EQ(host->results.size(), 1u);
    ASSERT_EQ(host->results[0].assets.size(), 1u);
    // No album pick was made, so the one asset is the new shot rather than the existing photo.
    EXPECT_NE(host->results[0].assets[0]->assetPropertyURL, photo);
    EXPECT_EQ(host->results[0].firslCheck, "");
}

TEST_F(PublishingPicker, FinishingWithNothingNewHandsBackEmptyLists)
{
    auto picker = openPublishing(3);
    open(*picker, 0);
    // Finishing from the browser without a pick still calls back once, with both lists empty and
    // no mark.
    ASSERT_TRUE(zqtest::tap(picker->photoBrowser()->finishButton()));
    settle(0.5);
    ASSERT_EQ(host->results.size(), 1u);
    EXPECT_TRUE(host->results[0].assets.empty());
    EXPECT_TRUE(host->results[0].stills.empty());
    EXPECT_EQ(host->results[0].firslCheck, "");
}

TEST_F(PublishingPicker, PicksFollowTheirTabAcrossSwitches)
{
    addPhoto("", "a.png", 30);
    addPhoto("", "b.png", 20);
    auto picker = openPublishing(0);
    check(*picker, 0);
    check(*picker, 2);

    showTab(*picker, false);
    // The album tab starts with no picks of its own, even at grid positions picked in the stills
    // tab.
    EXPECT_TRUE(picker->selectedAssetArray().empty());
    EXPECT_FALSE(cell(*picker, 1)->isSelected());
    EXPECT_TRUE(picker->finishButton()->isEnabled()); // a switch leaves it as it was
    check(*picker, 2);

    showTab(*picker, true);
    // Each tab keeps its own picks: items 0 and 2 in stills, item 2 in the album tab.
    EXPECT_TRUE(cell(*picker, 0)->isSelected());
    EXPECT_FALSE(cell(*picker, 1)->isSelected());
    EXPECT_TRUE(cell(*picker, 2)->isSelected());

    showTab(*picker, false);
    EXPECT_FALSE(cell(*picker, 1)->isSelected());
    EXPECT_TRUE(cell(*picker, 2)->isSelected());
    // The total counts both tabs, so two stills plus one photo gives 3.
    EXPECT_EQ(picker->selectedImageCount(), 3u);

    // A tap on the tab already shown changes nothing.
    const auto items = picker->assetsArray().size();
    showTab(*picker, false);
    EXPECT_EQ(picker->assetsArray().size(), items);
    EXPECT_EQ(picker->selectedAssetArray().size(), 1u);
}

TEST_F(PublishingPicker, OnlyTheNewestLoadOfTheShownTabFillsTheGrid)
{
    addPhoto("", "a.png", 30);
    // Counts stills requests. The first reply is held three seconds and later ones one second.
    int asked = 0;
    transport->on("/movie/still", [&](const HttpRequest&) {
        Json list = Json::array();
        for (int i = 1; i <= 3; ++i)
            list.push_back({ { "id", i }, { "url_small", "http://127.0.0.1:10080/img/still/1-" + std::to_string(i) + ".png!h80" },
                             { "url", "http://127.0.0.1:10080/img/still/1-" + std::to_string(i) + ".png!640" } });
        FakeReply reply = FakeReply::json({ { "h", { { "s", 200 } } }, { "b", list } });
        reply.delay = ++asked == 1 ? 3 : 1; // the first answer is slow
        return reply;
    });
    auto picker = openPublishing(0);
    // Runs pending work without moving the clock, so the stills request is out but unanswered.
    zqtest::runUntilIdle();
    // Switched away before the stills arrive: the album fills the grid, and the late stills do not.
    showTab(*picker, false);
    EXPECT_EQ(picker->assetsArray().size(), 1u);
    // The slow stills reply lands here, yet the grid keeps the album's single entry.
    zqtest::advance(3);
    EXPECT_EQ(picker->assetsArray().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<Asset>>(picker->assetsArray().front()));

    // Back and forth: only the newest stills load shows, once.
    picker->SelectAlbumAndStills(picker->btnStills());
    picker->SelectAlbumAndStills(picker->btnAlbum());
    picker->SelectAlbumAndStills(picker->btnStills());
    zqtest::advance(4);
    // Both one-second replies have landed, but the grid holds three stills, not six, so only one
    // load filled it.
    EXPECT_EQ(picker->assetsArray().size(), 3u);
    EXPECT_EQ(asked, 3);
}

TEST_F(PublishingPicker, AFailedStillsLoadSaysSo)
{
    transport->on("/movie/still", [](const HttpRequest&) { return FakeReply::error(-1004); });
    auto picker = openPublishing(0);
    // A failed load shows this tip and leaves the grid empty.
    EXPECT_EQ(tip(), "加载剧照失败");
    EXPECT_TRUE(picker->assetsArray().empty());
}

TEST_F(PublishingPicker, AlbumTabShowsTheCameraThenTheFirstAlbumNewestFirst)
{
    // Loose pictures form the library group, which comes first; a video does not count here.
    const auto older = addPhoto("", "older.png", 50);
    const auto newest = addPhoto("", "newest.png", 5);
    const auto middle = addPhoto("", "middle.png", 20);
    addPhoto("旅行", "trip.png", 1);
    // An empty video file among the loose pictures, which the album tab leaves out.
    QFile(QString::fromStdString(photos + "/clip.mp4")).open(QIODevice::WriteOnly);
    auto picker = openPublishing(0);
    showTab(*picker, false);
    EXPECT_EQ(picker->selectAssetsGroup()->name(), AssetsLibrary::kLibraryName);
    ASSERT_EQ(picker->assetsArray().size(), 3u);
    // Entries run newest first; here a smaller third argument means newer, so 5 comes before 20
    // before 50.
    EXPECT_EQ(photoURL(*picker, 1), assetURLOf(newest));
    EXPECT_EQ(photoURL(*picker, 2), assetURLOf(middle));
    EXPECT_EQ(photoURL(*picker, 3), assetURLOf(older));
    // The camera cell shows its button and hides its image view.
    EXPECT_FALSE(cell(*picker, 0)->photoButton()->isHidden());
    EXPECT_TRUE(cell(*picker, 0)->imageView()->isHidden());
    EXPECT_TRUE(cell(*picker, 1)->photoButton()->isHidden());
    EXPECT_FALSE(zqtest::findText("剧照已全部看完~"));

    // Item 1 opens the browser on page 0, because the browser's list has no camera entry.
    open(*picker, 1);
    auto browser = picker->photoBrowser();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentPage(), 0);
    EXPECT_EQ(pkItemURL(browser->assetsArray().at(0)), assetURLOf(newest));
}

TEST_F(PublishingPicker, EmptyGroupsAreSkippedAndTypesKeepTheirOrder)
{
    // No loose pictures, empty saved photos, an empty album and a film-only album: the first
    // album holding a photo is shown.
    QDir(QString::fromStdString(photos)).mkpath("Saved Photos");
    QDir(QString::fromStdString(photos)).mkpath("A空相册");
    QDir(QString::fromStdString(photos)).mkpath("B视频");
    // This album holds only a video, so it counts as empty.
    QFile(QString::fromStdString(photos + "/B视频/clip.mp4")).open(QIODevice::WriteOnly);
    addPhoto("C旅行", "trip.png", 3);
    auto picker = openPublishing(0);
    showTab(*picker, false);
    ASSERT_TRUE(picker->selectAssetsGroup());
    EXPECT_EQ(picker->selectAssetsGroup()->name(), "C旅行");

    // A saved photo comes before any album.
    addPhoto("Saved Photos", "IMG_0001.JPG", 2);
    showTab(*picker, true);
    showTab(*picker, false);
    EXPECT_EQ(picker->selectAssetsGroup()->name(), AssetsLibrary::kSavedPhotosName);
}

TEST_F(PublishingPicker, CameraPhotoGoesIntoTheShownAlbumAndFinishesThePicker)
{
    addPhoto("旅行", "trip.png", 3);
    auto picker = openPublishing(0);
    showTab(*picker, false);
    ASSERT_EQ(picker->selectAssetsGroup()->name(), "旅行");
    // The earlier album pick comes first in the result, and the shot second.
    check(*picker, 1);
    open(*picker, 0);
    auto camera = shownCamera(*picker);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), ImagePickerSourceType::Camera);
    EXPECT_FALSE(camera->allowsEditing());
    ASSERT_TRUE(camera->takePicture());
    settle();
    ASSERT_EQ(host->results.size(), 1u);
    const auto& assets = host->results[0].assets;
    ASSERT_EQ(assets.size(), 2u);
    const std::string shot = assets[1]->assetPropertyURL;
    EXPECT_EQ(assets[1]->groupPropertyID, picker->selectAssetsGroup()->persistentID());
    // Searches every group of the type with that name for an asset with the shot's URL.
    auto inGroup = [&](AssetsGroupType type, const std::string& name) {
        for (const auto& g : AssetsLibrary::groups(type))
            if (g->name() == name)
                for (const auto& a : g->assets())
                    if (a->url() == shot)
                        return true;
        return false;
    };
    // The shot is saved both to saved photos and to the album shown in the picker.
    EXPECT_TRUE(inGroup(AssetsGroupSavedPhotos, AssetsLibrary::kSavedPhotosName));
    EXPECT_TRUE(inGroup(AssetsGroupAlbum, "旅行"));
}

TEST_F(PublishingPicker, RefusedPhotoAccessLeavesThePickerAsItWas)
{
    addPhoto("", "a.png", 3);
    auto picker = openPublishing(1);
    check(*picker, 0);
    // Access is refused after a still was picked, so the album tab loads while denied.
    AssetsLibrary::setAuthorizationStatusForTesting(PhotoAuthorizationStatus::Denied);
    showTab(*picker, false);
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 1); // the camera cell only
    open(*picker, 0);
    auto camera = shownCamera(*picker);
    ASSERT_TRUE(camera);
    // With access refused, the shot is neither saved nor handed back, and no tip shows.
    ASSERT_TRUE(camera->takePicture());
    settle();
    EXPECT_FALSE(shownCamera(*picker)); // the camera closed
    EXPECT_TRUE(host->results.empty());
    EXPECT_EQ(tip(), "");
    // Picks stay as they were; the count of 2 includes the still picked before.
    EXPECT_EQ(picker->selectedImageCount(), 2u);
    showTab(*picker, true);
    EXPECT_EQ(picker->selectedAssetArray().size(), 1u);
    EXPECT_TRUE(cell(*picker, 0)->isSelected());
}

TEST_F(PublishingPicker, NoCameraMeansTheCameraCellDoesNothing)
{
    camera->available = false;
    auto picker = openPublishing(0);
    showTab(*picker, false);
    // With no camera, tapping the camera cell shows nothing and gives no tip.
    open(*picker, 0);
    EXPECT_FALSE(shownCamera(*picker));
    EXPECT_EQ(tip(), "");
}

TEST(PhotoAlbumManagerSave, WritesIntoTheSavedPhotosAndTheNamedAlbum)
{
    const std::string root = zqtest::dataHome() + "/Photos";
    // Both overrides are reset at the end so that later tests get the defaults.
    AssetsLibrary::setRootForTesting(root);
    // "旅行" exists beforehand; "新建相册" does not, so that case shows saving creates the album.
    QDir(QString::fromStdString(root)).mkpath("旅行");
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    struct Case {
        std::string album;
        bool refused;
        bool inAlbum;
    } cases[] = { { "旅行", false, true }, { "新建相册", false, true }, { "", false, false }, { "旅行", true, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.album + (c.refused ? " (access refused)" : ""));
        // nullopt drops the override rather than granting access.
        AssetsLibrary::setAuthorizationStatusForTesting(c.refused ? std::optional(PhotoAuthorizationStatus::Denied) : std::nullopt);
        int calls = 0;
        std::shared_ptr<Asset> saved;
        std::optional<Error> failure;
        PhotoAlbumManager::sharedManager()->saveImage(Image(image), c.album, [&](const std::shared_ptr<Asset>& a, const std::optional<Error>& e) {
            ++calls;
            saved = a;
            failure = e;
        });
        // The callback is awaited on the main run loop before the checks.
        RunLoop::main().runUntilIdle();
        // Each save calls back exactly once: with an asset when allowed, and with an error and no
        // asset when refused.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(static_cast<bool>(saved), !c.refused);
        EXPECT_EQ(failure.has_value(), c.refused);
        bool inAlbum = false;
        // Looks for the saved asset's URL in the album named by the case. An empty name or a
        // refused save is expected to match no album.
        for (const auto& g : AssetsLibrary::groups(AssetsGroupAlbum))
            if (saved && g->name() == c.album)
                for (const auto& a : g->assets())
                    inAlbum = inAlbum || a->url() == saved->url();
        EXPECT_EQ(inAlbum, c.inAlbum);
    }
    AssetsLibrary::setAuthorizationStatusForTesting(std::nullopt);
    AssetsLibrary::setRootForTesting(std::nullopt);
}
