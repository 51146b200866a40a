/*
 * Three cyclic wheels choose a year, a month and a day, with this view as their data source and
 * delegate. setCtrlDate stores the start date and builds the headers and wheels; each wheel's
 * starting page comes from setNowTimeShow, which reads _dateStr or today's date. When a wheel
 * changes, scrollviewDidChangeNumber reads the date back from the selected rows' tags and pulls an
 * impossible day back to the month's last day. It then posts the date as three strings under
 * kDateNotification. A corrected day is written back to _dateStr, and the day wheel is set up
 * again to show it.
 */
#include "WheelDatePickerView.h"

#include "core/Tool.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <QDate>
#include <QDateTime>
#include <fmt/format.h>

namespace {

// Year, month and day of a "yyyy-MM-dd" text, leading zeros optional (a corrected date is
// stored without them); 0, 0, 0 when it is not a real date.
bool parseDate(const std::string& text, int& year, int& month, int& day)
{
    year = month = day = 0;
    const QStringList parts = QString::fromStdString(text).split('-');
    if (parts.size() != 3)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int y = parts[0].trimmed().toInt(&ok1);
    const int m = parts[1].trimmed().toInt(&ok2);
    // Only the first two characters of the trimmed day part are read, so text after the day, as in
    // "12 08:30", still yields 12; QDate rejects values such as month 13 or a 30th of February.
    const int d = parts[2].trimmed().left(2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || !QDate(y, m, d).isValid())
        return false;
    year = y;
    month = m;
    day = d;
    return true;
}

QDate today() { return QDateTime::fromMSecsSinceEpoch(RunLoop::main().wallClockMillis()).date(); }

} // namespace

WheelDatePickerView::WheelDatePickerView(const Rect& frame) : View(frame) {}

std::shared_ptr<WheelDatePickerView> WheelDatePickerView::create(const Rect& frame)
{
    auto picker = std::make_shared<WheelDatePickerView>(frame);
    // The year wheel's 101 pages run from 100 years before this year through this year.
    picker->_minYear = today().year() - 100;
    // Wheel height by the screen's pixel size, as the phone models need.
    picker->_datePickerHeight = 170;
    // Pixel sizes of 320×640 or 640×960 give 130 and 640×1136 gives 160; any other size, or no
    // mode, keeps 170.
    if (auto mode = Screen::main().currentMode()) {
        const double w = mode->width, h = mode->height;
        if ((w == 320 && h == 640) || (w == 640 && h == 960))
            picker->_datePickerHeight = 130;
        else if (w == 640 && h == 1136)
            picker->_datePickerHeight = 160;
    }
    return picker;
}

void WheelDatePickerView::setCtrlDate(const std::string& date)
{
    const QStringList parts = QString::fromStdString(date).split('-');
    // _nDay takes the third part as written; a date with fewer than three parts gives 0.
    _nDay = parts.size() >= 3 ? parts[2].toLongLong() : 0;
    _dateStr = date;
    setTimeBroadcastView();
}

void WheelDatePickerView::setTimeBroadcastView()
{
    const double screenW = Screen::main().bounds().width();
    // The headers use a third of the screen width, while the wheels below them use a third of this
    // view's width.
    const double w = screenW / 3;
    auto header = [this](const std::string& text, const Rect& frame, TextAlignment alignment) {
        auto label = Label::create(frame);
        label->setText(text);
        label->setFont(Font::systemFont(14));
        label->setTextColor(Color::white());
        label->setTextAlignment(alignment);
        addSubview(label);
    };
    header("年", Rect(0, 0, w - 8, 18), TextAlignment::Right);
    header("月", Rect(w, 0, w, 18), TextAlignment::Center);
    header("日", Rect(2 * w, 0, w, 18), TextAlignment::Left);

    _timeBroadcastView = View::create(Rect(0, 20, screenW, _datePickerHeight));
    _timeBroadcastView->setBackgroundColor(Color::clear());
    addSubview(_timeBroadcastView);

    const double W = width();
    _yearScrollView = MXSCycleScrollView::create(Rect(0, 0, W / 3, _datePickerHeight));
    _monthScrollView = MXSCycleScrollView::create(Rect(W / 3, 0, W / 3, _datePickerHeight));
    _dayScrollView = MXSCycleScrollView::create(Rect(2 * W / 3, 0, W / 3, _datePickerHeight));
    _timeBroadcastView->addSubview(_yearScrollView);
    _timeBroadcastView->addSubview(_monthScrollView);
    _timeBroadcastView->addSubview(_dayScrollView);
    setYearScrollView();
    setMonthScrollView();
    setDayScrollView();
}

void WheelDatePickerView::setYearScrollView()
{
    auto me = self<WheelDatePickerView>();
    // Each wheel starts two pages before the wanted value. Year y sits at page y − _minYear, so
    // its start page is y − _minYear − 2.
    _yearScrollView->setCurrentSelectPage(setNowTimeShow(0) - _minYear - 2);
    _yearScrollView->setDelegate(std::static_pointer_cast<MXSCycleScrollViewDelegate>(me));
    _yearScrollView->setDataource(std::static_pointer_cast<MXSCycleScrollViewDatasource>(me));
    setAfterScrollShowView(*_yearScrollView, 1);
}

