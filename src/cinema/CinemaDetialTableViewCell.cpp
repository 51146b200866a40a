/*
 * Lays out one reusable row of the cinema information panel and builds the list of map apps for
 * the cinema's address. setCinemaExplainCellFrame hides every subview, then shows and places only
 * what its row needs, and leaves the row's height in _contentHeight. The static counts give the
 * panel its row numbering: the cinema rows first, then the features heading, then one row per
 * feature. A tap on the address goes through toMapNav, availableMapsApps and the action sheet
 * callbacks, which read the model and the _arrayMap saved by the last setup. A tap on the
 * announcement folds or unfolds it and reports the new height through the delegate.
 */
#include "CinemaDetialTableViewCell.h"

#include "core/Tool.h"
#include "platform/device/SystemServices.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"

#include <QUrl>
#include <cmath>
#include <fmt/format.h>

namespace {
// The grey shared by the body text, the badge label and the badge border.
const Color kText = Color::rgb(172, 172, 172);
constexpr double kIconX = 17.5;
constexpr double kIconSize = 22.5;
// The text column starts 7 points right of the icon: 17.5 + 22.5 + 7 = 47.
constexpr double kTextX = kIconX + kIconSize + 7;

// A missing string and an empty one both count as absent, so the rows treat them alike.
bool filled(const std::optional<std::string>& text) { return text && !text->empty(); }

// A coordinate text as the single-precision number it always was, with six decimals.
std::string coordinate(const std::optional<std::string>& text)
{
    // A missing or non-numeric text gives 0, which prints as 0.000000. Because the value passes
    // through float, the six decimals can show float rounding rather than the digits of the text.
    const float value = text ? QString::fromStdString(*text).toFloat() : 0.0f;
    return fmt::format("{:.6f}", value);
}

// The address as one query value: "&", "|", "=" and the like cannot change the link.
std::string queryValue(const std::optional<std::string>& text)
{
    // Percent-encodes every byte except letters, digits and - . _ ~. An address "A&B" becomes
    // "A%26B", and non-ASCII text becomes the %XX bytes of its UTF-8.
    return QUrl::toPercentEncoding(QString::fromStdString(text.value_or(""))).toStdString();
}

// Escapes what a link may not hold (blanks, non-ASCII, quotes, "|" ...) and leaves "%" alone,
// so the already encoded address is not encoded twice.
std::string escapeLink(const std::string& link)
{
    // The test below already escapes bytes under 0x20, 0x7f and bytes of 0x80 or above; this set
    // adds the printable ASCII characters a link may not hold.
    static const std::string unsafe = " \"<>\\^`{|}";
    std::string out;
    // Works byte by byte, so a Chinese character of the template (three UTF-8 bytes) becomes three
    // %XX groups, and "|" becomes %7C.
    for (unsigned char c : link) {
        if (c >= 0x80 || c < 0x20 || c == 0x7f || unsafe.find(char(c)) != std::string::npos)
            out += fmt::format("%{:02X}", c);
        else
            out += char(c);
    }
    return out;
}
} // namespace

// Entry 0 always has an empty url, which actionSheetClickedButtonIndex takes to mean the system
// map. The other entries follow in the order they are pushed, so the sheet's button index is the
// array index.
Json cinemaMapEntries(const CinemaModel& model, const std::function<bool(const std::string&)>& canOpen)
{
    Json entries = Json::array();
    entries.push_back({ { "name", "使用系统自带地图导航" }, { "url", "" } });
    // The address is encoded once here and serves as the destination name in both links;
    // escapeLink leaves its % signs as they are.
    const std::string name = queryValue(model.address);
    // A link is offered only when canOpen accepts its scheme, so the array holds one to three
    // entries.
    if (canOpen("baidumap://map/")) {
        // This link takes the d-prefixed coordinates as its destination; the next link takes the
        // plain latitude and longitude.
        const std::string link = fmt::format("baidumap://map/direction?origin=我的位置&destination=latlng:{},{}|name:{}"
                                             "&mode=driving&src=Velmora科技|Orvandel",
                                             coordinate(model.dlatitude), coordinate(model.dlongitude), name);
        entries.push_back({ { "name", "使用百度地图导航" }, { "url", escapeLink(link) } });
    }
    if (canOpen("iosamap://")) {
        const std::string link = fmt::format("iosamap://path?sourceApplication=Orvandel&sid=BGVIS1&slat=&slon=&sname="
                                             "&did=BGVIS2&dlat={}&dlon={}&dname={}&dev=0&m=0&t=0",
                                             coordinate(model.latitude), coordinate(model.longitude), name);
        entries.push_back({ { "name", "使用高德地图导航" }, { "url", escapeLink(link) } });
    }
    return entries;
}

