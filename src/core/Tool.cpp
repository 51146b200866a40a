/*
 * Collects the app's static helpers: timed tips, price and date formatting, text measuring and
 * checks, the screen count, and the URLs, signatures and ids sent to the server. Tips go through
 * the installed TipPresenter; showTip hides any earlier box and schedules its own timed dismiss.
 * Values read from JSON pass through doubleOf, integerOf or leadingInteger, which turn unreadable
 * input into 0 or nullopt instead of failing. Signed and web URLs read the cinema id, credential,
 * user id and base URL from Config on each call. isOwnHost decides which hosts may receive the
 * credential.
 */
#include "Tool.h"

#include "Config.h"
#include "GetDeviceName.h"
#include "StringCategories.h"
#include "TipPresenter.h"
#include "ZQAppState.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QString>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>

namespace {

const char* kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

// A JSON number or a decimal text as a double; anything else reads as 0.
double doubleOf(const Json& v)
{
    if (auto n = Number::fromJson(v))
        return n->doubleValue();
    if (v.is_string())
        if (auto n = Number::fromString(v.get_ref<const std::string&>()))
            return n->doubleValue();
    return 0;
}

// A JSON number or a decimal text as a whole number; nullopt for anything else.
std::optional<long long> integerOf(const Json& v)
{
    if (auto n = Number::fromJson(v))
        return n->longLongValue();
    if (v.is_string())
        if (auto n = Number::fromString(v.get_ref<const std::string&>()))
            return n->longLongValue();
    return std::nullopt;
}

// The platform's integerValue of a text: the leading decimal number, 0 when there is none.
long long leadingInteger(const std::string& text)
{
    const char* p = text.c_str();
    // Skips leading blanks, then strtoll stops at the first non-digit. So " 12abc" gives 12, "abc"
    // gives 0, and a value past the long long range gives 0 rather than the clamped limit.
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    errno = 0;
    long long v = std::strtoll(p, nullptr, 10);
    return errno == ERANGE ? 0 : v;
}

std::int64_t millisOf(const Json& v)
{
    double d = doubleOf(v);
    // NaN, infinities and magnitudes above 9e15 ms read as 0, so the cast to int64 never meets a
    // value it cannot hold.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15)
        return 0;
    return static_cast<std::int64_t>(d);
}

// A time passed through its "yyyy-MM-dd HH:mm:ss" text and back: whole seconds in ms.
std::int64_t throughText(const Json& millis)
{
    // Formatting to whole seconds and parsing back drops the sub-second part. A text that fails to
    // parse gives 0.
    auto text = Date::format(millisOf(millis), kDateTimeFormat);
    return Date::parse(text, kDateTimeFormat).value_or(0);
}

TipPresenter* presenter() { return TipPresenter::current(); }

void showTip(TipPresenter::Kind kind, const std::string& text, double seconds, const std::shared_ptr<View>& view)
{
    auto* p = presenter();
    if (!p)
        return;
    // Removes any earlier box on the view before showing, so a new tip replaces the old one.
    p->hide(view);
    // Held weakly: the scheduled hide does not keep the box alive, and it finds nothing to dismiss
    // once the box is gone.
    std::weak_ptr<View> box = p->show(kind, text, view);
    // NaN, infinite or negative durations become 0, so the hide is scheduled with no delay.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // A pending hide is never cancelled, and it takes away the box its own tip showed and no
    // other: a loading box that a screen put up on the window since stays, and so does a later
    // tip, which has its own hide.
    RunLoop::main().after(seconds, [box] {
        auto shown = box.lock();
        // The presenter is looked up again when the hide runs, since a different presenter, or
        // none, may be current by then.
        auto* q = presenter();
        if (shown && q)
            q->dismiss(shown);
    });
}

} // namespace

// ---- Tips ----

void Tool::showWarningTip(const std::string& text, double seconds)
{
    // This bare error-domain text shows nothing. One fixed message text is shown as a different
    // fixed text, and the tip goes on the key window.
    if (text == "NSURLErrorDomain")
        return;
    std::string shown = text == "未能找到使用指定主机名的服务器。" ? "似乎已断开与互联网的连接" : text;
    showTip(TipPresenter::Kind::Warning, shown, seconds, nullptr);
}

