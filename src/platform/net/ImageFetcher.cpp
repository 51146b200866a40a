/*
 * Fetches images by URL through a memory LRU, a disk folder and the HTTP transport, and answers
 * each fetch at most once on the main run loop. A fetch is answered from memory when the URL is
 * cached, joins the load already running for that URL, or starts a load. A load first reads the
 * disk file and downloads only when that file is missing or does not decode. Loads are keyed by
 * URL and stamped with an id, so callbacks of a load that was cancelled or replaced find a
 * different id and do nothing. Callbacks hold only a weak pointer to the state, and the tokens map
 * is the one record of which fetches may still be answered.
 */
#include "ImageFetcher.h"

#include "HttpClient.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <list>
#include <map>
#include <vector>

namespace {

// Gives each URL a fixed-length file name of 32 hex digits, whatever characters the URL holds; the
// same URL always maps to the same file.
std::string fileNameFor(const std::string& url)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(url), QCryptographicHash::Md5).toHex().toStdString();
}

// A picture stored with alpha whose every pixel is opaque is kept without it (the same bytes,
// read as a format without alpha): the compositor then knows it hides what lies beneath it.
void dropUnusedAlpha(QImage& img)
{
    // Only 32-bit ARGB layouts are checked, because the loop below reads each pixel as one QRgb;
    // every other format is left as decoded.
    if (img.format() != QImage::Format_ARGB32 && img.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return;
    }
    // Fully opaque premultiplied pixels equal their straight values, so both ARGB formats can be
    // relabelled without touching bytes.
    img.reinterpretAsFormat(QImage::Format_RGB32);
}

QImage decode(const std::string& bytes)
{
    // fromRawData does not copy, so bytes must outlive data; here both live until the function
    // returns.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so rotated photos come out upright. A failed
    // read yields a null QImage, which callers test with isNull().
    reader.setAutoTransform(true);
    QImage img = reader.read();
    dropUnusedAlpha(img);
    return img;
}

std::optional<std::string> readFile(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    // A missing or unreadable file gives nullopt, which both start() and cachedImage() treat as a
    // cache miss.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto bytes = f.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Oldest files go first until the folder fits the cap; the file just written goes last.
void trimDisk(const std::string& dir, std::size_t cap, const QString& newest)
{
    QDir d(QString::fromStdString(dir));
    // QDir::Time lists newest first, so Reversed puts the oldest files at the front, where
    // deletion starts.
    auto files = d.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    // Moves only the file just written to the end and keeps the others in age order. Example: cap
    // 100, files 40 (oldest), 50 and 30 (newest) total 120; removing 40 leaves 80 and stops. If
    // the newest file alone exceeds the cap, it is removed as well.
    std::stable_partition(files.begin(), files.end(), [&](const QFileInfo& f) { return f.fileName() != newest; });
    qint64 total = 0;
    for (const auto& f : files)
        total += f.size();
    for (const auto& f : files) {
        if (total <= static_cast<qint64>(cap))
            break;
        total -= f.size();
        QFile::remove(f.absoluteFilePath());
    }
}

} // namespace

struct ImageFetcher::Impl : std::enable_shared_from_this<Impl> {
    struct Cached {
        std::string url;
        QImage image;
        // Shared so a memory hit hands the same bytes to every answer posted by fetch().
        std::shared_ptr<const std::string> data; // shared with the answers, not copied per fetch
        std::size_t cost = 0;
    };
    // The list owns the entries; memory maps each URL to its node, so a hit moves it to the front
    // without a search.
    std::list<Cached> lru; // most recent first
    // std::list iterators stay valid through splice and through erasure of other nodes, which
    // keeps these stored iterators usable.
    std::map<std::string, std::list<Cached>::iterator> memory;
    std::size_t memoryBytes = 0;
    // 48 MiB for decoded images plus their file bytes; the disk folder is capped at 128 MiB.
    std::size_t memoryCap = 48u << 20;
    std::size_t diskCap = 128u << 20;