// Rows 0 to 4 are always counted, even when their field is missing, in which case the row draws
// nothing. The announcement adds row 5.
long CinemaDetialTableViewCell::cinemaCellCount(const CinemaModel& model) { return filled(model.cinemaNotice) ? 6 : 5; }

long CinemaDetialTableViewCell::featureCellCount(const CinemaModel& model)
{
    // One heading row plus one row per feature: three features give 4. The feature rows come right
    // after the cinema rows.
    return model.featureList.empty() ? 0 : long(model.featureList.size()) + 1;
}

CinemaDetialTableViewCell::CinemaDetialTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setBackgroundColor(Color::clear());
    contentView()->setBackgroundColor(Color::clear());
    setSelectionStyle(TableViewCellSelectionStyle::None);

    // The subviews are made once and reused for every row type. Their frames start empty and are
    // set for each row by setCinemaExplainCellFrame.
    _imageHead = ImageView::create(Rect {});
    _labelExplain = Label::create();
    _labelExplain->setFont(Font::systemFont(14));
    _labelExplain->setTextColor(kText);
    _labelExplain->setNumberOfLines(0);
    _labelExplain->setLineBreakMode(LineBreakMode::CharWrap);
    // Not added here: it goes into _imageHead only when a feature row first needs it.
    _labelImageExplain = Label::create();
    _labelImageExplain->setFont(Font::systemFont(10));
    _labelImageExplain->setTextColor(kText);
    _labelImageExplain->setTextAlignment(TextAlignment::Center);
    _btnLocation = Button::create(Rect {});
    _btnLocation->setHidden(true);
    _btnLocation->addTarget(ControlEvent::TouchUpInside, [this](Control&) { toMapNav(); });
    _imageLeftArrow = ImageView::create(Rect {});
    _imageLeftArrow->setImage(Image::named("image_downArrow.png"));
    // The down-arrow image, turned three quarters of a turn, sits inside the address button and
    // moves with it.
    _imageLeftArrow->setTransform(Transform::makeRotation(3 * M_PI / 2));
    _btnLocation->addSubview(_imageLeftArrow);
    _btnExpand = Button::create(Rect {});
    _btnExpand->setHidden(true);
    // The button covers the announcement, so a tap anywhere on the text toggles the fold.
    _btnExpand->addTarget(ControlEvent::TouchUpInside, [this](Control&) { expandBtnTouch(); });
    _imageArrow = ImageView::create(Rect {});
    _imageArrow->setImage(Image::named("image_downArrow.png"));
    _imageArrow->setHidden(true);
    _labelLine = Label::create();
    _labelLine->setBackgroundColor(Color::rgb(42, 47, 50));
    _labelLine->setHidden(true);
    // The order is the drawing order: the line sits lowest, and the expand button is added last so
    // it lies over the text and receives its taps.
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>> {
             _labelLine, _imageHead, _labelExplain, _btnLocation, _imageArrow, _btnExpand })
        contentView()->addSubview(v);
}

// Cells are reused across rows, so each setup starts with every subview hidden and a height of 0.
// A row whose field is missing returns right after this and stays empty.
void CinemaDetialTableViewCell::hideAll()
{
    _imageHead->setHidden(true);
    _labelExplain->setHidden(true);
    _btnLocation->setHidden(true);
    _btnExpand->setHidden(true);
    _imageArrow->setHidden(true);
    _labelLine->setHidden(true);
    _contentHeight = 0;
}