void Tool::showWarningTipForView(const std::string& text, double seconds, const std::shared_ptr<View>& view)
{
    showTip(TipPresenter::Kind::Warning, text, seconds, view);
}

void Tool::showSuccessTip(const std::string& text, double seconds)
{
    showTip(TipPresenter::Kind::Success, text, seconds, nullptr);
}

void Tool::showSuccessTip(const std::string& text, double seconds, const std::shared_ptr<View>& view)
{
    showTip(TipPresenter::Kind::Success, text, seconds, view);
}

void Tool::hideWarningTip(const std::shared_ptr<View>& window)
{
    // All four hide methods end here, so hiding a warning box and hiding a success box do the same
    // thing. With no presenter installed, nothing happens.
    if (auto* p = presenter())
        p->hide(window);
}
void Tool::hideWarningTipForView(const std::shared_ptr<View>& view) { hideWarningTip(view); }
void Tool::hideSuccessTip(const std::shared_ptr<View>& window) { hideWarningTip(window); }
void Tool::hideVIewSuccessTip(const std::shared_ptr<View>& view) { hideWarningTip(view); }

// ---- Price ----

std::string Tool::yuanOfFen(std::int64_t fen) { return PreserveTowDecimals(Json(fen)); }

std::string Tool::PreserveTowDecimals(const Json& fen)
{
    // Whole fen first (whole numbers as they are, decimals rounded to the nearest fen), then the
    // yuan text from the integer: exact for any amount.
    long long f = 0;
    // Example: 12345 gives "123.45", 1230 gives "12.3", 1200 gives "12", and 12.6 rounds to 13
    // fen, "0.13". A text is read only when the JSON is not a number. Anything unreadable, or a
    // decimal beyond 9e18, counts as 0 fen.
    std::optional<Number> n = Number::fromJson(fen);
    if (!n && fen.is_string())
        n = Number::fromString(fen.get_ref<const std::string&>());
    if (n && n->isInteger()) {
        f = n->longLongValue();
    } else if (n) {
        double value = n->doubleValue();
        if (std::isfinite(value) && std::fabs(value) < 9.0e18)
            f = std::llround(value);
    }
    bool negative = f < 0;
    // Negated in unsigned arithmetic, so the smallest long long, whose signed negation overflows,
    // still yields its magnitude.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(f) : static_cast<unsigned long long>(f);
    unsigned long long yuan = magnitude / 100, cents = magnitude % 100;
    std::string out = (negative ? "-" : "") + std::to_string(yuan);
    if (cents == 0)
        return out;
    if (cents % 10 == 0)
        return out + "." + std::to_string(cents / 10);
    return out + fmt::format(".{:02d}", cents);
}

// ---- Dates ----

std::string Tool::returnTime(const Json& millis, const std::string& format)
{
    // Null gives "", while any other non-numeric value formats as time 0.
    if (millis.is_null())
        return "";
    return Date::format(millisOf(millis), format);
}

std::optional<std::string> Tool::dateToString(std::optional<std::int64_t> millis, const std::string& format)
{
    if (!millis)
        return std::nullopt;
    return Date::format(*millis, format);
}

std::string Tool::getSystemDate(const std::string& format) { return Date::format(Date::nowMillis(), format); }

std::int64_t Tool::returnTimestamp(const std::string& text)
{
    auto ms = Date::parse(text, kDateTimeFormat);
    // Answers seconds, not milliseconds. A text not in the date-time format gives 0.
    return ms ? *ms / 1000 : 0;
}

// Weekday name in the Asia/Shanghai zone, whatever the device's own zone.
std::string Tool::returnWeek(const Json& millis) { return Date::format(millisOf(millis), "EEE", "Asia/Shanghai"); }

double Tool::calcTimeLength(const Json& millis)
{
    // Seconds from now until the time, negative once it has passed. The target is cut to whole
    // seconds first; now is not.
    return static_cast<double>(throughText(millis) - Date::nowMillis()) / 1000.0;
}

double Tool::calcSysTimeLength(const Json& first, const Json& second)
{
    // first minus second in seconds, both cut to whole seconds first. So 2999 and 1000 ms give 1,
    // not 1.999.
    return static_cast<double>(throughText(first) - throughText(second)) / 1000.0;
}

