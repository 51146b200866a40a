#pragma once
// Images by URL (http and https only) with a memory cache, a disk cache under Caches/ and a
// size cap. Results arrive on the main run loop, once per fetch; a cancelled fetch is never
// answered. Other schemes are refused with -1002. Downloads go through the HTTP client's
// transport (the fake one in tests).
#include "platform/foundation/Error.h"
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ImageFetcher {
public:
    using Completion = std::function<void(const QImage& image, const std::string& data, const Error* error)>;
    using Token = std::uint64_t;

    static ImageFetcher& shared();

    Token fetch(const std::string& url, Completion completion);
    void cancel(Token token);
    void cancelAll();
    // The cached image for a URL, if it is in the memory or disk cache.
    std::optional<QImage> cachedImage(const std::string& url);
    // The image for a URL if it is in the memory cache: a look-up, no parsing and no disk.
    std::optional<QImage> memoryImage(const std::string& url);
    void clearMemoryCache();
    void setMemoryCapBytes(std::size_t bytes);
    void setDiskCapBytes(std::size_t bytes);
    std::string diskCacheDir() const;    // Caches/ImageFetcher of the current data folder
    void clearDiskCache();

    ImageFetcher();
    struct Impl;

private:
    std::shared_ptr<Impl> _impl;
};