double CinemaDetialTableViewCell::spacedText(const std::string& text, double x, double y, double width)
{
    _labelExplain->setHidden(false);
    // A height of 0 lets the text decide the height; the width decides where lines wrap.
    _labelExplain->setFrame({ x, y, width, 0 });
    _labelExplain->setText(text);
    Tool::setLabelSpacing(_labelExplain, 2, TextAlignment::Left);
    // The label sized itself to the text; keep the width it was given.
    const double h = _labelExplain->frame().height();
    _labelExplain->setFrame({ x, y, width, h });
    return h;
}

// The model and index path are stored before any early return, because the map and fold handlers
// read them later.
void CinemaDetialTableViewCell::setCinemaExplainCellFrame(const std::shared_ptr<CinemaModel>& model,
                                                          const IndexPath& indexPath, bool isExpand)
{
    _cinemaModel = model;
    _indexPath = indexPath;
    hideAll();
    if (!model)
        return;
    const CinemaModel& m = *model;
    // Widths come from the screen width, not from the cell's bounds.
    const double W = Device::current().screenWidth();
    const long cinemaRows = cinemaCellCount(m);
    const long row = indexPath.row;
    // Every icon sits at x 17.5 in a 22.5 square. The address row passes y 27; the other rows pass
    // 0.
    auto icon = [&](const char* name, double y) {
        _imageHead->setImage(Image::named(name));
        _imageHead->setFrame({ kIconX, y, kIconSize, kIconSize });
        _imageHead->setHidden(false);
    };
    // Clears any attributed text left by a spaced row, then sets one 18-point-high line in the
    // text column; rows 3 and 4 make the row 28 high.
    auto singleLine = [&](const std::string& text) {
        _labelExplain->setAttributedText(std::nullopt);
        _labelExplain->setText(text);
        _labelExplain->setFrame({ kTextX, 5, W - 60, 18 });
        _labelExplain->setHidden(false);
    };

    // Row 0 is the name, always drawn, and 48 high: 23 from the top plus the 25 of the label.
    if (row == 0) {
        _labelExplain->setText(m.cinemaName.value_or(""));
        _labelExplain->setFont(Font::systemFont(18));
        _labelExplain->setTextColor(Color::white());
        _labelExplain->setFrame({ 18, 23, W - 60, 25 });
        _labelExplain->setHidden(false);
        _contentHeight = 48;
    } else if (row == 1) {
        if (!filled(m.address))
            return;
        icon("image_Location.png", 27);
        // The address text starts 3 below the icon; the width W-84.5 leaves room for the arrow.
        const double h = spacedText(*m.address, kTextX, 30, W - 84.5);
        // The button spans from x 18 over both icon and text, so the whole address is tappable.
        // Its arrow sits 18 from the button's right edge, centred on the text height.
        _btnLocation->setFrame({ 18, 30, W - 35, h });
        _imageLeftArrow->setFrame({ W - 35 - 18, (h - 18) / 2, 18, 18 });
        _btnLocation->setHidden(false);
        // The row is 30 above the text plus 12 below it, so a 40-point text gives 82.
        _contentHeight = h + 42;
    } else if (row == 2) {
        if (m.phoneNumberList.empty())
            return;
        std::string joined;
        for (size_t i = 0; i < m.phoneNumberList.size(); ++i)
            joined += m.phoneNumberList[i] + (i + 1 < m.phoneNumberList.size() ? " ; " : "");
        icon("image_phoneIcon.png", 0);
        _contentHeight = spacedText(joined, kTextX, 5, W - 60) + 13;
    } else if (row == 3) {
        // A missing count counts as 0. The row shows when either count is positive and names only
        // the positive ones.
        const long long halls = m.hallCount ? m.hallCount->longLongValue() : 0;
        const long long seats = m.seatCount ? m.seatCount->longLongValue() : 0;
        if (halls <= 0 && seats <= 0)
            return;
        icon("image_seatIcon.png", 0);
        if (halls > 0 && seats > 0)
            singleLine(fmt::format("{}个厅 {}个座位", m.hallCount->stringValue(), m.seatCount->stringValue()));
        else if (halls > 0)
            singleLine(fmt::format("{}个厅", m.hallCount->stringValue()));
        else
            singleLine(fmt::format("{}个座位", m.seatCount->stringValue()));
        _contentHeight = 28;
    } else if (row == 4) {
        // The hours need both ends; if either is missing, the row stays empty.
        if (!filled(m.businessStartTime) || !filled(m.businessEndTime))
            return;
        icon("image_timeIcon.png", 0);
        singleLine(fmt::format("{}—{}", *m.businessStartTime, *m.businessEndTime));
        _contentHeight = 28;
    } else if (row == 5 && cinemaRows == 6) {
        icon("image_aboutIcon.png", 0);
        const double h = spacedText(*m.cinemaNotice, kTextX, 5, W - 60);
        // The full height is kept so foldText can restore it when unfolding.
        _explainHeight = h;
        // isExpand true draws the folded form. _isChange records what expandBtnTouch will switch
        // to: false unfolds, true folds.
        if (isExpand) {
            _isChange = false;
            // Text 55 high or less is shown whole, with no arrow or button, and the row ends at
            // the text's bottom, 5 + h.
            if (h > kFoldHeight) {
                foldText(true);
                _imageArrow->setTransform(Transform::identity());
                _imageArrow->setFrame({ (W - 18) / 2, 62, 18, 18 });
                _imageArrow->setHidden(false);
                // In the folded form the label is cut to 55, the arrow sits at 62, and the button
                // runs from 5 to 85 over text and arrow, so the row is 85 high.
                _btnExpand->setFrame({ kTextX, 5, W - 60, 80 });
                _btnExpand->setHidden(false);
                _contentHeight = _btnExpand->frame().maxY();
            } else {
                _contentHeight = _labelExplain->frame().maxY();
            }
        } else {
            _isChange = true;
            _imageArrow->setTransform(Transform::makeRotation(M_PI));
            // In the unfolded form the arrow sits 2 below the text's bottom (5 + h), and the
            // button runs to h + 30. The row is h + 31, so a 100-point text gives 131.
            _imageArrow->setFrame({ (W - 18) / 2, h + 7, 18, 18 });
            _imageArrow->setHidden(false);
            _btnExpand->setFrame({ kTextX, 5, W - 60, h + 25 });
            _btnExpand->setHidden(false);
            _contentHeight = _btnExpand->frame().maxY() + 1;
        }
    } else if (row == cinemaRows && !m.featureList.empty()) {
        const auto& first = m.featureList.front();
        if (!first || !filled(first->featureDesc))
            return;
        _labelLine->setFrame({ 18, 20, W - 36, 1 });
        _labelLine->setHidden(false);
        _labelExplain->setText("影院特色");
        _labelExplain->setFont(Font::systemFont(16));
        _labelExplain->setTextColor(Color::white());
        _labelExplain->setFrame({ 18, 42, W - 60, 25 });
        _labelExplain->setHidden(false);
        // The line sits at 20 and the title runs from 42 to 67, with 16 below it: 83 in all.
        _contentHeight = 83;
    } else if (row > cinemaRows) {
        // Feature rows follow the heading: with 6 cinema rows, row 8 shows feature 1.
        const size_t index = size_t(row - cinemaRows - 1);
        if (index >= m.featureList.size())
            return;
        const auto& feature = m.featureList[index];
        if (!feature || !filled(feature->featureDesc))
            return;
        // The badge: the feature's name in a frame with semicircular ends.
        _imageHead->setImage(Image());
        _imageHead->setFrame({ kIconX, 0, 68, 16.5 });
        _imageHead->setBorderWidth(1);
        _imageHead->setBorderColor(kText);
        _imageHead->setCornerRadius(16.5 / 2);
        _imageHead->setHidden(false);
        _labelImageExplain->setText(feature->featureName.value_or(""));
        _labelImageExplain->setFrame({ 0, 0, 68, 16 });
        // The badge label is added once and stays inside _imageHead from then on.
        if (!_labelImageExplain->superview())
            _imageHead->addSubview(_labelImageExplain);
        // The description starts 15 right of the 68-wide badge, at x 100.5. The row is the
        // description's height plus 15.
        _contentHeight = spacedText(*feature->featureDesc, kIconX + 68 + 15, 0, W - 119) + 15;
    }
}

