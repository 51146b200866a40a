/*
 * Percent-encodes and decodes text byte by byte, and picks a picture file suffix. Decoding rejects
 * a stray or incomplete "%". It then checks the decoded bytes with isValidUtf8, so the caller gets
 * either valid UTF-8 or nullopt.
 */
#include "StringCategories.h"

#include <QString>

namespace NSStringURLEncoding {

std::string URLEncodedString(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Each byte grows to at most three characters, e.g. "a b" gives "a%20b" and "~" gives "%7E".
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_';
        if (keep) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isValidUtf8(const std::string& s)
{
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = s[i];
        int extra = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte says how many continuation bytes follow. A sequence cut off by the end of
        // the text fails here.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = s[i + k];
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Rejects overlong forms such as C0 80, surrogate code points and anything above 0x10FFFF.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}
} // namespace

std::optional<std::string> URLDecodedString(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two hex digits after "%". So "%41" gives "A", while "%4" at the end or "%zz" makes
        // the whole result nullopt.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '%') {
            return std::nullopt; // a broken escape does not decode
        } else {
            out += text[i];
        }
    }
    if (!isValidUtf8(out))
        return std::nullopt;
    return out;
}

} // namespace NSStringURLEncoding

namespace NSDataUtils {

std::string detectImageSuffix(const std::string& bytes)
{
    if (bytes.empty())
        return "";
    // Only the first byte is checked, so any data starting with one of these bytes gets that
    // suffix. Empty data gives "".
    switch (static_cast<unsigned char>(bytes[0])) {
    case 0xFF: return ".jpg";
    case 0x89: return ".png";
    case 0x47: return ".gif";
    case 0x49:
    case 0x4D: return ".tiff";
    case 0x42: return ".bmp";
    default: return "";
    }
}

} // namespace NSDataUtils
