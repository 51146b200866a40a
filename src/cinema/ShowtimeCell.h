#pragma once
// One row of the showtime list: start and end, a day or night icon, language and version, the
// hall, the price the user pays with its card name and a second price for comparison. It also
// carries the price values that a tap hands to seat choice.
#include "ExView/SmallViews.h"
#include "models/ShowTimeModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a row shows for one showtime, and the prices it hands on.
struct ShowtimeRowTexts {
    std::string startTime;          // "HH : mm"
    std::string endTime;            // "HH:mm散场", empty without an end
    std::string icon;               // night before 06:00 and from 18:00, else morning
    std::string languageAndVersion; // "国语/3D", or whichever of the two is there
    std::string hall;               // "1号厅(80座)" or the name alone
    std::string price;              // "¥32"; empty when the showtime has no price
    std::string cardName;
    std::string secondPrice;        // "原价 ¥42" (struck) or "金卡 ¥35"
    bool secondPriceStruck = false;

    // Entry 0 of the display prices; absent when the list is empty (the row cannot be bought).
    struct Prices {
        std::int64_t firstPrice = 0; // fen, basic + service
        long cardId = 0;             // -1: the list price without a card
        std::int64_t servicePrice = 0;
        std::string strVersionName;  // the card's name, or "非会员"
    };
    std::optional<Prices> prices;
};

class ShowtimeCell : public TableViewCell {
public:
    static std::shared_ptr<ShowtimeCell> create(const std::string& reuseIdentifier)
    {
        return std::make_shared<ShowtimeCell>(reuseIdentifier);
    }
    explicit ShowtimeCell(const std::string& reuseIdentifier);

    static ShowtimeRowTexts textsFor(const ShowTimesModel& showtime);
    // The index of the date's one next-day row: the first showtime in list order that starts
    // between 00:00 and 05:59; none when no showtime does.
    static std::optional<size_t> nextDayRow(const std::vector<std::shared_ptr<ShowTimesModel>>& showtimes);
    // 70 + the next-day band, + 10 with the gap below.
    static double rowHeight(double space, bool hasSeparatorView) { return 70 + space + (hasSeparatorView ? 10 : 0); }
    // 17 on screens wider than 320 points, else 14.
    static double largeFontSize();

    // Shows a showtime's texts; every view is rewritten, so a reused row keeps nothing.
    void setTexts(const ShowtimeRowTexts& texts);
    void updateFrame();

    std::int64_t firstPrice = 0;
    long cardId = 0;
    std::int64_t servicePrice = 0; // fen, kept whole
    std::string strVersionName;
    bool hasPrice = false;         // false: no display price, a tap does nothing
    double space = 0;
    bool hasSeparatorView = false;

    std::shared_ptr<ImageView> _imageShowtimeType;
    std::shared_ptr<Label> _labelPlayStartTime;
    std::shared_ptr<Label> _labelPlayEndTime;
    std::shared_ptr<Label> _labelLanguageAndVersion;
    std::shared_ptr<Label> _labelHallName;
    std::shared_ptr<Label> _labelPrice;
    std::shared_ptr<Label> _labelCardName;
    std::shared_ptr<LPLabel> _labelOldPrice;
    std::shared_ptr<View> _nextDayBand;
    std::shared_ptr<View> _separatorView;
};