std::string Tool::convertTime(long long seconds)
{
    // Zero and negative give "00:00"; 65 gives "01:05" and 600 gives "10:00". Minutes are not
    // capped, so 3600 gives "60:00".
    if (seconds < 1)
        return "00:00";
    long long minutes = seconds / 60, rest = seconds % 60;
    return (seconds < 600 ? "0" : "") + std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Divisible by 4 but not by 100, or divisible by 400, so 100 is not a leap year and 400 is.
bool Tool::isLeapYear(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// ---- Text measuring ----

Size Tool::boundingRectWithSize(const std::string& text, const Font& font, Size size)
{
    // Measures with tail truncation, unlike CalcString, which wraps at words within the given
    // width and passes height 0.
    return font.boundingRect(text, size, LineBreakMode::TruncateTail).size;
}

Size Tool::CalcString(const std::string& text, const Font& font, double width)
{
    return font.boundingRect(text, Size(width, 0), LineBreakMode::WordWrap).size;
}

void Tool::setLabelSpacing(const std::shared_ptr<Label>& label, double spacing, TextAlignment alignment)
{
    if (!label)
        return;
    // Rebuilt from the label's plain text, so any attributes it already had are replaced by this
    // paragraph style alone. sizeToFit then resizes the label to the new text.
    std::string text = label->text();
    AttributedString s(text);
    ParagraphStyle style;
    style.lineSpacing = spacing;
    style.alignment = alignment;
    s.setParagraphStyle(style);
    label->setAttributedText(s);
    label->sizeToFit();
}

AttributedString Tool::getMixText(const std::string& text, TextRange range1, TextRange range2, TextRange range3)
{
    AttributedString s(text);
    // 12-point regular for the first and third ranges, 17-point bold for the second. Fonts are
    // applied in order, so an overlap takes the later one.
    s.setFont(Font::systemFont(12), range1);
    s.setFont(Font::boldSystemFont(17), range2);
    s.setFont(Font::systemFont(12), range3);
    return s;
}

double Tool::calcCtrlLength(const std::string& text)
{
    // One and two characters get fixed widths of 20 and 25. From three on it is 10 per character,
    // so 3 gives 30 and 5 gives 50.
    auto n = ns::length(text);
    if (n == 0)
        return 0;
    if (n == 1)
        return 20;
    if (n == 2)
        return 25;
    return 10.0 * double(n);
}

// Twice the screen width in points, as a whole number.
long Tool::getLoadImageDeviceWidth() { return static_cast<long>(Device::current().screenWidth() * 2); }

// ---- Text lengths, cleaning and checks ----

namespace {

bool isEmojiSequence(const QString& seq)
{
    if (seq.isEmpty())
        return false;
    // Only the first code point of the grapheme is tested. A surrogate pair is combined first:
    // D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, inside the tested range. A lone or
    // unpaired high surrogate is not an emoji.
    char16_t h = seq.at(0).unicode();
    if (h >= 0xD800 && h <= 0xDBFF) {
        if (seq.size() < 2)
            return false;
        char16_t l = seq.at(1).unicode();
        if (l < 0xDC00 || l > 0xDFFF)
            return false;
        char32_t cp = 0x10000 + (char32_t(h) - 0xD800) * 0x400 + (char32_t(l) - 0xDC00);
        return cp >= 0x1D000 && cp <= 0x1F77F;
    }
    return (h >= 0x2100 && h <= 0x27FF) || (h >= 0x2B05 && h <= 0x2B07) || (h >= 0x2934 && h <= 0x2935)
        || (h >= 0x3297 && h <= 0x3299) || h == 0x2B1B || h == 0x2B1C || h == 0x2B50 || h == 0x2B55 || h == 0x303D
        || h == 0x3030 || h == 0xA9 || h == 0xAE;
}

int nonZeroUtf16Bytes(const std::u16string& units)
{
    int n = 0;
    for (char16_t u : units)
        n += ((u & 0xFF) != 0) + ((u >> 8) != 0);
    return n;
}

} // namespace

std::string Tool::disableEmoji(const std::string& text)
{
    QString s = QString::fromStdString(text);
    std::vector<QString> found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype start = 0;
    while (true) {
        // Walks grapheme boundaries, so a sequence of several units is judged as one piece.
        qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        QString seq = s.mid(start, next - start);
        if (isEmojiSequence(seq))
            found.push_back(seq);
        start = next;
    }
    // Each matching grapheme is removed everywhere it occurs in the text, not only where it was
    // found.
    for (const auto& seq : found)
        s.replace(seq, QString());
    return s.toStdString();
}

int Tool::convertToInt(const std::string& text)
{
    if (text.empty())
        return 0;
    auto units = ns::toUtf16(text);
    int n = nonZeroUtf16Bytes(units);
    int k = 0;
    for (char16_t u : units)
        k += u == 0x4E00;
    // Half the non-zero byte count, rounded up, with each U+4E00 counted once more since its low
    // byte is zero. So "ab" gives 1, "abc" gives 2, and a single U+4E00 gives (1 + 1 + 1) / 2 = 1.
    return (n + 1 + k) / 2;
}

int Tool::unicodeLengthOfString(const std::string& text) { return nonZeroUtf16Bytes(ns::toUtf16(text)); }

std::string Tool::clearSpaceAndNewline(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return "";
    // Trims whitespace at both ends, then removes every CR and LF inside; inner spaces stay.
    QString s = QString::fromStdString(*text).trimmed();
    s.remove(QChar('\r'));
    s.remove(QChar('\n'));
    return s.toStdString();
}

std::string Tool::urlIsNull(const std::optional<std::string>& text) { return text ? *text : std::string(); }

std::string Tool::cutString(const std::string& text, const std::string& star, const std::string& end)
{
    if (star.empty() || end.empty())
        return "";
    // Both searches start at the beginning of the text, so an end marker first found before or
    // inside the start marker gives "". Otherwise the text between them is returned: "a[b]c" with
    // "[" and "]" gives "b".
    auto s = ns::find(text, star);
    auto e = ns::find(text, end);
    if (s == ns::npos || e == ns::npos)
        return "";
    auto from = s + ns::length(star);
    if (e < from)
        return "";
    return ns::substring(text, from, e - from);
}

std::string Tool::MosaicString(const std::string& text, const std::string& replaceString)
{
    auto n = ns::length(replaceString);
    auto len = ns::length(text);
    // Replaces as many trailing characters as the replacement has. So "13812345678" with "****"
    // gives "1381234****", and a text shorter than the replacement gives "".
    if (len < n)
        return "";
    return ns::substringTo(text, len - n) + replaceString;
}

bool Tool::imageIsGif(const std::string& url)
{
    auto len = ns::length(url);
    // True when the URL is over 9 characters and "gif" stands 7 from the end, followed by exactly
    // four more characters, as in "x/a.gif!200". A URL ending in ".gif" does not match.
    return len > 9 && ns::substring(url, len - 7, 3) == "gif";
}

namespace {
bool matchesWhole(const std::string& text, const char* pattern)
{
    // One compiled expression per pattern and thread. The key is the literal's address, so each
    // call site's pattern is compiled once per thread.
    static thread_local std::map<const char*, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end())
        it = cache.emplace(pattern, QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(pattern))))
                 .first;
    // anchoredPattern makes the whole text match, not just a part of it.
    return it->second.match(QString::fromStdString(text)).hasMatch();
}
} // namespace