    struct Load {
        std::uint64_t id = 0;
        // Every fetch that joined, in order; a cancelled one stays listed (its token is gone)
        // so that cancelling is no search through the thousands of fetches of a seat map.
        std::vector<Token> waiters;
        std::size_t live = 0; // waiters not cancelled
        // Kept so cancel() reaches the transport that started the download, even if the client's
        // transport was replaced since.
        std::shared_ptr<HttpTransport> transport;
        std::uint64_t transportId = 0;
        // False while the disk is being read; a cancel in that phase just erases the load, and the
        // read's continuation then finds no load.
        bool onNetwork = false;
    };
    // At most one load per URL; later fetches of the same URL join it instead of starting another.
    std::map<std::string, Load> loads;
    struct Pending {
        std::string url;
        Completion completion;
        bool joinedLoad = false; // waits for a load, rather than for an answer already given
    };
    // Every fetch not yet answered or cancelled; erasing a token is what suppresses its answer.
    std::map<Token, Pending> tokens;
    Token nextToken = 1;
    // Load ids start at 1, so an id taken by a callback never equals the 0 of a freshly made Load.
    std::uint64_t nextLoad = 1;

    std::string diskDir() const
    {
        auto dir = Paths::cachesDir() + "/ImageFetcher";
        // Recreated on every call, so the folder exists again after clearDiskCache() removed it.
        QDir().mkpath(QString::fromStdString(dir));
        return dir;
    }

    // The returned pointer is valid only until the next remember, forget or clear.
    const Cached* fromMemory(const std::string& url)
    {
        auto it = memory.find(url);
        if (it == memory.end())
            return nullptr;
        lru.splice(lru.begin(), lru, it->second);
        return &*it->second;
    }

    void remember(const std::string& url, const QImage& image, const std::string& data)
    {
        // Drops any older entry for the URL first, so memoryBytes never counts one URL twice.
        forget(url);
        // Example: a 1000×1000 32-bit image costs 4,000,000 bytes plus its file size. An entry
        // bigger than the whole cap is not kept; the old entry is already gone.
        std::size_t cost = static_cast<std::size_t>(image.sizeInBytes()) + data.size();
        if (cost > memoryCap)
            return;
        lru.push_front(Cached { url, image, std::make_shared<const std::string>(data), cost });
        memory[url] = lru.begin();
        memoryBytes += cost;
        // Evicts from the least recent end; the new entry fits the cap alone, so the loop stops
        // before reaching it.
        while (memoryBytes > memoryCap && !lru.empty()) {
            memoryBytes -= lru.back().cost;
            memory.erase(lru.back().url);
            lru.pop_back();
        }
    }

    void forget(const std::string& url)
    {
        auto it = memory.find(url);
        if (it == memory.end())
            return;
        memoryBytes -= it->second->cost;
        lru.erase(it->second);
        memory.erase(it);
    }

    // Answers every fetch still waiting for this load.
    void finish(const std::string& url, std::uint64_t loadId, const QImage& image, const std::string& data,
                std::optional<Error> error)
    {
        auto it = loads.find(url);
        // A cancelled or replaced load no longer holds this id, so its late result is dropped.
        if (it == loads.end() || it->second.id != loadId)
            return; // cancelled meanwhile
        // The load is erased before any completion runs, so a completion that fetches the same URL
        // starts or joins a fresh load.
        auto waiters = std::move(it->second.waiters);
        loads.erase(it);
        // Stored before the answers, so a completion that calls memoryImage() already finds the
        // image.
        if (!error)
            remember(url, image, data);
        for (auto t : waiters) {
            auto w = tokens.find(t);
            // Cancelled waiters stay listed, and their tokens are gone; they are skipped here.
            if (w == tokens.end())
                continue;
            auto completion = std::move(w->second.completion);
            // Erased before the call, so a completion that cancels its own token does nothing.
            tokens.erase(w);
            if (completion)
                completion(image, data, error ? &*error : nullptr);
        }
    }

    void start(const std::string& url)
    {
        auto& load = loads[url];
        // A new id per start, so callbacks of an earlier load for the same URL no longer match.
        load.id = nextLoad++;
        auto loadId = load.id;
        auto path = diskDir() + "/" + fileNameFor(url);
        auto shared = std::make_shared<std::pair<QImage, std::string>>();
        std::weak_ptr<Impl> weak = weak_from_this();
        RunLoop::main().runInBackground(
            [path, shared] {
                if (auto bytes = readFile(path)) {
                    shared->first = decode(*bytes);
                    // Only a file that decodes counts as a hit; otherwise the image stays null and
                    // the continuation downloads instead.
                    if (!shared->first.isNull()) {
                        shared->second = std::move(*bytes);
                        // Recently used files are the last to be trimmed.
                        QFile f(QString::fromStdString(path));
                        // Refreshing the modification time moves the file to the back of
                        // trimDisk's oldest-first order.
                        if (f.open(QIODevice::ReadWrite))
                            f.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
                    }
                }
            },
            [weak, url, loadId, shared] {
                auto self = weak.lock();
                if (!self)
                    return;
                if (!shared->first.isNull())
                    return self->finish(url, loadId, shared->first, shared->second, std::nullopt);
                // download() checks again that this load is still current, since a cancel may have
                // come during the disk read.
                self->download(url, loadId);
            });
    }

