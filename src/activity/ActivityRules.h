#pragma once
// The rules the activity screens apply, as plain functions: the screen class their sizes follow,
// the days left of an activity, a card's main button by the user's join state, the taker line,
// the swipe direction of the card stack; and the notice bookkeeping both activity overlays and
// the notice page share (its server id, its count, marking it closed).
#include "models/ActivityModels.h"
#include "models/NotifictionModel.h"
#include "platform/foundation/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace activity {

// By the pixel size of the screen's current mode: 640×960 or 320×640, 640×1136,
// 1242×2208 or 1125×2001, anything else (or no mode) standard.
enum class ScreenClass { ThreeFive, Four, FiveFive, Standard };
ScreenClass screenClass();

// Whole days from the last server time to the end (truncated toward zero).
long daysLeft(const std::optional<Number>& endValidTime);
// "%d天后结束", "今日结束" or "活动已结束".
std::string endDateText(long days);

// The category's title ("活动", "兑换券", "VIP服务", "红包", "游戏"; "" otherwise).
std::string categoryTitle(long category);

// A card's main button.
struct MainButton {
    bool hidden = false;
    std::string title;
    bool orange = true;   // else grey
    bool enabled = true;
};
// By the join record's joinStatus (absent 0), its validUseCount, the activity's joinType and
// the days left.
MainButton mainButton(long joinStatus, long validUseCount, long joinType, long days);
// The action word and the done word of a join type ("" when it has none).
std::string actionWord(long joinType);
std::string doneWord(long joinType);
// The taker line "%d人%@": empty for join type 1 and for types outside 0–3.
std::string takerLine(long joinType, long takers);

// Where a released card goes: 0 back to its slot, 1 off to the left, 2 off to the right. By the
// card centre's offset from slot 0's centre, relative to that centre.
int swipeDirection(double centerX, double centerY, double cardCenterX, double cardCenterY);

// The notice's server id (its local id without the cinema's digits).
Json noticeServerId(const NotifyListModel& notice);
// Counts "notify_display" / "notify_click" on the server; the outcome is only logged.
void countNotice(const std::shared_ptr<NotifyListModel>& notice, const std::string& sourceType);
// Stores the notice's frequencyType as its row's showHide for the current cinema, so that the
// notice is not shown again (or not the same day). Nothing without a notice.
void markNoticeClosed(const std::shared_ptr<NotifyListModel>& notice);

long integer(const std::optional<Number>& n);

} // namespace activity
