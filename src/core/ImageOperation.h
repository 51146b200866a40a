#pragma once
// Redrawing pictures for upload and display: aspect-fit into a size, crop, stretch, solid
// colours, the avatar canvas and the composer's band cut. Every result is drawn at scale 1
// (one pixel per point) on a transparent canvas.
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

class ImageOperation {
public:
    static bool JudgePictureAnyway(const Image& image);            // wider than tall (pixels)
    static Size getImageWidthHeight(const Image& image);           // pixel width and height
    // Where the picture stands when fitted into the size, centred, aspect kept.
    static Rect getZoomImagePosyHeight(Size size, const Image& image);
    static Image scaleToSizeImage(Size size, const Image& image);
    // The part inside the rectangle (pixels); empty when the rectangle misses the picture.
    static Image cutImage(Rect rect, const Image& image);
    // Fitted into the size, then cut to the band it covers (wide) or a 531-high middle band.
    static Image returnResutImage(const Image& image, Size size);
    static Image changeImageSize(const Image& image, Size size);   // stretched, aspect not kept
    static Image changeHeadImageSize(const Image& image, Size size); // fitted on black
    static Image imageWithColor(const Color& color, Size size);
};