void WheelDatePickerView::setMonthScrollView()
{
    auto me = self<WheelDatePickerView>();
    // Month m sits at page m − 1, and the start is two pages earlier, wrapped into 0–11. Adding 12
    // before the second % keeps the result non-negative: January gives (1 − 3) % 12 = −2, then 10.
    _monthScrollView->setCurrentSelectPage(((setNowTimeShow(1) - 3) % 12 + 12) % 12);
    _monthScrollView->setDelegate(std::static_pointer_cast<MXSCycleScrollViewDelegate>(me));
    _monthScrollView->setDataource(std::static_pointer_cast<MXSCycleScrollViewDatasource>(me));
    setAfterScrollShowView(*_monthScrollView, 1);
}

void WheelDatePickerView::setDayScrollView()
{
    auto me = self<WheelDatePickerView>();
    // Day d sits at page d − 1 and wraps the same way over 31 pages, e.g. day 2 gives (−1 + 31) %
    // 31 = 30.
    _dayScrollView->setCurrentSelectPage(((setNowTimeShow(2) - 3) % 31 + 31) % 31);
    _dayScrollView->setDelegate(std::static_pointer_cast<MXSCycleScrollViewDelegate>(me));
    _dayScrollView->setDataource(std::static_pointer_cast<MXSCycleScrollViewDatasource>(me));
    setAfterScrollShowView(*_dayScrollView, 1);
}

int WheelDatePickerView::setNowTimeShow(int part) const
{
    int year = 0, month = 0, day = 0;
    // A non-empty _dateStr wins over today's date; if it does not parse, every part is 0.
    if (!_dateStr.empty()) {
        parseDate(_dateStr, year, month, day);
    } else {
        const QDate d = today();
        year = d.year();
        month = d.month();
        day = d.day();
    }
    switch (part) {
    case 0:
        return year;
    case 1:
        return month;
    case 2:
        return day;
    default:
        return 0;
    }
}

void WheelDatePickerView::setAfterScrollShowView(MXSCycleScrollView& wheel, long firstVisibleRow)
{
    styleWheelRows(wheel.curViews(), firstVisibleRow);
}

long WheelDatePickerView::numberOfPages(MXSCycleScrollView& scrollView)
{
    // Wheels are told apart by identity; an unknown wheel has no pages.
    if (&scrollView == _yearScrollView.get())
        return 101;
    if (&scrollView == _monthScrollView.get())
        return 12;
    if (&scrollView == _dayScrollView.get())
        return 31;
    return 0;
}

std::shared_ptr<View> WheelDatePickerView::pageAtIndex(int index, MXSCycleScrollView& scrollView)
{
    // Each row is a fifth of the wheel's height. The tag carries the value that selectedDate reads
    // back: for the year it is the page index (offset by _minYear there), and for the month and
    // day it is the value itself, page index + 1.
    auto label = Label::create(Rect(0, 0, scrollView.width(), scrollView.height() / 5));
    label->setFont(Font::systemFont(12));
    label->setBackgroundColor(Color::clear());
    label->setTextColor(Color::rgb(113, 113, 113));
    int value = index + 1;
    if (&scrollView == _yearScrollView.get()) {
        value = _minYear + index;
        label->setTag(index);
        label->setTextAlignment(TextAlignment::Right);
    } else if (&scrollView == _monthScrollView.get()) {
        label->setTag(index + 1);
        label->setTextAlignment(TextAlignment::Center);
    } else {
        label->setTag(index + 1);
        label->setTextAlignment(TextAlignment::Left);
    }
    label->setText(fmt::format("{} ", value));
    return label;
}

void WheelDatePickerView::selectedDate(int& year, int& month, int& day) const
{
    auto tagOf = [](const std::shared_ptr<MXSCycleScrollView>& wheel) -> long {
        // A missing wheel, or a wheel with no selected row, reads as tag 0.
        auto v = wheel ? wheel->selectedView() : nullptr;
        return v ? v->tag() : 0;
    };
    year = _minYear + static_cast<int>(tagOf(_yearScrollView));
    month = static_cast<int>(tagOf(_monthScrollView));
    day = static_cast<int>(tagOf(_dayScrollView));
}

void WheelDatePickerView::scrollviewDidChangeNumber()
{
    if (!_yearScrollView || !_monthScrollView || !_dayScrollView)
        return; // still being built
    int year = 0, month = 0, day = 0;
    selectedDate(year, month, day);
    // A change of any wheel can make the day impossible (31 after a switch to April), so the
    // day is checked every time, and the date is read again after a correction so that no
    // impossible date is ever posted.
    calcCurrentDate(year, month, day);
    selectedDate(year, month, day);
    // _nDay keeps the day last posted.
    _nDay = day;
    Json date = Json::array({fmt::format("{}", year), fmt::format("{}", month), fmt::format("{}", day)});
    NotificationCenter::defaultCenter().post(kDateNotification, date);
}

void WheelDatePickerView::calcCurrentDate(int year, int month, int day)
{
    // Only days too large for the month change. In April, June, September or November, 31 becomes
    // 30; in February, 30 or 31 becomes 29 in a leap year, and 29 to 31 become 28 otherwise.
    int corrected = day;
    if (month == 2) {
        if (Tool::isLeapYear(year)) {
            if (day >= 30)
                corrected = 29;
        } else if (day >= 29) {
            corrected = 28;
        }
    } else if (month == 4 || month == 6 || month == 9 || month == 11) {
        if (day >= 30)
            corrected = 30;
    }
    if (corrected == day)
        return;
    // The corrected date is stored without leading zeros, e.g. the 31st of April becomes
    // "<year>-4-30". setDayScrollView then restarts the day wheel at page (30 − 3) % 31 = 27.
    _dateStr = fmt::format("{}-{}-{}", year, month, corrected);
    setDayScrollView();
}
