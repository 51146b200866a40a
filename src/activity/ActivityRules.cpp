/*
 * Implements the activity rules as free functions that keep no state of their own. Each computes
 * its result from its arguments, reading the server time, the cinema id or the screen mode where
 * it needs them. The two notice functions are the only ones with effects: they report to the
 * server or update the local database.
 */
#include "ActivityRules.h"

#include "cinema/ServicesNotification.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace activity {

// An absent number counts as 0, so a missing field acts like zero in every rule that uses this.
long integer(const std::optional<Number>& n) { return n ? static_cast<long>(n->longLongValue()) : 0; }

ScreenClass screenClass()
{
    // Compares the mode's pixel size exactly. A 750×1334 mode matches none of the pairs and falls
    // to Standard, as does having no mode.
    auto mode = Screen::main().currentMode();
    if (!mode)
        return ScreenClass::Standard;
    auto is = [&](double w, double h) { return mode->width == w && mode->height == h; };
    if (is(640, 960) || is(320, 640))
        return ScreenClass::ThreeFive;
    if (is(640, 1136))
        return ScreenClass::Four;
    if (is(1242, 2208) || is(1125, 2001))
        return ScreenClass::FiveFive;
    return ScreenClass::Standard;
}

long daysLeft(const std::optional<Number>& endValidTime)
{
    const Json end = endValidTime ? endValidTime->toJson() : Json(0);
    auto now = Config::getServicesTime();
    const Json sys = now ? now->toJson() : Json(0);
    // A missing end time or a missing server time is passed as 0.
    const double seconds = Tool::calcSysTimeLength(end, sys);
    // Truncation toward zero: 1.9 days gives 1, and −0.5 gives 0, so it reads "今日结束". Only a full
    // day's difference gives −1 and "活动已结束".
    return static_cast<long>(std::trunc(seconds / 86400));
}

std::string endDateText(long days)
{
    if (days >= 1)
        return std::to_string(days) + "天后结束";
    return days == 0 ? "今日结束" : "活动已结束";
}

std::string categoryTitle(long category)
{
    switch (category) {
    case 1: return "活动";
    case 2: return "兑换券";
    case 3: return "VIP服务";
    case 4: return "红包";
    case 5: return "游戏";
    default: return "";
    }
}

std::string actionWord(long joinType)
{
    switch (joinType) {
    case 0: return "立即领取";
    case 2: return "立即参加";
    case 3: return "抽奖";
    default: return "";
    }
}

std::string doneWord(long joinType)
{
    switch (joinType) {
    case 0: return "已领取";
    case 2:
    case 3: return "已参加";
    default: return "";
    }
}

std::string takerLine(long joinType, long takers)
{
    const std::string done = doneWord(joinType);
    return done.empty() ? std::string() : std::to_string(takers) + "人" + done;
}

MainButton mainButton(long joinStatus, long validUseCount, long joinType, long days)
{
    // The action button is orange and enabled, titled by the join type's action word. The
    // all-taken button is grey but stays enabled.
    const MainButton act { false, actionWord(joinType), true, true };
    const MainButton allTaken { false, "已抢光", false, true };
    switch (joinStatus) {
    // With no join record (status 0) the button is hidden.
    case 0: return MainButton { true, "", true, true };
    case 1: return act;
    case 2: return MainButton { false, doneWord(joinType), false, false };
    case 3: return allTaken;
    // Status 4 depends on remaining uses: validUseCount 2 with joinType 0 gives "立即领取", and 0
    // gives the grey "已抢光".
    case 4: return validUseCount > 0 ? act : allTaken;
    // Status 5 shows a grey, disabled "已结束" once days ≤ 0; otherwise it shows the all-taken
    // button.
    case 5: return days <= 0 ? MainButton { false, "已结束", false, false } : allTaken;
    case 6: return MainButton { false, "已领取", false, false };
    // Any status outside 0–6 shows the action button.
    default: return act;
    }
}

int swipeDirection(double centerX, double centerY, double cardCenterX, double cardCenterY)
{
    // Offsets are measured as a fraction of slot 0's centre. With cardCenterX 160, a release at x
    // 70 gives rx −0.5625 and direction 1; a release at x 200 gives 0.25 and direction 0. A mostly
    // vertical drag always returns the card, and a zero centre yields offset 0 instead of a
    // division by zero.
    const double rx = cardCenterX != 0 ? (centerX - cardCenterX) / cardCenterX : 0;
    const double ry = cardCenterY != 0 ? (centerY - cardCenterY) / cardCenterY : 0;
    if (std::abs(ry) > std::abs(rx))
        return 0;
    if (rx < -0.5)
        return 1;
    if (rx > 0.5)
        return 2;
    return 0;
}

Json noticeServerId(const NotifyListModel& notice)
{
    const Json local = notice.notifyId ? notice.notifyId->toJson() : Json();
    // A notice without a cinema id uses the current cinema's id, or "" when there is none.
    const Json cinema = notice.cinemaId ? notice.cinemaId->toJson() : Json(Config::getCinemaId().value_or(""));
    return Tool::getNotifyId(local, cinema).toJson();
}

void countNotice(const std::shared_ptr<NotifyListModel>& notice, const std::string& sourceType)
{
    ServicesNotification::countLogged(sourceType, notice ? noticeServerId(*notice) : Json(0));
}

void markNoticeClosed(const std::shared_ptr<NotifyListModel>& notice)
{
    if (!notice || !notice->notifyId)
        return;
    // A failed update is only logged, and the notice row keeps its previous showHide.
    if (!sqlDatabase::updateNotice(notice->notifyId->longLongValue(), integer(notice->frequencyType),
                                   Config::getCinemaId().value_or("")))
        Log::line("修改数据库失败！");
}

} // namespace activity
