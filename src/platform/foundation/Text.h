#pragma once
// Text measured and cut the way the original platform counts it: in UTF-16 code units.
// Nothing here throws on out-of-range input: ranges are clamped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ns {
std::size_t length(std::string_view utf8);
std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);
std::string substring(std::string_view utf8, std::size_t location, std::size_t length);
std::string substringFrom(std::string_view utf8, std::size_t location);
std::string substringTo(std::string_view utf8, std::size_t location);
// Index (UTF-16) of the first occurrence, or npos.
std::size_t find(std::string_view haystack, std::string_view needle);
inline constexpr std::size_t npos = static_cast<std::size_t>(-1);
std::string trim(std::string_view utf8);               // blanks and new lines at both ends
bool containsEmoji(std::string_view utf8);             // by grapheme
std::string removingEmoji(std::string_view utf8);
// The text cut into user-perceived characters (grapheme clusters: a flag, a family emoji,
// a letter with its accents), in order; joined they give the text back.
std::vector<std::string> composedSequences(std::string_view utf8);
} // namespace ns
