/*
 * Builds and lays out one showtime row. textsFor turns a ShowTimesModel into display strings and
 * the price values a tap needs, and nextDayRow picks the row that carries the "次日" band. The
 * controller calls setTexts with textsFor's result, then sets space and hasSeparatorView, then
 * calls updateFrame. updateFrame must produce exactly the height rowHeight reports for the same
 * two values. The prices setTexts leaves on the cell are what a tap reads later.
 */
#include "ShowtimeCell.h"

#include "core/Tool.h"
#include "platform/foundation/Device.h"

#include <cstdlib>

namespace {
const Color kShowtimeGrey = Color::rgb(136, 136, 136);
const Color kShowtimeBand = Color::rgb(245, 240, 237);

std::string showtimeText(const std::optional<std::string>& s) { return s.value_or(""); }

std::shared_ptr<Label> makeLabel(const Color& color, double size, TextAlignment alignment = TextAlignment::Left)
{
    auto label = Label::create();
    label->setTextColor(color);
    label->setFont(Font::systemFont(size));
    label->setTextAlignment(alignment);
    return label;
}

// Gives the start hour as an int, such as "09" becomes 9, or -1 when there is no start time or the
// formatted hour is empty.
int startHour(const ShowTimesModel& s)
{
    if (!s.startPlayTime)
        return -1;
    std::string hour = Tool::returnTime(s.startPlayTime->toJson(), "HH");
    return hour.empty() ? -1 : std::atoi(hour.c_str());
}

} // namespace

double ShowtimeCell::largeFontSize() { return Device::current().screenWidth() > 320 ? 17 : 14; }

ShowtimeRowTexts ShowtimeCell::textsFor(const ShowTimesModel& s)
{
    ShowtimeRowTexts t;
    if (s.startPlayTime) {
        t.startTime = Tool::returnTime(s.startPlayTime->toJson(), "HH : mm");
        int hour = startHour(s);
        // A start hour of -1 is below 6 and so gets the night icon. Hour 17 gets morning and hour
        // 18 gets night.
        t.icon = hour > 17 || hour < 6 ? "image_showtime_night.png" : "image_showtime_morning.png";
    }
    // An end time of 0 or less is treated as no end, and the end label stays empty.
    if (s.endPlayTime && s.endPlayTime->doubleValue() > 0)
        t.endTime = Tool::returnTime(s.endPlayTime->toJson(), "HH:mm") + "散场";
    std::string language = showtimeText(s.language), version = showtimeText(s.versionDesc);
    // The slash appears only when both parts are present: "国语" with an empty version gives "国语".
    t.languageAndVersion = language + (!language.empty() && !version.empty() ? "/" : "") + version;
    if (s.hall) {
        std::string size = showtimeText(s.hall->hallSizeDesc);
        // An empty hall size drops the parentheses, so only the hall name shows.
        t.hall = showtimeText(s.hall->hallName) + (size.empty() ? "" : "(" + size + ")");
    }
    // A showtime without a display price shows none and cannot be bought.
    if (s.displayPriceList.empty() || !s.displayPriceList[0])
        return t;
    const auto& first = *s.displayPriceList[0];
    ShowtimeRowTexts::Prices p;
    // The price paid is basic plus service, for example 3000 + 200 fen = 3200, and that total is
    // what the price label formats.
    p.firstPrice = Number::valueOrZero(first.priceBasic) + Number::valueOrZero(first.priceService);
    // A missing card id becomes 0, which is neither a card nor the -1 list price.
    p.cardId = first.cinemaCardId ? first.cinemaCardId->longValue() : 0;
    p.servicePrice = Number::valueOrZero(first.priceService);
    t.cardName = showtimeText(first.cinemaCardName);
    // With no card name, the name handed to seat choice falls back to "非会员" while the label stays
    // empty.
    p.strVersionName = t.cardName.empty() ? "非会员" : t.cardName;
    t.price = "¥" + Tool::yuanOfFen(p.firstPrice);
    t.prices = p;
    if (s.displayPriceList.size() >= 2 && s.displayPriceList[1]) {
        const auto& second = *s.displayPriceList[1];
        std::string amount = "¥" + Tool::yuanOfFen(Number::valueOrZero(second.priceBasic) + Number::valueOrZero(second.priceService));
        // Only card id -1 marks the list price, shown as "原价 " and struck through. Any other id,
        // or a missing one, shows the second entry's card name, which may be empty.
        bool listPrice = second.cinemaCardId && second.cinemaCardId->longLongValue() == -1;
        t.secondPrice = listPrice ? "原价 " + amount : showtimeText(second.cinemaCardName) + " " + amount;
        t.secondPriceStruck = listPrice;
    }
    return t;
}

std::optional<size_t> ShowtimeCell::nextDayRow(const std::vector<std::shared_ptr<ShowTimesModel>>& showtimes)
{
    for (size_t i = 0; i < showtimes.size(); ++i) {
        if (!showtimes[i])
            continue;
        int hour = startHour(*showtimes[i]);
        // Rows whose hour is unknown (-1) are skipped. The first row in list order that starts
        // from 00 to 05 wins, even if an earlier-starting one comes later in the list.
        if (hour >= 0 && hour <= 5)
            return i;
    }
    return std::nullopt;
}

