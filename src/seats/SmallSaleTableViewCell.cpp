/*
 * Builds and lays out one concession row. The constructor creates a fixed set of views positioned
 * by screen width. `setCellData` fills the texts from a `SmallSaleModel`. `setCellFrame` then
 * sizes the description and moves everything below and beside it, so the owner must call it after
 * `setCellData`; the table also relies on it for row heights. Taps on plus or minus go through
 * `onButtonCount` to the weakly held delegate, which owns the count and the total.
 */
#include "seats/SmallSaleTableViewCell.h"

#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/sdk/Analytics.h"

#include <fmt/format.h>

namespace {
// Shared grey for the secondary texts: black at 60% opacity.
const Color kSaleFaded = Color::white(0, 0.6);

// Creates a label with the given font size, colour and alignment, and adds it to `on`.
std::shared_ptr<Label> label(const std::shared_ptr<View>& on, const Rect& frame, double size, const Color& color,
                             TextAlignment alignment = TextAlignment::Left)
{
    auto l = Label::create(frame);
    l->setFont(Font::systemFont(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    on->addSubview(l);
    return l;
}

} // namespace

std::shared_ptr<SmallSaleTableViewCell> SmallSaleTableViewCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<SmallSaleTableViewCell>(reuseIdentifier);
    // The button handlers capture the cell weakly, so the buttons the cell owns do not keep the
    // cell alive.
    std::weak_ptr<SmallSaleTableViewCell> weak = cell;
    for (const auto& button : { cell->btnPlus, cell->btnMinus })
        button->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
            if (auto self = weak.lock())
                self->onButtonCount(static_cast<Button&>(sender));
        });
    return cell;
}

SmallSaleTableViewCell::SmallSaleTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    // Every horizontal position is derived from the screen width `S`. The right-hand texts end at
    // S - 48, which leaves a 48-point column for the plus button.
    const double S = Device::current().screenWidth();
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clear());
    auto content = contentView();
    content->setBackgroundColor(Color::clear());

    // The white card starts 10 points down, leaving a gap above each row. Its height of 127 is
    // only a starting value; `setCellFrame` recomputes it.
    backView = View::create(Rect { 0, 10, S, 127 });
    backView->setBackgroundColor(Color::white());
    content->addSubview(backView);

    _imageLogo = ImageView::create(Rect { 15, 15, 27, 27 });
    _imageLogo->setCornerRadius(13.5);
    _imageLogo->setClipsToBounds(true);
    backView->addSubview(_imageLogo);
    _labelSaleName = label(backView, Rect { 65, 15, 180, 14 }, 14, Color::black());
    _labelSaleType = label(backView, Rect { 65, 36, 160, 12 }, 12, kSaleFaded);
    _labelFirstPrice = label(backView, Rect { S - 148, 15, 100, 14 }, 14, Color::black(), TextAlignment::Right);
    // The card-name label starts with an empty frame; `setCellFrame` places it next to the price
    // once the price width is known.
    _labelCardName = label(backView, Rect {}, 12, Color::black(), TextAlignment::Right);
    _labelSecondPrice = LPLabel::create(Rect { S - 148, 36, 100, 12 });
    _labelSecondPrice->setFont(Font::systemFont(12));
    _labelSecondPrice->setTextColor(kSaleFaded);
    _labelSecondPrice->setTextAlignment(TextAlignment::Right);
    _labelSecondPrice->setStrikeThroughEnabled(true);
    _labelSecondPrice->setStrikeThroughColor(Color::white(0, 0.3));
    backView->addSubview(_labelSecondPrice);
    auto separator = View::create(Rect { 20, 59, S - 20, 1 });
    separator->setBackgroundColor(Color::white(229.0 / 255.0, 1));
    backView->addSubview(separator);
    _labelSaleDetail = label(backView, Rect { 65, 75, 160, 14 }, 14, Color::black());
    _labelEndTime = label(backView, Rect { 65, 100, 200, 12 }, 12, kSaleFaded);
    _labelCount = label(backView, Rect { S - 148, 80, 100, 14 }, 14, Color::black(), TextAlignment::Right);

    // The tags are what `onButtonCount` reads: 0 is plus, 1 is minus. Both buttons get their
    // frames only in `setCellFrame`.
    btnPlus = Button::create();
    btnPlus->setTag(0);
    btnPlus->setImage(Image::named("saleplus.png"));
    btnMinus = Button::create();
    btnMinus->setTag(1);
    btnMinus->setImage(Image::named("saleminus.png"));
    for (const auto& button : { btnPlus, btnMinus }) {
        button->setBackgroundColor(Color::clear());
        backView->addSubview(button);
    }
}

