/*
 * Parses hex colour text into RGB components, and wraps an image as a shared, tiled pattern
 * colour.
 */
#include "Color.h"
#include "Image.h"

#include <QString>

Color Color::hex(const std::string& text, double alpha)
{
    QString s = QString::fromStdString(text).trimmed();
    if (s.startsWith('#'))
        s.remove(0, 1);
    else if (s.startsWith("0x", Qt::CaseInsensitive))
        s.remove(0, 2);
    bool ok = false;
    unsigned value = s.toUInt(&ok, 16);
    if (!ok || (s.size() != 6 && s.size() != 8))
        return clear();
    // Eight digits are read as AARRGGBB, so the top byte replaces the alpha argument.
    if (s.size() == 8)
        return rgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, ((value >> 24) & 0xff) / 255.0);
    return hex(value, alpha);
}

Color Color::pattern(const Image& image)
{
    Color c(1, 1, 1, 1);
    c._pattern = std::make_shared<const Image>(image);
    return c;
}