ShowtimeCell::ShowtimeCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setBackgroundColor(Color::white(1, 1));
    contentView()->setBackgroundColor(Color::white(1, 1));
    setSelectionStyle(TableViewCellSelectionStyle::None);
    // The large font size is fixed when the cell is built, and updateFrame asks for the same value
    // again for label heights.
    const double large = largeFontSize();
    _imageShowtimeType = ImageView::create();
    _labelPlayStartTime = makeLabel(Color::black(), large);
    _labelPlayEndTime = makeLabel(kShowtimeGrey, 12);
    _labelLanguageAndVersion = makeLabel(Color::black(), large);
    _labelHallName = makeLabel(kShowtimeGrey, 12);
    _labelPrice = makeLabel(Color::black(), large, TextAlignment::Right);
    _labelCardName = makeLabel(Color::black(), 12, TextAlignment::Right);
    _labelOldPrice = LPLabel::create();
    _labelOldPrice->setTextColor(kShowtimeGrey);
    _labelOldPrice->setFont(Font::systemFont(12));
    _labelOldPrice->setTextAlignment(TextAlignment::Right);
    _labelOldPrice->setStrikeThroughColor(kShowtimeGrey);
    // Strike-through starts off; setTexts turns it on only for a list price.
    _labelOldPrice->setStrikeThroughEnabled(false);

    _nextDayBand = View::create();
    _nextDayBand->setBackgroundColor(kShowtimeBand);
    auto nextDay = makeLabel(kShowtimeGrey, 12);
    // The "次日" label is 12 points high inside a band whose height is space, which is 15 on the
    // next-day row.
    nextDay->setFrame(Rect { 25, 0, 50, 12 });
    nextDay->setText("次日");
    _nextDayBand->addSubview(nextDay);
    _separatorView = View::create();
    _separatorView->setBackgroundColor(kShowtimeBand);

    // Every subview is added once here. setTexts and updateFrame only change them, so a reused
    // cell never gains duplicates.
    for (const std::shared_ptr<View>& v :
         std::initializer_list<std::shared_ptr<View>> { _nextDayBand, _imageShowtimeType, _labelPlayStartTime,
                                                        _labelPlayEndTime, _labelLanguageAndVersion, _labelHallName,
                                                        _labelPrice, _labelCardName, _labelOldPrice, _separatorView })
        contentView()->addSubview(v);
}

void ShowtimeCell::setTexts(const ShowtimeRowTexts& t)
{
    _labelPlayStartTime->setText(t.startTime);
    _labelPlayEndTime->setText(t.endTime);
    _imageShowtimeType->setImage(t.icon.empty() ? Image() : Image::named(t.icon));
    _labelLanguageAndVersion->setText(t.languageAndVersion);
    _labelHallName->setText(t.hall);
    _labelPrice->setText(t.price);
    _labelCardName->setText(t.cardName);
    _labelOldPrice->setText(t.secondPrice);
    _labelOldPrice->setStrikeThroughEnabled(t.secondPriceStruck);
    // Without prices, the price fields are reset to Prices' defaults (0, 0, 0, ""), so a reused
    // cell cannot hand on a previous row's price.
    hasPrice = t.prices.has_value();
    const ShowtimeRowTexts::Prices none;
    const auto& p = t.prices ? *t.prices : none;
    firstPrice = p.firstPrice;
    cardId = p.cardId;
    servicePrice = p.servicePrice;
    strVersionName = p.strVersionName;
}

void ShowtimeCell::updateFrame()
{
    const double w = Device::current().screenWidth();
    const double s = space;
    const double large = largeFontSize();
    const bool wide = w > 320;
    // With space 0 the band is hidden and everything below starts at y = 0.
    _nextDayBand->setHidden(s <= 0);
    _nextDayBand->setFrame(Rect { 0, 0, w, s });
    // Example: space 15 gives 85, and with a separator 95, the same as rowHeight(15, true).
    double contentHeight = 70 + s;

    // Each y is offset by space, so the row's content sits below the band.
    _imageShowtimeType->setFrame(Rect { 6, s + 22, 12, 12 });
    _labelPlayStartTime->setFrame(Rect { 25, s + 20, 60, large });
    _labelPlayEndTime->setFrame(Rect { 25, _labelPlayStartTime->bottom() + 8, 60, 12 });
    // Narrow screens place the info column just after the time column, at 25 + 60 + 25 = 110; wide
    // ones place it at 117.
    const double infoX = wide ? 117 : _labelPlayStartTime->right() + 25;
    _labelLanguageAndVersion->setFrame(Rect { infoX, _labelPlayStartTime->top(), 150, large });
    _labelHallName->setFrame(Rect { infoX, _labelPlayEndTime->top(), wide ? 150.0 : 110.0, 12 });

    // The price is sized to its text and right-aligned 15 points from the screen edge: with w =
    // 375 and a width of 40, it sits at x = 320.
    _labelPrice->sizeToFit();
    const double priceWidth = _labelPrice->width();
    _labelPrice->setFrame(Rect { w - 15 - priceWidth, _labelPlayStartTime->top(), priceWidth, large });
    // The card name ends 5 points left of the price and is centred on its line, since 12 high
    // means centerY − 6.
    _labelCardName->setFrame(Rect { _labelPrice->left() - 5 - 150, _labelPrice->centerY() - 6, 150, 12 });
    _labelOldPrice->sizeToFit();
    const double oldWidth = _labelOldPrice->width();
    _labelOldPrice->setFrame(Rect { w - 15 - oldWidth, _labelPlayEndTime->top(), oldWidth, 12 });

    _separatorView->setHidden(!hasSeparatorView);
    // The separator always sits at the bottom of the 70 + space content; it only adds height when
    // it is shown.
    _separatorView->setFrame(Rect { 0, contentHeight, w, 10 });
    if (hasSeparatorView)
        contentHeight += 10;
    contentView()->setFrame(Rect { 0, 0, w, contentHeight });
}