void CinemaDetialTableViewCell::foldText(bool fold)
{
    // Folded, the text shows the lines that fit in 55 points from its top, the last one cut
    // with "…"; unfolded, all of it.
    const double lineHeight = _labelExplain->font().lineHeight() + 2;
    // The line count is (55 + 2) divided by the height of one spaced line; if a line takes 19
    // points, 57/19 gives 3 lines. At least 1 line is kept for large fonts, and 0 when unfolded
    // means no limit.
    _labelExplain->setNumberOfLines(fold ? std::max(1, int((kFoldHeight + 2) / lineHeight)) : 0);
    _labelExplain->setLineBreakMode(fold ? LineBreakMode::TruncateTail : LineBreakMode::CharWrap);
    // The height goes back to the full text height saved by the last setup, or down to 55.
    _labelExplain->setHeight(fold ? kFoldHeight : _explainHeight);
}

void CinemaDetialTableViewCell::expandBtnTouch()
{
    const double W = Device::current().screenWidth();
    // _isChange is false after the folded form was drawn, so this call unfolds; when it is true,
    // the call folds.
    foldText(_isChange);
    const double bottom = _labelExplain->frame().maxY();
    _imageArrow->setFrame({ (W - 18) / 2, bottom + 2, 18, 18 });
    // After the switch, the button becomes a strip 150 wide and 10 high at the right, 13 below the
    // text.
    _btnExpand->setFrame({ W - 150, bottom + 13, 150, 10 });
    // Reports the strip's bottom as the new row height, together with _isChange; for folded text
    // that is 5 + 55 + 23 = 83.
    setReloadCell(_btnExpand->frame().maxY(), _isChange);
}

