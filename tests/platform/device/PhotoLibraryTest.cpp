/*
 * Tests the photo library that is built from the folders and image files under
 * AssetsLibrary::rootPath(). Groups are enumerated by type, and asset and group URLs stay the same
 * across library instances. Other tests cover saving into a named album, refused access, asset
 * filters, oldest-first order, orientation and the sizes of derived images. The helpers wrap the
 * callback API: enumerate collects groups until the null group that ends the enumeration,
 * groupNamed and urls read from those groups, and saveToAlbum chains a write, a group search,
 * optional album creation and an asset lookup. Each helper runs the main RunLoop until idle before
 * it reads any result.
 */
#include "DeviceTestSupport.h"

#include <QFileInfo>
#include <QImageReader>

using namespace devtest;

namespace {

using PhotoLibraryTest = StandInTest;

// The groups of the given types, as the pickers enumerate them (until the empty call).
std::vector<std::shared_ptr<AssetsGroup>> enumerate(unsigned types, std::optional<Error>* failure = nullptr)
{
    std::vector<std::shared_ptr<AssetsGroup>> groups;
    bool ended = false;
    // The result callback is called once per group and once more with a null group to mark the
    // end. The failure callback reports an error instead.
    AssetsLibrary::create()->enumerateGroupsWithTypes(
        types,
        [&](const std::shared_ptr<AssetsGroup>& group, bool&) {
            if (group)
                groups.push_back(group);
            else
                ended = true;
        },
        [&](const Error& e) {
            if (failure)
                *failure = e;
        });
    RunLoop::main().runUntilIdle();
    // Enumeration must either end with the null group or report an error, and the error counts
    // only when the caller passed a slot to receive it.
    EXPECT_TRUE(ended || (failure && *failure));
    return groups;
}

// Creates a fresh library on every call, so the result reflects the files on disk at that moment.
// Returns the first group with the given name, or nullptr.
std::shared_ptr<AssetsGroup> groupNamed(const std::string& name)
{
    for (const auto& g : enumerate(AssetsGroupAll))
        if (g->name() == name)
            return g;
    return nullptr;
}

std::vector<std::string> urls(const AssetsGroup& group)
{
    std::vector<std::string> out;
    for (const auto& a : group.assets())
        out.push_back(a->url());
    return out;
}

// Saves through the library the way the album-saving helper does: write into the saved photos,
// then find or create the named album and add the asset. Reports the asset URL or the error.
struct SaveResult {
    std::string url;
    std::optional<Error> error;
};
// The callbacks capture the locals out and library by reference, so the whole chain must finish
// inside the runUntilIdle call below.
SaveResult saveToAlbum(const Image& image, const std::string& albumName)
{
    SaveResult out;
    auto library = AssetsLibrary::create();
    library->writeImageToSavedPhotosAlbum(image, image.orientation(), [&](const std::string& url, const std::optional<Error>& error) {
        // A write error ends the chain here, leaving url empty.
        if (error) {
            out.error = error;
            return;
        }
        out.url = url;
        bool found = false;
        library->enumerateGroupsWithTypes(
            AssetsGroupAll,
            [&, url](const std::shared_ptr<AssetsGroup>& group, bool& stop) {
                if (group && group->name() == albumName) {
                    found = true;
                    stop = true;
                    // The failure callback is empty, so a failed lookup does not set out.error.
                    library->assetForURL(url, [group](const std::shared_ptr<Asset>& asset) { group->addAsset(asset); }, {});
                } else if (!group && !found) {
                    library->addAssetsGroupAlbumWithName(
                        albumName,
                        [&, url](const std::shared_ptr<AssetsGroup>& album) {
                            if (album)
                                library->assetForURL(url, [album](const std::shared_ptr<Asset>& asset) { album->addAsset(asset); }, {});
                        },
                        [&](const Error& e) { out.error = e; });
                }
            },
            [&](const Error& e) { out.error = e; });
    });
    RunLoop::main().runUntilIdle();
    return out;
}

// Two files in one folder give two distinct asset URLs. A second library must produce the same
// URLs, the same group persistentID and the same group url, so none of these values depends on the
// library instance.
TEST_F(PhotoLibraryTest, AssetURLsAreStableAcrossLibrariesAndLaunches)
{
    QDir root(QString::fromStdString(AssetsLibrary::rootPath()));
    root.mkpath("旅行");
    ASSERT_TRUE(photo(40, 30, Qt::red).save(root.filePath("旅行/a.png")));
    ASSERT_TRUE(photo(40, 30, Qt::blue).save(root.filePath("旅行/b.jpg")));

    auto first = groupNamed("旅行");
    ASSERT_TRUE(first);
    const auto before = urls(*first);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_NE(before[0], before[1]);
    const std::string groupId = first->persistentID(), groupUrl = first->url();

    // A second library instance (as after a restart) sees the same URLs and group id, and
    // looks each asset up by its URL.
    auto second = groupNamed("旅行");
    ASSERT_TRUE(second);
    EXPECT_EQ(urls(*second), before);
    EXPECT_EQ(second->persistentID(), groupId);
    EXPECT_EQ(second->url(), groupUrl);
    for (const auto& url : before) {
        std::shared_ptr<Asset> found;
        AssetsLibrary::create()->assetForURL(url, [&](const std::shared_ptr<Asset>& a) { found = a; }, {});
        RunLoop::main().runUntilIdle();
        ASSERT_TRUE(found) << url;
        EXPECT_EQ(found->url(), url);
        EXPECT_FALSE(found->thumbnail().isNull());
    }
    // An unknown URL finds nothing, without an error.
    bool answered = false;
    // An unknown id answers the result callback with a null asset.
    AssetsLibrary::create()->assetForURL("assets-library://asset/asset.JPG?id=NOPE&ext=JPG",
                                         [&](const std::shared_ptr<Asset>& a) { answered = !a; }, {});
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(answered);
}

// The first save creates the album and the second finds it, which leaves exactly one album with
// that name.
TEST_F(PhotoLibraryTest, SavingIntoANamedAlbumCreatesItOnce)
{
    const auto one = saveToAlbum(Image(photo(60, 40, Qt::green)), "Zentiq");
    ASSERT_FALSE(one.error) << one.error->localizedDescription;
    const auto two = saveToAlbum(Image(photo(60, 40, Qt::yellow)), "Zentiq");
    ASSERT_FALSE(two.error);
    EXPECT_NE(one.url, two.url);

    int albums = 0;
    std::shared_ptr<AssetsGroup> album, saved;
    for (const auto& g : enumerate(AssetsGroupAll)) {
        if (g->name() == "Zentiq") {
            ++albums;
            album = g;
        }
        if (g->type() == AssetsGroupSavedPhotos)
            saved = g;
    }
    ASSERT_EQ(albums, 1);
    ASSERT_TRUE(saved);
    // The photos are in the saved photos and in the album, under the same URLs, oldest first.
    EXPECT_EQ(urls(*saved), (std::vector<std::string> { one.url, two.url }));
    EXPECT_EQ(urls(*album), (std::vector<std::string> { one.url, two.url }));
    // Adding an asset twice keeps one entry.
    EXPECT_TRUE(album->addAsset(album->assets().front()));
    // addAsset returned true for an asset that is already in the album, yet the count stays at
    // two.
    EXPECT_EQ(album->numberOfAssets(), 2);
    // Only albums take assets.
    EXPECT_FALSE(saved->addAsset(album->assets().front()));
    // Creating an album whose name exists answers no group.
    bool none = false;
    // An album name that is already in use gives a null group.
    AssetsLibrary::create()->addAssetsGroupAlbumWithName("Zentiq", [&](const std::shared_ptr<AssetsGroup>& g) { none = !g; }, {});
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(none);
}

// With access Denied, enumeration yields no groups and reports AssetsLibraryAccessUserDenied.
// saveToAlbum fails at its write step, so its url stays empty. The free function
// writeImageToSavedPhotosAlbum reports exactly one error.
TEST_F(PhotoLibraryTest, RefusedAccessReachesEveryCallAsAnError)
{
    AssetsLibrary::setAuthorizationStatusForTesting(PhotoAuthorizationStatus::Denied);
    std::optional<Error> failure;
    EXPECT_TRUE(enumerate(AssetsGroupAll, &failure).empty());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, AssetsLibraryAccessUserDenied);

