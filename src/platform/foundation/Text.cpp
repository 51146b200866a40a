/*
 * Converts between UTF-8 and UTF-16 with its own decoder and encoder, and measures, cuts and
 * searches text in UTF-16 units. Grapheme splitting, trimming and emoji checks go through QString
 * and QTextBoundaryFinder, with a UTF-16 round trip each call. Malformed input never fails: bad
 * bytes and lone surrogates become U+FFFD.
 */
#include "Text.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point; malformed bytes count as one U+FFFD each.
char32_t decode(std::string_view s, std::size_t& i)
{
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte fixes how many continuation bytes follow and the least value that length may
    // carry; E2 82 AC gives extra 2 and cp 0x20AC.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    std::size_t j = i + 1;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
            // Decoding resumes at the byte that broke the sequence, so it is not swallowed: E2
            // followed by 'A' gives U+FFFD, then 'A'.
            i = j;
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    i = j;
    // Overlong forms, values past U+10FFFF and surrogate values are refused only after the whole
    // sequence is consumed; C0 80 is an overlong zero.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

void encode(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

QString toQString(std::string_view utf8)
{
    // Decoded by this file's decoder rather than Qt's, so bad bytes become U+FFFD here too.
    auto u16 = ns::toUtf16(utf8);
    return QString(reinterpret_cast<const QChar*>(u16.data()), static_cast<qsizetype>(u16.size()));
}

std::string fromQString(const QString& s)
{
    return ns::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())));
}

bool isPictographic(char32_t cp)
{
    return (cp >= 0x1F000 && cp <= 0x1FAFF)    // symbols, emoticons, transport, flags' letters
        || (cp >= 0x2600 && cp <= 0x27BF)      // miscellaneous symbols and dingbats
        || (cp >= 0x2300 && cp <= 0x23FF)      // watch, hourglass, media keys
        || (cp >= 0x2B05 && cp <= 0x2B07) || cp == 0x2B1B || cp == 0x2B1C || cp == 0x2B50 || cp == 0x2B55
        || cp == 0x2934 || cp == 0x2935 || cp == 0x3030 || cp == 0x303D || cp == 0x3297 || cp == 0x3299
        || cp == 0xFE0F || cp == 0x20E3;       // emoji presentation and keycap marks
}

bool graphemeIsEmoji(std::u16string_view g)
{
    for (std::size_t i = 0; i < g.size(); ++i) {
        char32_t cp = g[i];
        // A surrogate pair is joined before the range check; a lone surrogate is checked alone and
        // matches no range.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < g.size() && g[i + 1] >= 0xDC00 && g[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (g[i + 1] - 0xDC00);
            ++i;
        }
        if (isPictographic(cp))
            return true;
    }
    return false;
}

} // namespace

namespace ns {

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = decode(utf8, i);
        // U+1F600 minus 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            encode(0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00), out);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            encode(kReplacement, out); // half of a pair cut apart
        } else {
            encode(u, out);
        }
    }
    return out;
}

std::size_t length(std::string_view utf8)
{
    std::size_t n = 0;
    std::size_t i = 0;
    // Counts UTF-16 units so the result matches the offsets of substring and find; a character
    // above U+FFFF counts 2.
    while (i < utf8.size())
        n += decode(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string substring(std::string_view utf8, std::size_t location, std::size_t len)
{
    auto u = toUtf16(utf8);
    // Offsets are UTF-16 units: a location at or past the end gives empty text, and len is
    // clipped; a cut through a surrogate pair leaves U+FFFD.
    if (location >= u.size())
        return {};
    len = std::min(len, u.size() - location);
    return fromUtf16(std::u16string_view(u).substr(location, len));
}

std::string substringFrom(std::string_view utf8, std::size_t location)
{
    return substring(utf8, location, npos);
}

std::string substringTo(std::string_view utf8, std::size_t location) { return substring(utf8, 0, location); }

std::size_t find(std::string_view haystack, std::string_view needle)
{
    // An empty needle gives npos, not 0.
    if (needle.empty())
        return npos;
    auto h = toUtf16(haystack);
    auto n = toUtf16(needle);
    auto at = h.find(n);
    // The result is a UTF-16 offset, not a byte offset.
    return at == std::u16string::npos ? npos : at;
}

// QString::trimmed strips whitespace by Qt's rules from both ends.
std::string trim(std::string_view utf8) { return fromQString(toQString(utf8).trimmed()); }

std::vector<std::string> composedSequences(std::string_view utf8)
{
    std::vector<std::string> out;
    auto s = toQString(utf8);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype start = 0;
    // toNextBoundary returns -1 past the last boundary. Each span between boundaries is one
    // grapheme, so a flag's two regional letters stay together.
    while (finder.toNextBoundary() != -1) {
        auto end = finder.position();
        if (end > start)
            out.push_back(fromQString(s.mid(start, end - start)));
        start = end;
    }
    return out;
}

bool containsEmoji(std::string_view utf8)
{
    // Whole graphemes are tested, so a keycap such as 1, U+FE0F, U+20E3 counts as emoji through
    // its marks.
    for (const auto& g : composedSequences(utf8))
        if (graphemeIsEmoji(toUtf16(g)))
            return true;
    return false;
}

std::string removingEmoji(std::string_view utf8)
{
    std::string out;
    // Whole graphemes are dropped, so joined sequences leave no stray marks.
    for (const auto& g : composedSequences(utf8))
        if (!graphemeIsEmoji(toUtf16(g)))
            out += g;
    return out;
}

} // namespace ns