// Eleven digits starting with 1, or 701 followed by eight digits.
bool Tool::validateTel(const std::string& text) { return matchesWhole(text, "^(701\\d{8})|(1[0-9]{10})$"); }

bool Tool::validateEmail(const std::string& text)
{
    return matchesWhole(text, "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
}

bool Tool::compareAString(const std::string& a, const std::string& b)
{
    QString x = QString::fromStdString(a), y = QString::fromStdString(b);
    qsizetype i = 0, j = 0;
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Equality that ignores case and leading zeros in digit runs: "File007" equals "file7", while
    // "a1" does not equal "a10".
    while (i < x.size() && j < y.size()) {
        if (isDigit(x[i]) && isDigit(y[j])) {
            // Digit runs compare by value: "007" equals "7".
            qsizetype i2 = i, j2 = j;
            while (i2 < x.size() && isDigit(x[i2]))
                ++i2;
            while (j2 < y.size() && isDigit(y[j2]))
                ++j2;
            QString rx = x.mid(i, i2 - i), ry = y.mid(j, j2 - j);
            while (rx.size() > 1 && rx[0] == u'0')
                rx.remove(0, 1);
            while (ry.size() > 1 && ry[0] == u'0')
                ry.remove(0, 1);
            if (rx != ry)
                return false;
            i = i2;
            j = j2;
            continue;
        }
        if (x[i].toCaseFolded() != y[j].toCaseFolded())
            return false;
        ++i;
        ++j;
    }
    return i == x.size() && j == y.size();
}

int Tool::charToint(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Only uppercase hex letters count; lowercase letters and every other character give 0, the
    // same as "0".
    return 0;
}

// ---- Application values ----

std::string Tool::getAppVersion() { return Device::current().appVersion(); }

// An unlisted device reads as "Simulator", the name at index 0.
std::optional<std::string> Tool::getDeviceName() { return GetDeviceName::nameAtIndex(GetDeviceName::deviceVersion()); }

std::shared_ptr<ViewController> Tool::getLastViewController(const std::shared_ptr<NavigationController>& nav)
{
    return nav ? nav->topViewController() : nullptr;
}

void Tool::countPlusPlus(const std::string& op)
{
    auto& state = ZQAppState::shared();
    // Any other op text leaves the count unchanged.
    if (op == "+")
        ++state.nGoHomeCount;
    else if (op == "-")
        // Never below 0: a screen that left the stack after home reset the count.
        state.nGoHomeCount = std::max(0L, long(state.nGoHomeCount) - 1);
    else if (op == "0")
        state.nGoHomeCount = 0;
}

long Tool::getViewCount() { return ZQAppState::shared().nGoHomeCount; }

bool Tool::hasLeftNavigationStack(const ViewController& screen)
{
    const auto nav = screen.navigationController();
    // A screen with no navigation controller counts as having left the stack.
    if (!nav)
        return true;
    const auto& stack = nav->viewControllers();
    return std::none_of(stack.begin(), stack.end(), [&screen](const auto& vc) { return vc.get() == &screen; });
}

void Tool::removeAllStillsAndContent()
{
    auto& state = ZQAppState::shared();
    // Titles and contents go back to six empty strings each rather than empty lists; the images
    // are emptied.
    state._arrayTitle.assign(6, std::string());
    state._arrayContent.assign(6, std::string());
    state._arrayImage.clear();
}

// ---- Scrambling, signing and codes ----

std::optional<std::string> Tool::xorKey(const std::string& text, const std::string& key)
{
    if (text.empty() || key.empty())
        return std::nullopt;
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 2);
    // The key repeats over the text, and each result byte is written as two uppercase hex digits.
    // So text "A" with key "B" gives 0x41 ^ 0x42 = "03". Empty text or an empty key gives nullopt.
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(key[i % key.size()]);
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string Tool::md5(const std::string& text)
{
    QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5);
    // 32 uppercase hex digits of the digest of the text's bytes.
    return digest.toHex().toUpper().toStdString();
}