    const auto saved = saveToAlbum(Image(photo(10, 10, Qt::red)), "Zentiq");
    ASSERT_TRUE(saved.error);
    EXPECT_TRUE(saved.url.empty());

    int errors = 0;
    writeImageToSavedPhotosAlbum(Image(photo(10, 10, Qt::red)), [&](const std::optional<Error>& e) { errors += e ? 1 : 0; });
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(errors, 1);
}

TEST_F(PhotoLibraryTest, GroupsComeByTypeWithFiltersAndOldestFirst)
{
    QDir root(QString::fromStdString(AssetsLibrary::rootPath()));
    root.mkpath("Empty");
    root.mkpath("Mixed");
    // A picture at the root belongs to the library group but is not in any album.
    ASSERT_TRUE(photo(20, 20, Qt::red).save(root.filePath("loose.png")));
    // The .mp4 holds plain text, yet the filter counts below expect it to be treated as a video.
    QFile film(root.filePath("Mixed/clip.mp4"));
    ASSERT_TRUE(film.open(QIODevice::WriteOnly));
    film.write("not really a film");
    film.close();
    ASSERT_TRUE(photo(20, 20, Qt::blue).save(root.filePath("Mixed/pic.png")));

    struct Case {
        const char* name;
        unsigned types;
        std::vector<std::string> groups;
    } cases[] = {
        { "library only", AssetsGroupLibrary, { AssetsLibrary::kLibraryName } },
        { "saved photos only", AssetsGroupSavedPhotos, { AssetsLibrary::kSavedPhotosName } },
        { "albums, by name", AssetsGroupAlbum, { "Empty", "Mixed" } },
        { "photo stream: none", AssetsGroupPhotoStream, {} },
    };
    // Library and saved photos each appear on their own, albums come sorted by name (Empty before
    // Mixed), and the photo stream yields nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (const auto& g : enumerate(c.types))
            names.push_back(g->name());
        EXPECT_EQ(names, c.groups);
    }

    auto mixed = groupNamed("Mixed");
    ASSERT_TRUE(mixed);
    struct Filter {
        AssetsFilter filter;
        long count;
    } filters[] = { { AssetsFilter::AllAssets, 2 }, { AssetsFilter::AllPhotos, 1 }, { AssetsFilter::AllVideos, 1 } };
    // In Mixed, the filter changes numberOfAssets: 2 for all assets, 1 for photos, 1 for videos.
    for (const auto& f : filters) {
        mixed->setAssetsFilter(f.filter);
        EXPECT_EQ(mixed->numberOfAssets(), f.count);
    }
    mixed->setAssetsFilter(AssetsFilter::AllVideos);
    // Under the video filter Mixed still has a poster image, while the empty album has none.
    EXPECT_FALSE(mixed->posterImage().isNull());
    EXPECT_TRUE(groupNamed("Empty")->posterImage().isNull());

    // Saved pictures come oldest first, whatever their names sort as.
    std::vector<std::string> order;
    // Each save appends to the saved photos, so their order must equal the order of the saves.
    for (int i = 0; i < 3; ++i)
        order.push_back(saveToAlbum(Image(photo(10, 10, Qt::gray)), "Mixed").url);
    auto saved = groupNamed(AssetsLibrary::kSavedPhotosName);
    EXPECT_EQ(urls(*saved), order);
    // Stopping an asset enumeration ends it.
    int seen = 0;
    // stop is set at index 1, so the callback runs for indices 0 and 1 only and seen ends at 2.
    // The group holds three assets here.
    saved->enumerateAssets([&](const std::shared_ptr<Asset>&, long index, bool& stop) {
        ++seen;
        stop = index == 1;
    });
    EXPECT_EQ(seen, 2);
}

