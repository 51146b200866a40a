#pragma once
// Saves a camera photo into the saved photos and into an album of a given name (made when
// missing), and reports the library asset that now holds it. Failures of the library reach
// the completion as no asset plus the error, exactly once per call; nothing is shown.
#include "platform/device/PhotoLibrary.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PhotoAlbumManager {
public:
    using Completion = std::function<void(const std::shared_ptr<Asset>& asset, const std::optional<Error>& error)>;

    static std::shared_ptr<PhotoAlbumManager> sharedManager();

    void saveImage(const Image& image, const std::string& albumName, Completion completion);
    void addAssetURL(const std::string& assetURL, const std::string& albumName, Completion completion);

    const std::shared_ptr<AssetsLibrary>& assetsLibrary();

private:
    // Looks the asset up and, when `album` is given, adds it there; then reports it.
    void addFoundAsset(const std::string& assetURL, std::shared_ptr<AssetsGroup> album, Completion completion);
    std::shared_ptr<AssetsLibrary> _assetsLibrary;
};