std::string Tool::stringH5Url(const std::optional<std::string>& pageUrl, const std::string& systime)
{
    using NSStringURLEncoding::URLEncodedString;
    std::string c = Config::getCinemaId().value_or("");
    std::string t = Config::getUserCredential().value_or("");
    std::string w = Config::getBaseUrl().value_or("");
    std::string u = pageUrl.value_or("");
    // Signed over the raw, unescaped values, joined without separators in the order cinema id,
    // credential, request time, page URL; an absent value joins as "". The query's cinemaId is the
    // stored id's leading integer, 0 when it has none.
    std::string sign = md5(c + t + systime + u);
    // Every value is escaped for its query position; the server decodes the same values.
    return w + "act/api/appInvoke?loginToken=" + URLEncodedString(t) + "&sign=" + sign
        + "&activityUrl=" + URLEncodedString(u) + "&cinemaId=" + std::to_string(leadingInteger(c))
        + "&reqTime=" + URLEncodedString(systime);
}

std::string Tool::getArticleDetailUrl(const std::string& url, long long /*articleId*/, bool isClient,
                                      const std::string& sourceName, long long actionId)
{
    using NSStringURLEncoding::URLEncodedString;
    // Parameters are appended with "&", so the url must already carry a query. Non-client pages
    // get the stored user id instead, 0 when none is stored.
    if (isClient) {
        // The credential travels only to our own hosts.
        std::string credential = isOwnHost(url) ? Config::getUserCredential().value_or("") : std::string();
        return url + "&isclient=1&c=" + URLEncodedString(credential) + "&actionSource=" + URLEncodedString(sourceName)
            + "&actionId=" + std::to_string(actionId);
    }
    return url + "&isclient=0&user_id=" + std::to_string(Config::getUserId()) + "&actionSource="
        + URLEncodedString(sourceName) + "&actionId=" + std::to_string(actionId);
}

