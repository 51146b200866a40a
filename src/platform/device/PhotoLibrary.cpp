/*
 * Treats a folder tree as a photo library. The root folder's loose files form the library group, a
 * fixed subfolder the saved-photos album, and each other subfolder whose name does not start with
 * a dot an album. An asset is a file with a photo or video extension; its URL comes from a digest
 * of its path relative to the root after links are followed, so a link in an album and the file it
 * points to share one URL. Groups read their folder anew on each call, and only an asset's
 * thumbnail is cached. The asynchronous calls check access first and post each answer, success or
 * failure, to the main run loop.
 */
#include "PhotoLibrary.h"

#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {

// When set, these win over the environment and the filesystem; tests set them.
std::optional<std::string> gRootOverride;
std::optional<PhotoAuthorizationStatus> gStatusOverride;

// The match ignores case, so "IMG.JPG" matches ".jpg".
bool hasExtension(const QString& name, std::initializer_list<const char*> exts)
{
    const QString lower = name.toLower();
    for (const char* e : exts)
        if (lower.endsWith(QLatin1String(e)))
            return true;
    return false;
}

bool isPhotoName(const QString& n) { return hasExtension(n, { ".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp", ".heic" }); }
bool isVideoName(const QString& n) { return hasExtension(n, { ".mp4", ".mov", ".m4v" }); }

// An upper-case UUID-shaped digest, stable for the same text.
std::string stableId(const std::string& text)
{
    // The 32 hex characters of the MD5 digest, cut into groups of 8-4-4-4-12. The same text gives
    // the same id in every run.
    QByteArray hex = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex().toUpper();
    std::string s = hex.toStdString();
    return s.substr(0, 8) + "-" + s.substr(8, 4) + "-" + s.substr(12, 4) + "-" + s.substr(16, 4) + "-" + s.substr(20, 12);
}

// Goes through rootPath, so each call also creates the root folder if it is missing.
QString root() { return QString::fromStdString(AssetsLibrary::rootPath()); }

// The path of a file relative to the library, following a link to its target; empty when
// the target lies outside the library or does not exist.
QString libraryRelative(const QFileInfo& info)
{
    // A dangling link has a target that does not exist and is refused here.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    if (target.isEmpty() || !QFileInfo::exists(target))
        return {};
    const QString canonical = QFileInfo(target).canonicalFilePath();
    const QString base = QFileInfo(root()).canonicalFilePath();
    // Requiring base plus "/" refuses the root itself and a sibling folder sharing its prefix,
    // e.g. "/photos2/a.jpg" under a root of "/photos".
    if (canonical.isEmpty() || !canonical.startsWith(base + "/"))
        return {};
    return canonical.mid(base.size() + 1);
}

std::string assetUrlFor(const QString& relative)
{
    // The suffix is upper-cased and used both in the path and in the ext query item, e.g.
    // "beach.png" gives "PNG". The id depends only on the relative path, so a file keeps its URL
    // while it stays at that path.
    QString ext = QFileInfo(relative).suffix().toUpper();
    return "assets-library://asset/asset." + ext.toStdString() + "?id=" + stableId("asset:" + relative.toStdString())
        + "&ext=" + ext.toStdString();
}

std::shared_ptr<Asset> assetFromFile(const QFileInfo& info)
{
    const QString relative = libraryRelative(info);
    if (relative.isEmpty())
        return nullptr;
    const QString name = info.fileName();
    AssetType type;
    if (isPhotoName(name))
        type = AssetType::Photo;
    else if (isVideoName(name))
        type = AssetType::Video;
    else
        return nullptr;
    // The path is rebuilt from the resolved relative path, so an asset reached through a link
    // points at the real file.
    const QString absolute = QDir(root()).absoluteFilePath(relative);
    // The asset's date is the file's modification time in milliseconds.
    return std::make_shared<Asset>(assetUrlFor(relative), absolute.toStdString(), type,
                                   QFileInfo(absolute).lastModified().toMSecsSinceEpoch());
}

