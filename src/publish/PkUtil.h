#pragma once
// Small picture and colour helpers of the photo pickers.
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <string>

// How the middle of a resizable picture fills its room (the platform draws stretching).
enum class ImageResizingMode { Stretch };

class PkUtil {
public:
    // "282828" → RGB(40, 40, 40): red, green and blue as two hexadecimal digits each, opaque.
    static Color getColor(const std::string& hexText);
    static Image stretchImage(const Image& image, EdgeInsets capInsets, ImageResizingMode mode);
    // A picture file from the app's resources; a null image when there is none.
    static Image loadImageFromBundle(const std::string& fileName);
};