std::string Tool::webDomain()
{
    const char* v = std::getenv("ZENTIQ_WEB_DOMAIN");
    return (v && *v) ? std::string(v) : std::string("127.0.0.1");
}

bool Tool::isOwnHost(const std::string& url)
{
    // Scheme, host and port together: another port of the same machine, or https where we
    // serve plain http, is someone else's server.
    auto defaultPort = [](const QString& scheme) { return scheme == "https" ? 443 : 80; };
    const QUrl parsed(QString::fromStdString(url));
    const QString scheme = parsed.scheme().toLower();
    // Only http and https URLs with a host can match.
    if (!parsed.isValid() || (scheme != "http" && scheme != "https"))
        return false;
    const QString host = parsed.host().toLower();
    if (host.isEmpty())
        return false;
    // A missing port takes the scheme's default. So an https URL without a port and one at port
    // 443 are the same origin, while port 8080 is not.
    const int port = parsed.port(defaultPort(scheme));
    auto sameOrigin = [&](const std::string& address) {
        const QUrl own(QString::fromStdString(address));
        const QString ownScheme = own.scheme().toLower();
        return scheme == ownScheme && host == own.host().toLower() && port == own.port(defaultPort(ownScheme));
    };
    if (sameOrigin(ZQServer::contentBase()) || sameOrigin(ZQServer::ticketBase()))
        return true;
    // The web domain is a bare name: its site on the standard port of http or https.
    if (host == QString::fromStdString(webDomain()).toLower() && port == defaultPort(scheme))
        return true;
    // The configured base URL is checked last, and only when one is stored and non-empty. With no
    // match anywhere, the host is foreign.
    if (auto base = Config::getBaseUrl(); base && !base->empty())
        return sameOrigin(*base);
    return false;
}

bool Tool::isQRCodeCorrect(const std::string& text)
{
    QUrl url(QString::fromStdString(text), QUrl::TolerantMode);
    // The host must equal the web domain ignoring case, at any port. The query must hold cinema_id
    // or cinema_name, though its value may be empty.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
        return false;
    if (url.host().compare(QString::fromStdString(webDomain()), Qt::CaseInsensitive) != 0)
        return false;
    QUrlQuery query(url);
    return query.hasQueryItem("cinema_id") || query.hasQueryItem("cinema_name");
}

std::string Tool::getCinemaIdOrName(const std::string& text)
{
    auto p = text.find('=');
    // Everything after the first "=": "cinema_id=12" gives "12", "a=b=c" gives "b=c", and no "="
    // gives "".
    return p == std::string::npos ? std::string() : text.substr(p + 1);
}

void Tool::saveCinemaIdForNoLogin(const Json& cinemaIds, const std::string& /*type*/)
{
    if (!cinemaIds.is_array() || cinemaIds.size() != 1)
        return;
    const Json& id = cinemaIds[0];
    // Only an array of exactly one id is saved. A text id keeps its leading integer ("12abc" gives
    // 12), a number goes through integerOf, and anything else saves "0".
    long long value = id.is_string() ? leadingInteger(id.get<std::string>()) : integerOf(id).value_or(0);
    Config::saveNotLoginCinemaId(std::to_string(value));
}