bool passes(const Asset& asset, AssetsFilter filter)
{
    switch (filter) {
    case AssetsFilter::AllPhotos: return asset.type() == AssetType::Photo;
    case AssetsFilter::AllVideos: return asset.type() == AssetType::Video;
    case AssetsFilter::AllAssets: return true;
    }
    // Reached only for values outside the enum; they pass the filter.
    return true;
}

Error libraryError(long code)
{
    switch (code) {
    // Each known code has its own message; any other code, including data unavailable, gets the
    // generic one.
    case AssetsLibraryAccessUserDenied: return { kAssetsLibraryErrorDomain, code, "用户拒绝了访问照片的权限" };
    case AssetsLibraryWriteFailed: return { kAssetsLibraryErrorDomain, code, "写入照片失败" };
    default: return { kAssetsLibraryErrorDomain, code, "照片数据不可用" };
    }
}

QImage readImage(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    // Applies the orientation stored in the file, so pictures come back upright.
    reader.setAutoTransform(true);
    return reader.read();
}

QImageIOHandler::Transformations transformationFor(ImageOrientation o)
{
    switch (o) {
    case ImageOrientation::Up: return QImageIOHandler::TransformationNone;
    case ImageOrientation::Down: return QImageIOHandler::TransformationRotate180;
    case ImageOrientation::Left: return QImageIOHandler::TransformationRotate270;
    case ImageOrientation::Right: return QImageIOHandler::TransformationRotate90;
    case ImageOrientation::UpMirrored: return QImageIOHandler::TransformationMirror;
    case ImageOrientation::DownMirrored: return QImageIOHandler::TransformationFlip;
    case ImageOrientation::LeftMirrored: return QImageIOHandler::TransformationMirrorAndRotate90;
    case ImageOrientation::RightMirrored: return QImageIOHandler::TransformationFlipAndRotate90;
    }
    return QImageIOHandler::TransformationNone;
}

bool accessAllowed() { return AssetsLibrary::authorizationStatus() == PhotoAuthorizationStatus::Authorized; }

} // namespace

// ---- Asset

Asset::Asset(std::string url, std::string path, AssetType type, std::int64_t dateMillis)
    : _url(std::move(url)), _path(std::move(path)), _type(type), _date(dateMillis)
{
}

Image Asset::fullResolutionImage() const
{
    // A video has no full-resolution image here and gives a null one.
    if (_type != AssetType::Photo)
        return {};
    return Image(readImage(_path));
}

