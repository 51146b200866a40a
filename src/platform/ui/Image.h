#pragma once
// An immutable picture backed by QImage: a size in points, a scale (pixels per point), an
// orientation, stretchable cap insets, and for animated images a list of frames with a total
// duration. Copies share the pixels. Safe to make and use on the worker thread (no QPixmap).
#include "Geometry.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class ImageOrientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// How a picture fills a view's bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

class Image {
public:
    Image() = default; // empty
    // Pixels at a scale (2 means a 100-pixel wide QImage is 50 points wide).
    explicit Image(QImage pixels, double scale = 1.0, ImageOrientation orientation = ImageOrientation::Up);

    // A picture from resources/images by the names the app uses, with or without extension and
    // @2x/@3x suffix ("loading_1.png", "button_seat_unselected", "pull_refresh@2x.png"); PNG,
    // JPEG, GIF or SVG (drawn at scale 2). A missing name gives an empty image and one log line.
    // Decoded pictures are cached by name.
    static Image named(const std::string& name);
    // The name this picture was loaded by with named() (empty for others), for tools that
    // describe the screen.
    std::string loadedName() const;
    // Decodes PNG, JPEG or GIF bytes (the first frame of a GIF); empty when unreadable.
    static Image fromData(const std::string& bytes, double scale = 1.0);
    static Image fromFile(const std::string& path, double scale = 1.0);
    // An animated image: all frames of a GIF with their total duration.
    static Image animatedFromGifData(const std::string& bytes);
    // An animated image of the given frames shown over `duration` seconds.
    static Image animated(std::vector<Image> frames, double duration);
    // Named frames "prefix1", "prefix2", ... (or "prefix_1"...) as one animated image; stops at
    // the first missing number after 1.
    static Image animatedNamed(const std::string& prefix, double duration);
    // A solid colour square (placeholders, tests).
    static Image filled(Size size, const QColor& color, double scale = 2.0);

    bool isNull() const;
    explicit operator bool() const { return !isNull(); }

    Size size() const;        // in points, after orientation
    Size pixelSize() const;   // of the pixels as stored
    double scale() const { return _scale; }
    ImageOrientation orientation() const { return _orientation; }
    Image withOrientation(ImageOrientation o) const;
    Image withScale(double scale) const;

    // Stretchable image: the caps keep their size, the middle stretches.
    Image resizable(EdgeInsets capInsets) const;
    Image stretchable(double leftCap, double topCap) const; // the old one-pixel-middle form
    const EdgeInsets& capInsets() const { return _capInsets; }
    bool isResizable() const { return _resizable; }

    // Animation frames (empty for still images) and their total duration.
    const std::vector<Image>& frames() const;
    double duration() const { return _duration; }
    bool isAnimated() const { return !frames().empty(); }

    // The pixels as stored (the first frame of an animated image).
    const QImage& qimage() const;
    // The pixels turned upright per orientation.
    QImage uprightImage() const;

    // Encoders: JPEG with quality 0–1, PNG. Empty for an empty image.
    std::string jpegData(double quality) const;
    std::string pngData() const;

    // A copy scaled to `size` points at `scale`.
    Image scaledTo(Size size, double scale = 0) const;
    // A part in points.
    Image cropped(Rect rectInPoints) const;

    // A Gaussian blur (radius = standard deviation in pixels), darkened by a black veil of
    // `darken` opacity; the edges are extended before blurring and cropped back after, so the
    // borders do not fade to transparent. Pure: may run on the worker.
    Image darkBlurred(double radius = 10, double darken = 0.45) const;
    // Runs darkBlurred on the worker and hands the result back on the main run loop.
    static void darkBlurInBackground(Image source, std::function<void(Image)> done, double radius = 10);

    // Identity of the pixel data (same for copies); used by caches.
    const void* identity() const { return _data.get(); }
    bool operator==(const Image& o) const
    {
        return _data == o._data && _scale == o._scale && _orientation == o._orientation &&
               _capInsets == o._capInsets && _resizable == o._resizable;
    }

private:
    struct Data;
    std::shared_ptr<const Data> _data;
    double _scale = 1.0;
    ImageOrientation _orientation = ImageOrientation::Up;
    EdgeInsets _capInsets;
    bool _resizable = false;
    double _duration = 0;
};
