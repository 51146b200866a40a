#pragma once
// Year, month and day on three endless wheels headed "年", "月" and "日". After every movement
// it posts "notifition_date" on the default centre with a Json array of three texts (year,
// month, day, no leading zeros). The year wheel covers the 101 years ending with this year;
// a day the month does not have is corrected to the month's last day, whichever wheel moved.
#include "MXSCycleScrollView.h"

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

class WheelDatePickerView : public View, public MXSCycleScrollViewDatasource, public MXSCycleScrollViewDelegate {
public:
    static constexpr const char* kDateNotification = "notifition_date";

    static std::shared_ptr<WheelDatePickerView> create(const Rect& frame);
    explicit WheelDatePickerView(const Rect& frame);

    // "yyyy-MM-dd"; builds the headers and wheels around that date. Call once after create.
    void setCtrlDate(const std::string& date);
    void setTimeBroadcastView();
    void setYearScrollView();
    void setMonthScrollView();
    void setDayScrollView();
    // 0 year, 1 month, 2 day of the stored date (today without one); 0 for other arguments.
    int setNowTimeShow(int part) const;
    void setAfterScrollShowView(MXSCycleScrollView& wheel, long firstVisibleRow);
    // Corrects a day the month does not have; the day wheel is rebuilt around the new day.
    void calcCurrentDate(int year, int month, int day);

    long numberOfPages(MXSCycleScrollView& scrollView) override;
    std::shared_ptr<View> pageAtIndex(int index, MXSCycleScrollView& scrollView) override;
    void scrollviewDidChangeNumber() override;

    std::int64_t nDay() const { return _nDay; }
    void setNDay(std::int64_t day) { _nDay = day; }
    const std::string& dateString() const { return _dateStr; }
    int minYear() const { return _minYear; }
    float datePickerHeight() const { return _datePickerHeight; }
    const std::shared_ptr<MXSCycleScrollView>& yearScrollView() const { return _yearScrollView; }
    const std::shared_ptr<MXSCycleScrollView>& monthScrollView() const { return _monthScrollView; }
    const std::shared_ptr<MXSCycleScrollView>& dayScrollView() const { return _dayScrollView; }
    // What the middle rows show now: year, month and day.
    void selectedDate(int& year, int& month, int& day) const;

private:
    std::int64_t _nDay = 0;
    std::string _dateStr;
    int _minYear = 0;
    float _datePickerHeight = 170;
    std::shared_ptr<View> _timeBroadcastView;
    std::shared_ptr<MXSCycleScrollView> _yearScrollView;
    std::shared_ptr<MXSCycleScrollView> _monthScrollView;
    std::shared_ptr<MXSCycleScrollView> _dayScrollView;
};
