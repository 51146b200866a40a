#pragma once
// The photo library: album groups and their assets, persistent asset URLs, saving pictures
// into the saved photos and into named albums.
//
// On the desktop the library is a folder: ZENTIQ_PHOTOS, else the user's Pictures folder.
// Its loose pictures form the library group, its "Saved Photos" folder the saved photos
// (where saved pictures go) and every other folder an album. An asset added to an album is
// a relative symbolic link in the album's folder, so it keeps one identity and one URL.
// URLs are derived from the path inside the library, so they are stable across launches.
#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum AssetsGroupType : unsigned {
    AssetsGroupLibrary = 1,
    AssetsGroupAlbum = 2,
    AssetsGroupEvent = 4,
    AssetsGroupFaces = 8,
    AssetsGroupSavedPhotos = 16,
    AssetsGroupPhotoStream = 32,
    AssetsGroupAll = 0xFFFFFFFFu,
};

enum class AssetsFilter { AllAssets = 0, AllPhotos = 1, AllVideos = 2 };
enum class PhotoAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
enum class AssetType { Photo, Video };

inline constexpr const char* kAssetsLibraryErrorDomain = "ALAssetsLibraryErrorDomain";
enum AssetsLibraryErrorCode : long {
    AssetsLibraryWriteFailed = -3302,
    AssetsLibraryDataUnavailable = -3304,
    AssetsLibraryAccessUserDenied = -3311,
};

class Asset {
public:
    Asset(std::string url, std::string path, AssetType type, std::int64_t dateMillis);
    const std::string& url() const { return _url; }          // the persistent URL
    AssetType type() const { return _type; }
    std::int64_t dateMillis() const { return _date; }
    Image thumbnail() const;          // square, 150 × 150 pixels, centre crop
    Image fullScreenImage() const;    // fitted into the screen's pixels, never enlarged
    Image fullResolutionImage() const;
    const std::string& filePath() const { return _path; }

private:
    std::string _url;
    std::string _path;
    AssetType _type;
    std::int64_t _date;
    mutable Image _thumbnail;
};

class AssetsGroup {
public:
    AssetsGroup(std::string name, std::string folder, AssetsGroupType type);
    const std::string& name() const { return _name; }
    const std::string& persistentID() const { return _id; }
    const std::string& url() const { return _url; }
    AssetsGroupType type() const { return _type; }
    bool isEditable() const { return _type == AssetsGroupAlbum; }

    void setAssetsFilter(AssetsFilter filter) { _filter = filter; }
    AssetsFilter assetsFilter() const { return _filter; }
    long numberOfAssets() const;             // under the filter
    Image posterImage() const;              // the newest asset's thumbnail; null when empty
    // Every asset under the filter, oldest first; set `stop` to end early. Synchronous.
    void enumerateAssets(const std::function<void(const std::shared_ptr<Asset>&, long index, bool& stop)>& block) const;
    std::vector<std::shared_ptr<Asset>> assets() const;
    // Albums only: the asset joins the group (once). False for groups that cannot be edited.
    bool addAsset(const std::shared_ptr<Asset>& asset);

    const std::string& folder() const { return _folder; }

private:
    std::string _name;
    std::string _folder;
    AssetsGroupType _type;
    std::string _id;
    std::string _url;
    AssetsFilter _filter = AssetsFilter::AllAssets;
};

class AssetsLibrary {
public:
    static std::shared_ptr<AssetsLibrary> create() { return std::make_shared<AssetsLibrary>(); }

    static PhotoAuthorizationStatus authorizationStatus();
    // The library's folder (created on first use).
    static std::string rootPath();
    static void setRootForTesting(std::optional<std::string> path);
    static void setAuthorizationStatusForTesting(std::optional<PhotoAuthorizationStatus> status);
    // The saved photos' group name and folder name.
    static constexpr const char* kSavedPhotosName = "相机胶卷";
    static constexpr const char* kSavedPhotosFolder = "Saved Photos";
    static constexpr const char* kLibraryName = "照片图库";

    using GroupBlock = std::function<void(const std::shared_ptr<AssetsGroup>& group, bool& stop)>;
    using FailureBlock = std::function<void(const Error&)>;

    // Groups of the given types arrive one by one on the main run loop, then a last call
    // with no group ends the enumeration (not made when a call set `stop`). Refused access
    // calls only the failure block.
    void enumerateGroupsWithTypes(unsigned types, GroupBlock block, FailureBlock failure);
    // The asset for a URL (none when the URL names no asset), on the main run loop.
    void assetForURL(const std::string& url, std::function<void(const std::shared_ptr<Asset>&)> result, FailureBlock failure);
    // Writes the picture's stored pixels into the saved photos with the orientation as the
    // file's orientation tag; the completion gets
    // the new asset's URL or an error, on the main run loop.
    void writeImageToSavedPhotosAlbum(const Image& image, ImageOrientation orientation,
                                      std::function<void(const std::string& url, const std::optional<Error>& error)> completion);
    // Creates an album; the result is none when an album of that name exists already.
    void addAssetsGroupAlbumWithName(const std::string& name, std::function<void(const std::shared_ptr<AssetsGroup>&)> result,
                                     FailureBlock failure);

    // Synchronous forms the asynchronous calls are built on.
    static std::vector<std::shared_ptr<AssetsGroup>> groups(unsigned types);
    static std::shared_ptr<Asset> findAsset(const std::string& url);
};

// The saving path of the platform's one-call "save to the photo album": writes into the saved
// photos (keeping the image's orientation) and calls the completion with an error or none, on the main run loop.
void writeImageToSavedPhotosAlbum(const Image& image, std::function<void(const std::optional<Error>& error)> completion);