    void download(const std::string& url, std::uint64_t loadId)
    {
        auto it = loads.find(url);
        if (it == loads.end() || it->second.id != loadId)
            return;
        auto transport = HttpClient::shared().transport();
        // Without a client transport set, a Qt transport is made for this download.
        if (!transport)
            transport = makeQtTransport();
        HttpRequest request;
        request.method = "GET";
        request.url = url;
        request.timeout = HttpClient::shared().timeout();
        it->second.transport = transport;
        it->second.onNetwork = true;
        std::weak_ptr<Impl> weak = weak_from_this();
        auto dir = diskDir();
        // The folder and cap are captured now, so a setDiskCapBytes() call applies from the next
        // download on.
        auto cap = diskCap;
        it->second.transportId = transport->start(request, [weak, url, loadId, dir, cap](TransportResult result) {
            // The transport may complete on any thread, so the result is moved to the main run
            // loop before any state is touched.
            RunLoop::main().post([weak, url, loadId, dir, cap, result = std::move(result)] {
                auto self = weak.lock();
                if (!self)
                    return;
                // Transport failures and non-2xx statuses get the same errors as the HTTP client
                // gives.
                if (result.errorCode)
                    return self->finish(url, loadId, {}, {}, HttpClient::transportError(result.errorCode));
                const auto& response = result.response;
                if (response.status < 200 || response.status > 299)
                    return self->finish(url, loadId, {}, {}, HttpClient::statusError(response.status));
                auto decoded = std::make_shared<QImage>();
                auto body = std::make_shared<std::string>(response.body);
                std::string type;
                if (auto h = response.headers.find("content-type"); h != response.headers.end())
                    type = h->second;
                RunLoop::main().runInBackground(
                    [decoded, body, dir, cap, url] {
                        *decoded = decode(*body);
                        if (decoded->isNull())
                            return;
                        QSaveFile out(QString::fromStdString(dir + "/" + fileNameFor(url)));
                        // QSaveFile writes to a temporary file and renames it on commit, so a
                        // reader never sees a half-written image.
                        if (out.open(QIODevice::WriteOnly)) {
                            out.write(body->data(), static_cast<qint64>(body->size()));
                            out.commit();
                        }
                        trimDisk(dir, cap, QString::fromStdString(fileNameFor(url)));
                    },
                    [weak, url, loadId, decoded, body, type] {
                        auto self = weak.lock();
                        if (!self)
                            return;
                        if (decoded->isNull())
                            return self->finish(url, loadId, {}, {}, HttpClient::contentTypeError(type));
                        self->finish(url, loadId, *decoded, *body, std::nullopt);
                    });
            });
        });
    }

    void cancel(Token token)
    {
        auto t = tokens.find(token);
        if (t == tokens.end())
            return;
        auto url = std::move(t->second.url);
        const bool joined = t->second.joinedLoad;
        tokens.erase(t);
        // A fetch answered from memory or refused for its URL never joined a load, so nothing else
        // is stopped.
        if (!joined)
            return;
        auto l = loads.find(url);
        if (l == loads.end())
            return;
        // Counts down the live waiters; the load stops only when the last of them cancels.
        if (l->second.live > 0 && --l->second.live > 0)
            return;
        // Nobody waits any more: stop the download.
        if (l->second.onNetwork && l->second.transport)
            l->second.transport->cancel(l->second.transportId);
        // Erasing the load makes any pending disk or network callback for it find no matching id.
        loads.erase(l);
    }
};

// Held by shared_ptr so that weak_from_this() works and callbacks can find out whether the state
// still exists.
ImageFetcher::ImageFetcher() : _impl(std::make_shared<Impl>()) { }

ImageFetcher& ImageFetcher::shared()
{
    // Built on first use and shared by the whole process.
    static ImageFetcher fetcher;
    return fetcher;
}

