/*
 * Formats and parses epoch milliseconds against a pattern of letters in the platform's style.
 * tokenize splits the pattern into runs of one letter and literal pieces. format walks those
 * pieces and prints each field from a QDateTime in the requested zone, using Chinese words for
 * era, month names, weekday and half-day. parse walks the same pieces over the text, reads numbers
 * and words into fields, and then builds a QDateTime. Zones come from zoneFor, which caches them
 * by id and uses TZ or the system zone when the name is empty.
 */
#include "Date.h"

#include "RunLoop.h"

#include <QDateTime>
#include <QTimeZone>
#include <cctype>
#include <map>
#include <mutex>
#include <vector>

namespace {

// One element of a pattern: a run of one pattern letter, or literal text.
struct Piece {
    char letter = 0; // 0 for literal text
    // Length of the run, for example 4 for "yyyy". It sets a field's width or chooses between its
    // numeric and name forms.
    int count = 0;
    // Used only when letter is 0.
    std::string literal;
};

bool isPatternLetter(char c)
{
    switch (c) {
    case 'G': case 'y': case 'Y': case 'u': case 'M': case 'L': case 'd': case 'D': case 'E': case 'c':
    case 'a': case 'h': case 'H': case 'k': case 'K': case 'm': case 's': case 'S': case 'Z':
        return true;
    default:
        return false;
    }
}

std::vector<Piece> tokenize(const std::string& pattern)
{
    std::vector<Piece> out;
    // Adjacent literal text is merged into one piece, so parse can compare it in a single step.
    // Empty text adds nothing. For example, "yyyy'年'MM" becomes y×4, then literal "年", then M×2.
    auto addLiteral = [&](std::string_view text) {
        if (text.empty())
            return;
        if (out.empty() || out.back().letter != 0)
            out.push_back(Piece {});
        out.back().literal += text;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            // This '' stands outside quotes. Inside quoted text, '' is handled by the loop below.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') { // '' is one quote
                addLiteral("'");
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote ('' inside stands for a quote).
            std::string text;
            std::size_t j = i + 1;
            for (; j < pattern.size(); ++j) {
                if (pattern[j] == '\'') {
                    if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
                        text += '\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                text += pattern[j];
            }
            addLiteral(text);
            // This skips the closing quote. If the quote is never closed, j equals the pattern
            // size and the rest of the pattern is literal.
            i = j + 1;
            continue;
        }
        if (isPatternLetter(c)) {
            std::size_t j = i;
            // Counts a run of the same letter, so "HHmm" becomes H×2 followed by m×2.
            while (j < pattern.size() && pattern[j] == c)
                ++j;
            out.push_back(Piece { c, static_cast<int>(j - i), {} });
            i = j;
            continue;
        }
        // Anything else, including other letters and non-ASCII text ("年", "有效期至"), is literal.
        addLiteral(std::string_view(pattern).substr(i, 1));
        ++i;
    }
    return out;
}

constexpr const char* kWeekdays[] = { "周日", "周一", "周二", "周三", "周四", "周五", "周六" };
constexpr const char* kMonthNames[] = { "一月", "二月", "三月", "四月", "五月", "六月",
                                        "七月", "八月", "九月", "十月", "十一月", "十二月" };

std::mutex zoneLock;

// With an empty name, zoneFor reads TZ, strips the POSIX leading ':', and uses the system zone
// when TZ is unset; that last case is not cached. An unknown id falls back to UTC when it was
// named explicitly, or to the system zone when it came from TZ. The fallback is cached under the
// bad id, so the same id is not looked up again.
QTimeZone zoneFor(const std::string& name)
{
    std::string id = name;
    if (id.empty()) {
        id = qEnvironmentVariable("TZ").toStdString();
        if (!id.empty() && id.front() == ':')
            id.erase(0, 1);
        if (id.empty())
            return QTimeZone::systemTimeZone();
    }
    std::lock_guard g(zoneLock);
    static std::map<std::string, QTimeZone> cache;
    auto it = cache.find(id);
    if (it != cache.end())
        return it->second;
    QTimeZone zone(QByteArray::fromStdString(id));
    if (!zone.isValid())
        zone = name.empty() ? QTimeZone::systemTimeZone() : QTimeZone::utc();
    cache.emplace(id, zone);
    return zone;
}

// Zero-pads the absolute value to width and puts the sign in front, so padded(-5, 3) gives "-005".
// It never truncates: padded(2024, 2) gives "2024".
std::string padded(long long value, int width)
{
    bool negative = value < 0;
    auto digits = std::to_string(negative ? -value : value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// Letters whose field is digits only. parse uses this to decide whether the number before such a
// field must keep the pattern's width. M is left out because its form depends on its count.
bool isNumericLetter(char c)
{
    switch (c) {
    case 'y': case 'Y': case 'u': case 'd': case 'D': case 'h': case 'H': case 'k': case 'K': case 'm':
    case 's': case 'S':
        return true;
    default:
        return false;
    }
}

} // namespace

DateFormatter::DateFormatter(std::string pattern, std::string timeZone)
    : _pattern(std::move(pattern)), _zone(std::move(timeZone))
{
}

std::string DateFormatter::format(std::int64_t epochMillis) const
{
    // The pattern is tokenized again on every call; only the zone lookup is cached.
    auto zone = zoneFor(_zone);
    auto dt = QDateTime::fromMSecsSinceEpoch(epochMillis, zone);
    auto date = dt.date();
    auto time = dt.time();
    std::string out;
    for (const auto& p : tokenize(_pattern)) {
        int n = p.count;
        switch (p.letter) {
        case 0:
            out += p.literal;
            break;
        case 'G':
            out += date.year() > 0 ? "公元" : "公元前";
            break;
        case 'y':
        case 'Y': // the calendar year: the week-based year would show next year in late December
        case 'u':
            // "yy" prints the year mod 100, so 2024 gives "24". Other counts pad the full year:
            // "y" gives "2024" and "yyyyy" gives "02024".
            out += n == 2 ? padded(date.year() % 100, 2) : padded(date.year(), n);
            break;
        case 'M':
        case 'L':
            // For March, MMMM and longer give "三月", MMM gives "3月", MM gives "03" and M gives "3".
            if (n >= 4)
                out += kMonthNames[date.month() - 1];
            else if (n == 3)
                out += std::to_string(date.month()) + "月";
            else
                out += padded(date.month(), n);
            break;
        case 'd':
            out += padded(date.day(), n);
            break;
        case 'D':
            out += padded(date.dayOfYear(), n);
            break;
        case 'E':
        case 'c':
            // Qt numbers weekdays 1 (Monday) to 7 (Sunday), so % 7 puts Sunday at index 0. Every
            // count of E or c prints the same name.
            out += kWeekdays[date.dayOfWeek() % 7];
            break;
        case 'a':
            out += time.hour() < 12 ? "上午" : "下午";
            break;
        case 'H':
            out += padded(time.hour(), n);
            break;
        case 'k':
            // k runs 1–24, so midnight prints 24. K runs 0–11. h runs 1–12, so 13:00 gives 1 and
            // 00:00 gives 12.
            out += padded(time.hour() == 0 ? 24 : time.hour(), n);
            break;
        case 'K':
            out += padded(time.hour() % 12, n);
            break;
        case 'h':
            out += padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, n);
            break;
        case 'm':
            out += padded(time.minute(), n);
            break;
        case 's':
            out += padded(time.second(), n);
            break;
        case 'S': {
            // Milliseconds are treated as a fraction. For 45 ms: "S" gives "0", "SS" gives "04",
            // "SSS" gives "045" and "SSSS" gives "0450".
            auto ms = padded(time.msec(), 3);
            if (n <= 3)
                out += ms.substr(0, static_cast<std::size_t>(n));
            else
                out += ms + std::string(static_cast<std::size_t>(n - 3), '0');
            break;
        }
        case 'Z': {
            // The offset is in seconds. For example, -12600 gives sign '-', 12600/3600 = 3 hours
            // and (12600/60) % 60 = 30 minutes, so the result is "-0330". +28800 gives "+0800".
            int offset = dt.offsetFromUtc();
            char sign = offset < 0 ? '-' : '+';
            offset = std::abs(offset);
            out += sign + padded(offset / 3600, 2) + padded((offset / 60) % 60, 2);
            break;
        }
        }
    }
    return out;
}

std::optional<std::int64_t> DateFormatter::parse(const std::string& text) const
{
    auto pieces = tokenize(_pattern);
    // Fields the pattern does not mention keep these defaults, 1970-01-01 00:00:00.000. A -1 in
    // hour12 or pm means that field was not seen, and offsetSeconds is set only by Z. The cursor
    // at advances through text.
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
    int hour12 = -1;
    int pm = -1;
    std::optional<int> offsetSeconds;
    std::size_t at = 0;

    // Reads at most maxDigits ASCII digits starting at the cursor and returns nullopt when there
    // are none. Callers cap maxDigits at 9, so stoll cannot overflow and the value fits an int.
    auto readDigits = [&](std::size_t maxDigits) -> std::optional<long long> {
        std::size_t start = at;
        while (at < text.size() && at - start < maxDigits && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        if (at == start)
            return std::nullopt;
        return std::stoll(text.substr(start, at - start));
    };
    // Returns the index of the first listed word found at the cursor, or -1 if none matches. Order
    // matters when one word is a prefix of another.
    auto readWord = [&](std::initializer_list<const char*> words) -> int {
        int index = 0;
        for (const char* w : words) {
            std::string_view word(w);
            if (text.compare(at, word.size(), word) == 0) {
                at += word.size();
                return index;
            }
            ++index;
        }
        return -1;
    };

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        if (p.letter == 0) {
            if (text.compare(at, p.literal.size(), p.literal) != 0)
                return std::nullopt;
            at += p.literal.size();
            continue;
        }
        // A number directly followed by another number field has the pattern's width.
        bool fixed = i + 1 < pieces.size()
            && (isNumericLetter(pieces[i + 1].letter)
                || ((pieces[i + 1].letter == 'M' || pieces[i + 1].letter == 'L') && pieces[i + 1].count <= 2));
        std::size_t width = fixed ? static_cast<std::size_t>(p.count) : 9;
        int n = p.count;
        switch (p.letter) {
        case 'y':
        case 'Y':
        case 'u': {
            // "yy" always reads at most two digits and pivots them: 69 becomes 2069 and 70 becomes
            // 1970.
            auto v = readDigits(n == 2 ? 2 : width);
            if (!v)
                return std::nullopt;
            year = static_cast<int>(*v);
            if (n == 2)
                year += year < 70 ? 2000 : 1900;
            break;
        }
        case 'M':
        case 'L':
            if (n >= 4) {
                int w = readWord({ "十一月", "十二月", "一月", "二月", "三月", "四月", "五月", "六月",
                                    "七月", "八月", "九月", "十月" });
                if (w < 0)
                    return std::nullopt;
                // Indexes 0 and 1 are 十一月 and 十二月, which map to 11 and 12. 一月 sits at index 2 and
                // maps to 1, so 十月 at index 11 maps to 10.
                month = w < 2 ? 11 + w : w - 1;
            } else {
                // MMM reads up to two digits and then requires "月", matching format's "3月".
                auto v = readDigits(n == 3 ? 2 : width);
                if (!v)
                    return std::nullopt;
                month = static_cast<int>(*v);
                if (n == 3 && readWord({ "月" }) < 0)
                    return std::nullopt;
            }
            break;
        case 'd':
        case 'D':
        case 'H':
        case 'k':
        case 'K':
        case 'h':
        case 'm':
        case 's': {
            auto v = readDigits(std::min<std::size_t>(width, 9));
            if (!v)
                return std::nullopt;
            int value = static_cast<int>(*v);
            switch (p.letter) {
            case 'd': day = value; break;
            case 'D': day = -value; break; // day of year, resolved below
            case 'H': hour = value; break;
            case 'k': hour = value == 24 ? 0 : value; break;
            // Both K and h keep hour mod 12, so h's 12 becomes 0 until the AM/PM step below adds
            // 12 for PM. Only h checks its range, 1–12.
            case 'K': hour12 = value % 12; break;
            case 'h': hour12 = value % 12; if (value < 1 || value > 12) return std::nullopt; break;
            case 'm': minute = value; break;
            case 's': second = value; break;
            }
            break;
        }
        case 'S': {
            std::size_t start = at;
            auto v = readDigits(width);
            if (!v)
                return std::nullopt;
            auto digits = text.substr(start, at - start);
            // The digits are a fraction of a second. "5" pads to "500", giving 500 ms. "0451" is
            // cut to "045", giving 45 ms.
            digits.resize(3, '0');
            msec = std::stoi(digits.substr(0, 3));
            break;
        }
        case 'E':
        case 'c':
            // The weekday is only consumed; it is not checked against the resulting date.
            if (readWord({ "周日", "周一", "周二", "周三", "周四", "周五", "周六" }) < 0)
                return std::nullopt;
            break;
        case 'a':
            pm = readWord({ "上午", "下午", "AM", "PM" });
            if (pm < 0)
                return std::nullopt;
            // Taking the index mod 2 maps 上午 and AM to 0, and 下午 and PM to 1.
            pm %= 2;
            break;
        case 'G':
            // "公元前" comes first because "公元" is a prefix of it. The era is only consumed and does
            // not change the year.
            if (readWord({ "公元前", "公元" }) < 0)
                return std::nullopt;
            break;
        // Accepts "Z", "+0800", "+08:00" and "-0330". Hours and minutes must be exactly two digits
        // each. For example, "+08:00" gives 28800 seconds.
        case 'Z': {
            int sign = 0;
            if (at < text.size() && (text[at] == '+' || text[at] == '-'))
                sign = text[at++] == '-' ? -1 : 1;
            else if (readWord({ "Z" }) == 0) {
                offsetSeconds = 0;
                break;
            }
            if (!sign)
                return std::nullopt;
            std::size_t start = at;
            auto hh = readDigits(2);
            if (!hh || at - start != 2)
                return std::nullopt;
            if (at < text.size() && text[at] == ':')
                ++at;
            start = at;
            auto mm = readDigits(2);
            if (!mm || at - start != 2)
                return std::nullopt;
            offsetSeconds = sign * static_cast<int>(*hh * 3600 + *mm * 60);
            break;
        }
        }
    }
    // The whole text must be consumed, so trailing characters fail the parse.
    if (at != text.size())
        return std::nullopt;
    // With h or K, "12 下午" gives hour12 0 plus 12, which is 12:00, while "12 上午" gives 0. With
    // only H, PM adds 12 to hours below 12.
    if (hour12 >= 0)
        hour = hour12 + (pm == 1 ? 12 : 0);
    else if (pm == 1 && hour < 12)
        hour += 12;

    QDate date;
    if (day < 0) {
        // Example: D = 60 in 2024 gives Jan 1 plus 59 days, which is Feb 29. The year check
        // rejects days past the year's end, such as 366 in 2023.
        date = QDate(year, 1, 1).addDays(-day - 1);
        if (date.year() != year)
            return std::nullopt;
    } else {
        date = QDate(year, month, day);
    }
    QTime time(hour, minute, second, msec);
    // Qt makes an out-of-range date or time invalid (for example month 13 or hour 25), so such
    // input fails here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // An explicit offset in the text overrides the formatter's zone and uses a fixed-offset zone.
    QDateTime dt = offsetSeconds ? QDateTime(date, time, QTimeZone(*offsetSeconds))
                                 : QDateTime(date, time, zoneFor(_zone));
    if (!dt.isValid())
        return std::nullopt;
    return dt.toMSecsSinceEpoch();
}

namespace Date {

std::string format(std::int64_t epochMillis, const std::string& pattern, const std::string& timeZone)
{
    // Builds a throwaway formatter for each call.
    return DateFormatter(pattern, timeZone).format(epochMillis);
}

std::optional<std::int64_t> parse(const std::string& text, const std::string& pattern, const std::string& timeZone)
{
    return DateFormatter(pattern, timeZone).parse(text);
}

std::int64_t nowMillis() { return RunLoop::main().wallClockMillis(); }

} // namespace Date