void CinemaDetialTableViewCell::setReloadCell(double height, bool isExpand)
{
    // The delegate is held weakly; if the panel is gone, the height is dropped.
    if (auto d = _delegete.lock())
        d->reloadCell(height, isExpand, _indexPath);
}

void CinemaDetialTableViewCell::availableMapsApps()
{
    // Starts the page-view log that actionSheetCancel ends.
    Analytics::beginLogPageView("进入影院导航方式选择页");
    // The entries are rebuilt on every tap. The callback asks the application whether each scheme
    // can be opened.
    _arrayMap = cinemaMapEntries(*_cinemaModel,
                                 [](const std::string& url) { return Application::shared().canOpenURL(url); });
}

void CinemaDetialTableViewCell::toMapNav()
{
    if (!_cinemaModel)
        return;
    // The entries must exist before the sheet is made, because the sheet is given _arrayMap.
    availableMapsApps();
    // shared_from_this needs the cell to be held by a shared_ptr, as create provides. The sheet
    // gets the cell as its delegate.
    auto sheet = SlideUpActionSheet::create(std::nullopt,
                                            std::static_pointer_cast<CinemaDetialTableViewCell>(shared_from_this()),
                                            "取消", _arrayMap);
    sheet->show();
}

void CinemaDetialTableViewCell::actionSheetClickedButtonIndex(SlideUpActionSheet&, long index)
{
    Analytics::event("mainEvent15");
    // The index is checked against the entries of the last availableMapsApps call; a negative or
    // out-of-range index does nothing.
    if (!_cinemaModel || index < 0 || size_t(index) >= _arrayMap.size())
        return;
    // An index above 0 opens its stored link. Index 0, whose url is empty, opens the system map
    // instead.
    if (index > 0) {
        Application::shared().openURL(_arrayMap[size_t(index)].value("url", ""));
        return;
    }
    const CinemaModel& m = *_cinemaModel;
    MapItem cinema;
    // A missing coordinate gives 0, and so does a non-numeric one, since the parse fails to 0.
    cinema.coordinate.latitude = m.latitude ? QString::fromStdString(*m.latitude).toDouble() : 0;
    cinema.coordinate.longitude = m.longitude ? QString::fromStdString(*m.longitude).toDouble() : 0;
    cinema.name = m.address.value_or("");
    // The route runs by car from the current location to the cinema, labelled with its address.
    Maps::openMapsWithItems({ MapItem::forCurrentLocation(), cinema }, { kDirectionsModeDriving, true });
}

void CinemaDetialTableViewCell::actionSheetCancel(SlideUpActionSheet&)
{
    // Closes the page-view log begun in availableMapsApps.
    Analytics::event("mainEvent16");
    Analytics::endLogPageView("退出影院导航方式选择页");
}
