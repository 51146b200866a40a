#pragma once
// Large long-lived picture buffers (the screen, a full-screen drawing) in mappings of their own,
// asked for as huge pages: a fresh buffer of a few megabytes is otherwise first touched one small
// page at a time, a thousand page faults each, which cost the first frame more than its drawing.
// Not for buffers made and dropped every frame: the allocator reuses those without faults.
#include <QImage>

namespace PixelBuffer {

// A picture of `size` and a 32-bit `format`, uninitialised as QImage's own; small ones, other
// formats, or a refused mapping get QImage's usual buffer.
QImage image(QSize size, QImage::Format format);

} // namespace PixelBuffer
