#pragma once
// Shared class operations of every screen: timed tips, price and date texts, text measuring,
// input checks and cleaning, password scrambling, MD5 and signed addresses, cinema QR checks,
// order, seat and notice texts. Stateless apart from the tips' delayed hides.
// Texts are UTF-8; lengths and indices count UTF-16 units as the phone does.
// Nothing here throws on malformed input: it answers "", 0 or nothing.
#include "platform/foundation/Json.h"
#include "platform/foundation/Number.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Label;
class NavigationController;
class View;
class ViewController;

class Tool {
public:
    // ---- Timed tips (through the installed TipPresenter). ----
    // Warning box on the key window; "未能找到使用指定主机名的服务器。" is reworded and
    // "NSURLErrorDomain" shows nothing.
    static void showWarningTip(const std::string& text, double seconds);
    static void showWarningTipForView(const std::string& text, double seconds, const std::shared_ptr<View>& view);
    static void showSuccessTip(const std::string& text, double seconds);
    static void showSuccessTip(const std::string& text, double seconds, const std::shared_ptr<View>& view);
    static void hideWarningTip(const std::shared_ptr<View>& window);
    static void hideWarningTipForView(const std::shared_ptr<View>& view);
    static void hideSuccessTip(const std::shared_ptr<View>& window);
    static void hideVIewSuccessTip(const std::shared_ptr<View>& view);

    // ---- Price: fen (number or decimal text) to yuan, at most two decimals, no trailing zeros. ----
    static std::string PreserveTowDecimals(const Json& fen);
    static std::string yuanOfFen(std::int64_t fen);

    // ---- Dates: times are epoch milliseconds (number or numeric text). ----
    static std::string returnTime(const Json& millis, const std::string& format);
    static std::optional<std::string> dateToString(std::optional<std::int64_t> millis, const std::string& format);
    static std::string getSystemDate(const std::string& format);
    // Epoch seconds of a "yyyy-MM-dd HH:mm:ss" text in the device zone; 0 when it does not match.
    static std::int64_t returnTimestamp(const std::string& text);
    static std::string returnWeek(const Json& millis); // "周日" ... "周六" in Asia/Shanghai
    static double calcTimeLength(const Json& millis);
    static double calcSysTimeLength(const Json& first, const Json& second);
    static std::string convertTime(long long seconds); // "mm:ss"
    static bool isLeapYear(long year);

    // ---- Text measuring and layout. ----
    static Size boundingRectWithSize(const std::string& text, const Font& font, Size size);
    static Size CalcString(const std::string& text, const Font& font, double width);
    static void setLabelSpacing(const std::shared_ptr<Label>& label, double spacing, TextAlignment alignment);
    static AttributedString getMixText(const std::string& text, TextRange range1, TextRange range2, TextRange range3);
    static double calcCtrlLength(const std::string& text);
    static long getLoadImageDeviceWidth();

    // ---- Text lengths, cleaning and checks. ----
    static std::string disableEmoji(const std::string& text);
    static int convertToInt(const std::string& text);
    static int unicodeLengthOfString(const std::string& text);
    static std::string clearSpaceAndNewline(const std::optional<std::string>& text);
    static std::string urlIsNull(const std::optional<std::string>& text);
    static std::string cutString(const std::string& text, const std::string& star, const std::string& end);
    static std::string MosaicString(const std::string& text, const std::string& replaceString);
    static bool imageIsGif(const std::string& url);
    static bool validateTel(const std::string& text);
    static bool validateEmail(const std::string& text);
    static bool compareAString(const std::string& a, const std::string& b);
    static int charToint(char c);

    // ---- Application values. ----
    static std::string getAppVersion();
    static std::optional<std::string> getDeviceName();
    static std::shared_ptr<ViewController> getLastViewController(const std::shared_ptr<NavigationController>& nav);
    static void countPlusPlus(const std::string& op); // "+", "-" or "0"
    static long getViewCount();
    // Whether a screen is no longer on its navigation stack (popped, by a button or by the
    // swipe-back): the counted screens take their "+" back then.
    static bool hasLeftNavigationStack(const ViewController& screen);
    static void removeAllStillsAndContent();

    // ---- Scrambling, signing and codes. ----
    // Upper-case hex of each UTF-8 byte of text XOR the key's bytes (key reused from its start);
    // nullopt for an empty text or key.
    static std::optional<std::string> xorKey(const std::string& text, const std::string& key);
    static std::string md5(const std::string& text);
    // The signed activity-page address (web base from Config + "act/api/appInvoke?...").
    static std::string stringH5Url(const std::optional<std::string>& pageUrl, const std::string& systime);
    static std::string getArticleDetailUrl(const std::string& url, long long articleId, bool isClient,
                                           const std::string& sourceName, long long actionId);
    static bool isQRCodeCorrect(const std::string& text);
    static std::string getCinemaIdOrName(const std::string& text);
    // The product's web domain that cinema QR codes point at (ZENTIQ_WEB_DOMAIN, default the
    // dev server's host).
    static std::string webDomain();
    // Whether an address is one of our own: scheme, host and port of the content or ticketing endpoint
    // (plain http on 10080) or of the stored web base ("h5BaseHost"), or the web domain on http(s)'s
    // standard port. In-page commands act only from these, and only these get the sign-in credential.
    static bool isOwnHost(const std::string& url);
    static void saveCinemaIdForNoLogin(const Json& cinemaIds, const std::string& type = {});
    static Number getNotifyId(const Json& localNotifyId, const Json& cinemaId);
    // The local id of a server notice: its digits followed by the cinema id's.
    static std::optional<std::int64_t> localNotifyId(const Json& notifyId, const Json& cinemaId);
    static std::string returnStringPlus(const std::vector<std::string>& items);
    static std::optional<std::vector<std::string>> cutOrderAndTicket(const std::optional<std::string>& text);
    static std::string cutOrderId(const std::string& orderId);
    static std::string getRedPacketDetail(const Json& type, const Json& useLimit, bool common);
    static std::optional<Json> dictionaryWithJsonString(const std::optional<std::string>& text);
};