Number Tool::getNotifyId(const Json& localNotifyId, const Json& cinemaId)
{
    auto local = integerOf(localNotifyId);
    if (!local)
        return Number(0LL);
    std::string localText = std::to_string(*local);
    std::string cinemaText = std::to_string(integerOf(cinemaId).value_or(0));
    if (localText.size() <= cinemaText.size())
        return Number(0LL);
    // Undoes localNotifyId by dropping as many trailing digits as the cinema id has: 7345 with
    // cinema 45 gives 73. The dropped digits are not compared with the cinema id. A local id no
    // longer than the cinema id gives 0, and an unreadable cinema id counts as the one digit "0".
    std::string rest = localText.substr(0, localText.size() - cinemaText.size());
    return Number(leadingInteger(rest));
}

std::optional<std::int64_t> Tool::localNotifyId(const Json& notifyId, const Json& cinemaId)
{
    auto n = integerOf(notifyId);
    auto c = integerOf(cinemaId);
    if (!n || !c || *n < 0 || *c < 0)
        return std::nullopt;
    // The decimal digits of both ids joined: 73 and 45 give 7345. Negative or unreadable ids give
    // nullopt, as does a join beyond the long long range.
    std::string joined = std::to_string(*n) + std::to_string(*c);
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(joined.c_str(), &end, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return v;
}

std::string Tool::returnStringPlus(const std::vector<std::string>& items)
{
    // One to four items joined by commas; no items or more than four give "".
    if (items.empty() || items.size() > 4)
        return "";
    std::string out = items[0];
    for (size_t i = 1; i < items.size(); ++i)
        out += "," + items[i];
    return out;
}

std::optional<std::vector<std::string>> Tool::cutOrderAndTicket(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        auto p = text->find('|', start);
        // Empty parts are kept: "a||b" gives "a", "", "b", and "a|" gives "a", "".
        parts.push_back(text->substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos)
            break;
        start = p + 1;
    }
    return parts;
}

std::string Tool::cutOrderId(const std::string& orderId)
{
    if (ns::length(orderId) <= 5)
        return "";
    std::u16string rest = ns::toUtf16(ns::substringFrom(orderId, 5));
    size_t i = 0;
    // Leading characters whose integer value is 0: every "0" and anything that is not a digit.
    while (i < rest.size() && !(rest[i] >= u'1' && rest[i] <= u'9'))
        ++i;
    // A space opens each group of three, so "ABCDE00123456" gives " 123 456" with a leading space.
    // Five characters or fewer give "".
    std::u16string out;
    for (size_t k = 0; i < rest.size(); ++i, ++k) {
        if (k % 3 == 0)
            out += u' ';
        out += rest[i];
    }
    return ns::fromUtf16(out);
}

std::string Tool::getRedPacketDetail(const Json& type, const Json& useLimit, bool common)
{
    // Types 0, 3 and 4 with a use limit of 0 to 2 pick the first clause. Any other pair, and type
    // 3 with limit 1, leave it empty, so the text starts with the comma of the second clause.
    long long t = integerOf(type).value_or(0);
    long long u = integerOf(useLimit).value_or(0);
    std::string first;
    if (t == 0) {
        const char* texts[] = { "每张电影票可使用多个", "限每张电影票使用1个", "每笔订单仅限使用1个" };
        if (u >= 0 && u <= 2)
            first = texts[u];
    } else if (t == 3) {
        const char* texts[] = { "每张会员卡可使用多个", "", "每笔订单仅限使用1个" };
        if (u >= 0 && u <= 2)
            first = texts[u];
    } else if (t == 4) {
        const char* texts[] = { "每份卖品可使用多个", "限每份卖品使用1个", "每笔订单仅限使用1个" };
        if (u >= 0 && u <= 2)
            first = texts[u];
    }
    return first + (common ? "，可与其它红包共用。" : "，仅与“通用”红包共用。");
}

std::optional<Json> Tool::dictionaryWithJsonString(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    try {
        // Parses any JSON value, not only an object. A parse failure is logged and gives nullopt,
        // as does an absent text.
        return Json::parse(*text);
    } catch (const Json::exception& e) {
        Log::line(std::string("json解析失败：") + e.what());
        return std::nullopt;
    }
}
