#include "PixelBuffer.h"

#include <cstdint>
#include <sys/mman.h>

namespace PixelBuffer {

QImage image(QSize size, QImage::Format format)
{
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    if (size.isEmpty() || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return QImage(size, format);
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    const std::size_t used = (bytes + kHuge - 1) / kHuge * kHuge;
    // Smaller than a huge page, or rounded up by more than a quarter: not worth the memory.
    if (bytes < kHuge || used - bytes > bytes / 4)
        return QImage(size, format);
    const std::size_t length = used + kHuge; // room to start on a huge page boundary
    void* raw = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return QImage(size, format);
    auto* start = reinterpret_cast<uchar*>((reinterpret_cast<std::uintptr_t>(raw) + kHuge - 1) & ~(kHuge - 1));
    ::madvise(start, used, MADV_HUGEPAGE);
    struct Mapping {
        void* raw;
        std::size_t length;
    };
    return QImage(
        start, size.width(), size.height(), bytesPerLine, format,
        [](void* info) {
            auto* m = static_cast<Mapping*>(info);
            ::munmap(m->raw, m->length);
            delete m;
        },
        new Mapping { raw, length });
}

} // namespace PixelBuffer
