/*
 * Saves an image and files it into a named album through a chain of library callbacks. saveImage
 * writes to the saved photos, and addAssetURL walks the groups looking for one with the album
 * name. It creates the album when the walk ends without a match, then addFoundAsset looks the
 * asset up, adds it to the album and reports it. Each stage captures the shared manager rather
 * than this, and the library object is created on first use and then reused.
 */
#include "PhotoAlbumManager.h"

std::shared_ptr<PhotoAlbumManager> PhotoAlbumManager::sharedManager()
{
    // A function-local static: made once on first call, with initialization that is thread-safe
    // since C++11.
    static const auto shared = std::make_shared<PhotoAlbumManager>();
    return shared;
}

const std::shared_ptr<AssetsLibrary>& PhotoAlbumManager::assetsLibrary()
{
    if (!_assetsLibrary)
        _assetsLibrary = AssetsLibrary::create();
    return _assetsLibrary;
}

void PhotoAlbumManager::saveImage(const Image& image, const std::string& albumName, Completion completion)
{
    auto self = sharedManager();
    assetsLibrary()->writeImageToSavedPhotosAlbum(
        image, image.orientation(), [self, albumName, completion](const std::string& url, const std::optional<Error>& error) {
            if (error) {
                if (completion)
                    completion(nullptr, error);
                return;
            }
            self->addAssetURL(url, albumName, completion);
        });
}

void PhotoAlbumManager::addFoundAsset(const std::string& assetURL, std::shared_ptr<AssetsGroup> album, Completion completion)
{
    assetsLibrary()->assetForURL(
        assetURL,
        [album, completion](const std::shared_ptr<Asset>& asset) {
            // A null album, which happens when creation returned none, only reports the asset. A
            // lookup that finds no asset reports null with no error.
            if (asset && album)
                album->addAsset(asset);
            if (completion)
                completion(asset, std::nullopt);
        },
        [completion](const Error& error) {
            if (completion)
                completion(nullptr, error);
        });
}

void PhotoAlbumManager::addAssetURL(const std::string& assetURL, const std::string& albumName, Completion completion)
{
    auto self = sharedManager();
    // The flag lives on the heap because the enumeration callback runs once per group and once
    // more at the end, and the final call must know whether a match was already handled.
    auto found = std::make_shared<bool>(false);
    assetsLibrary()->enumerateGroupsWithTypes(
        AssetsGroupAll,
        [self, assetURL, albumName, completion, found](const std::shared_ptr<AssetsGroup>& group, bool& stop) {
            // A null group is treated as the end of the enumeration; real groups that do not match
            // are skipped.
            if (group) {
                if (group->name() == albumName) {
                    *found = true;
                    stop = true;
                    self->addFoundAsset(assetURL, group, completion);
                }
                return;
            }
            // If a match already started addFoundAsset, an end call must not create a second album
            // or report twice.
            if (*found)
                return;
            // No album of that name yet: make it. The library answers none for a name it cannot
            // use; the photo is then reported from the saved photos alone.
            stop = true;
            self->assetsLibrary()->addAssetsGroupAlbumWithName(
                albumName,
                [self, assetURL, completion](const std::shared_ptr<AssetsGroup>& album) {
                    self->addFoundAsset(assetURL, album, completion);
                },
                [completion](const Error& error) {
                    if (completion)
                        completion(nullptr, error);
                });
        },
        [completion](const Error& error) {
            if (completion)
                completion(nullptr, error);
        });
}