Image Asset::thumbnail() const
{
    // Cached in the asset after the first success; an unreadable photo is read again on the next
    // call.
    if (!_thumbnail.isNull())
        return _thumbnail;
    constexpr int kSide = 150;
    if (_type == AssetType::Video) {
        // No decoder for films here: a dark square stands for the film's first frame.
        QImage dark(kSide, kSide, QImage::Format_RGB32);
        dark.fill(QColor(40, 40, 40));
        _thumbnail = Image(dark);
        return _thumbnail;
    }
    QImageReader reader(QString::fromStdString(_path));
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The picture is filled to cover 150x150, then the centre is cut out. For example a 300x200
    // picture scales to 225x150 and is cut from x = 37.
    QImage scaled = image.scaled(kSide, kSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    _thumbnail = Image(scaled.copy((scaled.width() - kSide) / 2, (scaled.height() - kSide) / 2, kSide, kSide));
    return _thumbnail;
}

Image Asset::fullScreenImage() const
{
    // Reads the file before the type check, so a video is also read before it is discarded as
    // null.
    QImage image = readImage(_path);
    if (_type != AssetType::Photo)
        image = QImage();
    if (image.isNull())
        return {};
    const auto& device = Device::current();
    // The cap is the screen in pixels. For example a 375x667-point screen at scale 2 caps at
    // 750x1334, so a 3000x4000 photo becomes 750x1000 and a smaller one is returned as it is.
    const int maxW = static_cast<int>(device.screenWidth() * device.scale());
    const int maxH = static_cast<int>(device.screenHeight() * device.scale());
    if (image.width() <= maxW && image.height() <= maxH)
        return Image(image);
    return Image(image.scaled(maxW, maxH, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---- AssetsGroup

AssetsGroup::AssetsGroup(std::string name, std::string folder, AssetsGroupType type)
    : _name(std::move(name)), _folder(std::move(folder)), _type(type)
{
    // The id depends only on the folder's path relative to the root, so a group keeps its id and
    // URL while its folder stays at the same place.
    const std::string relative = QDir(root()).relativeFilePath(QString::fromStdString(_folder)).toStdString();
    _id = stableId("group:" + relative);
    _url = "assets-library://group/?id=" + _id;
}

std::vector<std::shared_ptr<Asset>> AssetsGroup::assets() const
{
    std::vector<std::shared_ptr<Asset>> list;
    QDir dir(QString::fromStdString(_folder));
    std::vector<std::string> seen;
    // Listed by name, then stable-sorted by date below, which gives the oldest-first order with
    // name as the tie-break.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        auto asset = assetFromFile(info);
        if (!asset || !passes(*asset, _filter))
            continue;
        // Two links in one folder to the same file give one asset.
        if (std::find(seen.begin(), seen.end(), asset->url()) != seen.end())
            continue;
        seen.push_back(asset->url());
        list.push_back(std::move(asset));
    }
    // Oldest first; pictures of the same moment by name.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->dateMillis() < b->dateMillis(); });
    return list;
}

// Reads and sorts the whole folder on each call.
long AssetsGroup::numberOfAssets() const { return static_cast<long>(assets().size()); }

Image AssetsGroup::posterImage() const
{
    auto list = assets();
    // The list is oldest first, so the poster is the newest asset's thumbnail.
    return list.empty() ? Image() : list.back()->thumbnail();
}

void AssetsGroup::enumerateAssets(const std::function<void(const std::shared_ptr<Asset>&, long, bool&)>& block) const
{
    bool stop = false;
    long index = 0;
    for (const auto& asset : assets()) {
        // The index counts only assets that pass the filter; the block sets stop to end early.
        block(asset, index++, stop);
        if (stop)
            break;
    }
}

bool AssetsGroup::addAsset(const std::shared_ptr<Asset>& asset)
{
    // Refuses a null asset or a group for which isEditable() is false.
    if (!asset || !isEditable())
        return false;
    // An asset already in the group counts as added, and no second link is made.
    for (const auto& existing : assets())
        if (existing->url() == asset->url())
            return true;
    QDir dir(QString::fromStdString(_folder));
    const QFileInfo target(QString::fromStdString(asset->filePath()));
    QString linkName = target.fileName();
    // The name of an existing file or link gets a number, e.g. "beach.png" becomes "beach_2.png",
    // then "beach_3.png". The isSymLink test also catches a dangling link, for which exists() is
    // false.
    for (int n = 2; QFileInfo(dir.filePath(linkName)).exists() || QFileInfo(dir.filePath(linkName)).isSymLink(); ++n)
        linkName = target.completeBaseName() + QString("_%1.").arg(n) + target.suffix();
    // The link holds the target's path relative to the album folder, e.g. "../beach.png" for a
    // loose file in the root.
    return QFile::link(dir.relativeFilePath(target.absoluteFilePath()), dir.filePath(linkName));
}

// ---- AssetsLibrary

std::string AssetsLibrary::rootPath()
{
    // The test override comes first, then a non-empty environment variable, then the user's
    // pictures folder, then "Pictures" in the home folder.
    std::string path;
    if (gRootOverride)
        path = *gRootOverride;
    else if (const char* env = std::getenv("ZENTIQ_PHOTOS"); env && *env)
        path = env;
    else {
        QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (pictures.isEmpty())
            pictures = QDir::home().filePath("Pictures");
        path = pictures.toStdString();
    }
    QDir().mkpath(QString::fromStdString(path));
    return path;
}

void AssetsLibrary::setRootForTesting(std::optional<std::string> path) { gRootOverride = std::move(path); }

void AssetsLibrary::setAuthorizationStatusForTesting(std::optional<PhotoAuthorizationStatus> status) { gStatusOverride = status; }

PhotoAuthorizationStatus AssetsLibrary::authorizationStatus()
{
    if (gStatusOverride)
        return *gStatusOverride;
    // Without an override, access depends only on the root being a readable folder.
    return QFileInfo(root()).isDir() && QFileInfo(root()).isReadable() ? PhotoAuthorizationStatus::Authorized
                                                                        : PhotoAuthorizationStatus::Denied;
}

std::vector<std::shared_ptr<AssetsGroup>> AssetsLibrary::groups(unsigned types)
{
    std::vector<std::shared_ptr<AssetsGroup>> list;
    const QString base = root();
    // The library group is listed only when the root holds at least one loose photo or video file.
    if (types & AssetsGroupLibrary) {
        // The library's loose pictures.
        QDir dir(base);
        bool any = false;
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            if (isPhotoName(info.fileName()) || isVideoName(info.fileName())) { any = true; break; }
        if (any)
            list.push_back(std::make_shared<AssetsGroup>(kLibraryName, base.toStdString(), AssetsGroupLibrary));
    }
    if (types & AssetsGroupSavedPhotos) {
        // The folder is created first, so the saved-photos group is listed even when it is empty.
        QDir(base).mkpath(kSavedPhotosFolder);
        list.push_back(std::make_shared<AssetsGroup>(kSavedPhotosName, QDir(base).filePath(kSavedPhotosFolder).toStdString(),
                                                     AssetsGroupSavedPhotos));
    }
    if (types & AssetsGroupAlbum) {
        QDir dir(base);
        for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // Hidden folders and the saved-photos folder are not albums.
            if (info.fileName() == kSavedPhotosFolder || info.fileName().startsWith('.'))
                continue;
            list.push_back(std::make_shared<AssetsGroup>(info.fileName().toStdString(), info.absoluteFilePath().toStdString(),
                                                         AssetsGroupAlbum));
        }
    }
    return list;
}

std::shared_ptr<Asset> AssetsLibrary::findAsset(const std::string& url)
{
    QUrl parsed(QString::fromStdString(url));
    // Anything but an asset URL is refused before scanning. The scan then reads every group in the
    // order library, saved photos, albums, and returns the first match, which for a linked photo
    // is the first group holding it.
    if (parsed.scheme() != "assets-library" || parsed.host() != "asset")
        return nullptr;
    for (const auto& group : groups(AssetsGroupLibrary | AssetsGroupSavedPhotos | AssetsGroupAlbum))
        for (const auto& asset : group->assets())
            if (asset->url() == url)
                return asset;
    return nullptr;
}

void AssetsLibrary::enumerateGroupsWithTypes(unsigned types, GroupBlock block, FailureBlock failure)
{
    if (!accessAllowed()) {
        // The denial is posted too, so the failure never runs before this call returns.
        RunLoop::main().post([failure] { if (failure) failure(libraryError(AssetsLibraryAccessUserDenied)); });
        return;
    }
    RunLoop::main().post([types, block] {
        bool stop = false;
        for (const auto& group : groups(types)) {
            block(group, stop);
            if (stop)
                return;
        }
        // A null group marks the end; it is not sent when the block stopped early.
        block(nullptr, stop);
    });
}

void AssetsLibrary::assetForURL(const std::string& url, std::function<void(const std::shared_ptr<Asset>&)> result,
                                FailureBlock failure)
{
    if (!accessAllowed()) {
        RunLoop::main().post([failure] { if (failure) failure(libraryError(AssetsLibraryAccessUserDenied)); });
        return;
    }
    // The result gets null when no asset has this URL.
    RunLoop::main().post([url, result] { if (result) result(findAsset(url)); });
}

void AssetsLibrary::writeImageToSavedPhotosAlbum(const Image& image, ImageOrientation orientation,
                                                 std::function<void(const std::string&, const std::optional<Error>&)> completion)
{
    // Every outcome goes through this, so the completion always runs later on the main run loop.
    auto finish = [completion](std::string url, std::optional<Error> error) {
        RunLoop::main().post([completion, url, error] { if (completion) completion(url, error); });
    };
    if (!accessAllowed())
        return finish({}, libraryError(AssetsLibraryAccessUserDenied));
    if (image.isNull())
        return finish({}, libraryError(AssetsLibraryDataUnavailable));
    QDir dir(root());
    if (!dir.mkpath(kSavedPhotosFolder) || !dir.cd(kSavedPhotosFolder))
        return finish({}, libraryError(AssetsLibraryWriteFailed));
    // The next free picture number, as a camera names its files.
    int next = 1;
    // The number between "IMG_" and ".JPG" is parsed. For example, with IMG_0002.JPG and
    // IMG_0012.JPG present, next becomes 13 and the file is IMG_0013.JPG; names that do not parse
    // are skipped.
    for (const QString& name : dir.entryList({ "IMG_*.JPG" }, QDir::Files)) {
        bool ok = false;
        int n = name.mid(4, name.size() - 8).toInt(&ok);
        if (ok)
            next = std::max(next, n + 1);
    }
    const QString fileName = QString("IMG_%1.JPG").arg(next, 4, 10, QChar('0'));
    const QString path = dir.filePath(fileName);
    // The file is written under a name that does not match the IMG_*.JPG pattern, so an unfinished
    // file never takes part in the numbering.
    const QString temp = path + ".part";
    QImageWriter writer(temp, "jpeg");
    writer.setQuality(95);
    writer.setTransformation(transformationFor(orientation));
    // QFile::rename does not overwrite, so a file that appeared at the same name makes the write
    // fail, and the temporary file is removed.
    if (!writer.write(image.qimage()) || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        return finish({}, libraryError(AssetsLibraryWriteFailed));
    }
    // The URL is built from the saved file's path relative to the root, as findAsset will compute
    // it.
    finish(assetUrlFor(QString(kSavedPhotosFolder) + "/" + fileName), std::nullopt);
}

void AssetsLibrary::addAssetsGroupAlbumWithName(const std::string& name, std::function<void(const std::shared_ptr<AssetsGroup>&)> result,
                                                FailureBlock failure)
{
    if (!accessAllowed()) {
        RunLoop::main().post([failure] { if (failure) failure(libraryError(AssetsLibraryAccessUserDenied)); });
        return;
    }
    RunLoop::main().post([name, result, failure] {
        const QString folderName = QString::fromStdString(name);
        // A name that is no plain folder name cannot become an album.
        if (folderName.isEmpty() || folderName.contains('/') || folderName == "." || folderName == ".."
            || folderName.startsWith('.') || folderName == kSavedPhotosFolder) {
            if (result) result(nullptr);
            return;
        }
        // A name already used by any group, including the library group, gives a null result and
        // not a failure.
        for (const auto& group : groups(AssetsGroupAlbum | AssetsGroupSavedPhotos | AssetsGroupLibrary))
            if (group->name() == name) {
                if (result) result(nullptr);
                return;
            }
        QDir dir(root());
        // Only a failing mkdir reports a failure.
        if (!dir.mkdir(folderName)) {
            if (failure) failure(libraryError(AssetsLibraryWriteFailed));
            return;
        }
        if (result)
            result(std::make_shared<AssetsGroup>(name, dir.filePath(folderName).toStdString(), AssetsGroupAlbum));
    });
}

void writeImageToSavedPhotosAlbum(const Image& image, std::function<void(const std::optional<Error>&)> completion)
{
    // Saves with the image's own orientation and hands the completion only the error, without the
    // new asset's URL.
    AssetsLibrary::create()->writeImageToSavedPhotosAlbum(image, image.orientation(),
        [completion](const std::string&, const std::optional<Error>& error) { if (completion) completion(error); });
}