ImageFetcher::Token ImageFetcher::fetch(const std::string& url, Completion completion)
{
    auto& impl = *_impl;
    auto token = impl.nextToken++;
    auto& pending = impl.tokens[token];
    pending = { url, std::move(completion) };
    std::weak_ptr<Impl> weak = _impl;

    // Answers a single fetch on a later turn unless it was cancelled meanwhile.
    auto answerLater = [weak, token](QImage image, std::shared_ptr<const std::string> data, std::optional<Error> error) {
        // Posting means a completion never runs inside fetch() itself, even on a memory hit.
        RunLoop::main().post([weak, token, image = std::move(image), data = std::move(data), error] {
            auto self = weak.lock();
            if (!self)
                return;
            auto w = self->tokens.find(token);
            // A token cancelled before this turn is gone, so the fetch gets no answer.
            if (w == self->tokens.end())
                return;
            auto completion = std::move(w->second.completion);
            self->tokens.erase(w);
            if (completion)
                completion(image, data ? *data : std::string(), error ? &*error : nullptr);
        });
    };

    // Only pictures of valid http(s) URLs are ever kept, so a memory hit needs no parsing.
    if (auto* hit = impl.fromMemory(url)) {
        answerLater(hit->image, hit->data, std::nullopt);
        return token;
    }
    // Nor does joining a load under way: its URL was found valid when it began. A seat map
    // asks for the same few pictures thousands of times before the first one arrives.
    if (auto running = impl.loads.find(url); running != impl.loads.end()) {
        running->second.waiters.push_back(token);
        ++running->second.live;
        // A joined fetch is answered by finish() or removed by cancel(), not by answerLater.
        pending.joinedLoad = true;
        return token;
    }
    QUrl parsed(QString::fromStdString(url));
    auto scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != "http" && scheme != "https") || parsed.host().isEmpty()) {
        // Refused with -1002 on a later turn, like every other answer.
        answerLater({}, {}, HttpClient::transportError(-1002));
        return token;
    }
    auto& load = impl.loads[url];
    load.waiters.push_back(token);
    // The first waiter of a new load; start() then stamps the load with its id.
    load.live = 1;
    pending.joinedLoad = true;
    impl.start(url);
    return token;
}

void ImageFetcher::cancel(Token token) { _impl->cancel(token); }

void ImageFetcher::cancelAll()
{
    std::vector<Token> all;
    // Tokens are copied first because cancel() erases from the map being walked.
    for (auto& [t, _] : _impl->tokens)
        all.push_back(t);
    for (auto t : all)
        _impl->cancel(t);
}

std::optional<QImage> ImageFetcher::memoryImage(const std::string& url)
{
    if (auto* hit = _impl->fromMemory(url))
        return hit->image;
    return std::nullopt;
}

std::optional<QImage> ImageFetcher::cachedImage(const std::string& url)
{
    if (auto hit = _impl->fromMemory(url))
        return hit->image;
    // Reads and decodes on the calling thread; a hit is put in memory so the next look-up needs no
    // disk.
    auto bytes = readFile(_impl->diskDir() + "/" + fileNameFor(url));
    if (!bytes)
        return std::nullopt;
    auto image = decode(*bytes);
    if (image.isNull())
        return std::nullopt;
    _impl->remember(url, image, *bytes);
    return image;
}

void ImageFetcher::clearMemoryCache()
{
    // Only the memory cache is emptied; loads under way continue and store their results when they
    // finish.
    _impl->lru.clear();
    _impl->memory.clear();
    _impl->memoryBytes = 0;
}

void ImageFetcher::setMemoryCapBytes(std::size_t bytes)
{
    _impl->memoryCap = bytes;
    // Lowering the cap evicts the least recently used entries at once until the total fits.
    while (_impl->memoryBytes > _impl->memoryCap && !_impl->lru.empty())
        _impl->forget(_impl->lru.back().url);
}

void ImageFetcher::setDiskCapBytes(std::size_t bytes) { _impl->diskCap = bytes; }

std::string ImageFetcher::diskCacheDir() const { return _impl->diskDir(); }

void ImageFetcher::clearDiskCache()
{
    // Files are removed but the memory cache is kept; the folder returns on the next diskDir()
    // call.
    QDir(QString::fromStdString(_impl->diskDir())).removeRecursively();
}
