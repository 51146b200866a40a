/*
 * Thin helpers that hand hex colour text, cap insets and resource file names to the platform's
 * Color, Image and Resources calls.
 */
#include "PkUtil.h"

#include "platform/foundation/Paths.h"

Color PkUtil::getColor(const std::string& hexText) { return Color::hex(hexText); }

Image PkUtil::stretchImage(const Image& image, EdgeInsets capInsets, ImageResizingMode)
{
    return image.resizable(capInsets);
}

Image PkUtil::loadImageFromBundle(const std::string& fileName)
{
    auto path = Resources::pathFor(fileName);
    return path ? Image::fromFile(*path) : Image();
}