TEST_F(PhotoLibraryTest, SavedPicturesKeepTheirOrientationAndFullScreenImagesFitTheScreen)
{
    // A landscape bitmap tagged "right" displays upright as portrait.
    const auto saved = saveToAlbum(Image(photo(80, 40, Qt::red), 1.0, ImageOrientation::Right), "Zentiq");
    // A landscape 80x40 bitmap tagged Right must come back as a 40x80 full-resolution image.
    ASSERT_FALSE(saved.error);
    auto asset = AssetsLibrary::findAsset(saved.url);
    ASSERT_TRUE(asset);
    const Image full = asset->fullResolutionImage();
    EXPECT_EQ(full.pixelSize().width, 40);
    EXPECT_EQ(full.pixelSize().height, 80);

    QDir root(QString::fromStdString(AssetsLibrary::rootPath()));
    // The big picture must be shrunk to fit within 750x1334, which is the default screen mode
    // checked in DeviceTest. The small one keeps its width of 300.
    ASSERT_TRUE(photo(3000, 1500, Qt::blue).save(root.filePath("big.png")));
    ASSERT_TRUE(photo(300, 200, Qt::blue).save(root.filePath("small.png")));
    for (const auto& a : groupNamed(AssetsLibrary::kLibraryName)->assets()) {
        const Image screen = a->fullScreenImage();
        EXPECT_LE(screen.pixelSize().width, 750);
        EXPECT_LE(screen.pixelSize().height, 1334);
        if (QFileInfo(QString::fromStdString(a->filePath())).fileName() == "small.png") {
            EXPECT_EQ(screen.pixelSize().width, 300); // never enlarged
        }
        // Every thumbnail is 150x150, whatever the aspect of its source image.
        EXPECT_EQ(a->thumbnail().pixelSize().width, 150);
        EXPECT_EQ(a->thumbnail().pixelSize().height, 150);
    }
}

TEST_F(PhotoLibraryTest, AlbumNamesThatAreNoPlainFolderNamesAreRefused)
{
    // Refused names are empty, "..", a name with a slash, a leading dot, and the saved-photos
    // group name. Each one must give a null group.
    for (const std::string name : { "", "..", "a/b", ".hidden", "Saved Photos" }) {
        SCOPED_TRACE(name);
        bool none = false;
        AssetsLibrary::create()->addAssetsGroupAlbumWithName(name, [&](const std::shared_ptr<AssetsGroup>& g) { none = !g; }, {});
        RunLoop::main().runUntilIdle();
        EXPECT_TRUE(none);
    }
    // The "a/b" name must not have created a folder b.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("b"))));
}

} // namespace