void SmallSaleTableViewCell::setCellData(const std::shared_ptr<SmallSaleModel>& row)
{
    // The model is kept so that a later tap reports this exact row to the delegate.
    _smallSaleModel = row;
    const SmallSaleModel empty;
    // A null row shows the values of a default-constructed model instead of failing.
    const SmallSaleModel& r = row ? *row : empty;
    // The icon is always the same local picture, whatever the row.
    _imageLogo->setImage(Image::named("image_icon2.png"));
    _labelSaleName->setText(r._strSaleName);
    _labelSaleType->setText(r._strSaleType);
    _labelSaleDetail->setText(r._strSaleDetail);
    _labelFirstPrice->setText(fmt::format("¥{}", Tool::yuanOfFen(r._price)));
    _labelCardName->setText(r._strCardName);
    // The struck-through list price is shown only when it is above zero; otherwise the label is
    // emptied, so a reused cell loses the old value.
    _labelSecondPrice->setText(r._secondPrice > 0 ? fmt::format("原价 ¥{}", Tool::yuanOfFen(r._secondPrice)) : std::string());
    _labelEndTime->setText(r._strEndTime);
    _labelCount->setText(std::to_string(r._count));
}

void SmallSaleTableViewCell::setCellFrame()
{
    const double S = Device::current().screenWidth();
    // The description wraps by character with 6 points between lines; one short line keeps the
    // plain 14-point look.
    const std::string detail = _labelSaleDetail->text();
    _labelSaleDetail->setFrame(Rect { 65, 75, 160, 14 });
    _labelSaleDetail->setNumberOfLines(0);
    _labelSaleDetail->setLineBreakMode(LineBreakMode::CharWrap);
    Tool::setLabelSpacing(_labelSaleDetail, 6, TextAlignment::Left);
    // The height check reads whatever height `Tool::setLabelSpacing` left on the label; under 25
    // points means a single line.
    if (_labelSaleDetail->height() < 25) {
        _labelSaleDetail->setText(detail);
        _labelSaleDetail->setNumberOfLines(1);
        _labelSaleDetail->setFont(Font::systemFont(14));
        _labelSaleDetail->setFrame(Rect { 65, 75, 160, 14 });
    }
    // Each step stacks below the previous one. With a one-line description ending at 89, the end
    // time sits at 100 and ends at 112, the card is 127 high starting at 10, and the content view
    // is 137 high: 10 above the card plus 15 below it.
    _labelEndTime->setFrame(Rect { 65, _labelSaleDetail->bottom() + 11, 200, 12 });
    backView->setFrame(Rect { 0, 10, S, _labelEndTime->bottom() + 15 });
    contentView()->setFrame(Rect { 0, 0, S, _labelEndTime->bottom() + 25 });

    // The price label is exactly as wide as its text and keeps its right edge at S - 48. The card
    // name, 150 wide, ends 5 points to its left.
    const double priceWidth =
        Tool::boundingRectWithSize(_labelFirstPrice->text(), _labelFirstPrice->font(), Size { 1000, 14 }).width;
    _labelFirstPrice->setFrame(Rect { S - 48 - priceWidth, 15, priceWidth, 14 });
    _labelCardName->setFrame(Rect { _labelFirstPrice->left() - 5 - 150, _labelFirstPrice->top() + 1, 150, 12 });

    // Vertically centres the count in the space below the separator. For a card 127 high: (127 -
    // 74) * 0.5 + 60 = 86.5. The 48-point buttons start 17 points above that, at 69.5.
    const double countY = (backView->height() - 74) * 0.5 + 60;
    _labelCount->setFrame(Rect { S - 148, countY, 100, 14 });
    const double zeroWidth = Tool::boundingRectWithSize("0", _labelCount->font(), Size { 100, 14 }).width;
    btnPlus->setFrame(Rect { S - 48, countY - 17, 48, 48 });
    // Minus sits one digit's width further left than the plus button, so a one-digit count,
    // right-aligned at S - 48, falls between the two buttons.
    btnMinus->setFrame(Rect { S - zeroWidth - 96, countY - 17, 48, 48 });
}

void SmallSaleTableViewCell::onButtonCount(const Button& button)
{
    // Without a delegate the tap is ignored and no analytics event is sent.
    auto delegate = saleCellDelegate.lock();
    if (!delegate)
        return;
    // Any tag other than 0 counts as minus.
    const bool plus = button.tag() == 0;
    Analytics::event(plus ? "goodsSelectionEventClickGoodsQuantityAdd" : "goodsSelectionEventClickGoodsQuantitySubtract");
    delegate->changeValue(_smallSaleModel, plus);
}
