#pragma once
// The string and data categories: query-value escaping and the file type of picture bytes.
#include <optional>
#include <string>

namespace NSStringURLEncoding {
// Every UTF-8 byte as "%XX" except ASCII letters, digits, "-", "." and "_".
std::string URLEncodedString(const std::string& text);
// Every percent escape decoded ("+" stays "+"); nullopt when the bytes are not valid UTF-8.
std::optional<std::string> URLDecodedString(const std::string& text);
} // namespace NSStringURLEncoding

namespace NSDataUtils {
// ".jpg", ".png", ".gif", ".tiff", ".bmp" from the first byte, else "".
std::string detectImageSuffix(const std::string& bytes);
} // namespace NSDataUtils
