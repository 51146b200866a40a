/*
 * Shows one followed cinema as a table row and rebuilds its layout whenever it is given a model.
 * create() builds the row and subscribes it to the edit notification, whose payload turns the
 * check image on or off. The constructor adds every subview once, at fixed or empty frames;
 * cellText() then sets texts, visibility and frames in one of two layouts, chosen by whether the
 * model is the current cinema. A press on the row's button goes to the weakly held
 * ChangeCinemaDelegate, which reads the button's tag and title to decide what to do.
 */
#include "MineCinemaTableViewCell.h"

#include "CinemaRowParts.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Font.h"

#include <fmt/format.h>

namespace {
const Color kCinemaCellGrey = Color::rgb(172, 172, 172);
} // namespace

std::shared_ptr<MineCinemaTableViewCell> MineCinemaTableViewCell::create()
{
    auto cell = std::make_shared<MineCinemaTableViewCell>(kReuseIdentifier);
    std::weak_ptr<MineCinemaTableViewCell> weak = cell;
    // The handler holds the cell only weakly, so the subscription never keeps a row alive; once
    // the cell is gone the handler returns at once.
    NotificationCenter::defaultCenter().addObserver(cell, kEditNotification, [weak](const Notification& n) {
        auto self = weak.lock();
        if (!self)
            return;
        // Only a Json object payload whose "edit" is exactly "YES" turns editing on; a missing or
        // non-Json object, or any other value such as "NO", turns it off.
        const auto* object = std::any_cast<Json>(&n.object);
        const bool edit = object && object->is_object() && object->value("edit", "") == "YES";
        self->setEdits(edit);
    });
    return cell;
}

MineCinemaTableViewCell::MineCinemaTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    // Only the check image and the button get final frames here, pinned to the right edge of the
    // screen width; the other subviews get theirs in cellText().
    const double W = Device::current().screenWidth();
    styleCinemaRow(*this);

    _labelTitle = cinemaRowLabel(Font::systemFont(14), Color::white());
    _labelDistance = cinemaRowLabel(Font::systemFont(12), Color::white(1, 0.6));
    _labelDistance->setTextAlignment(TextAlignment::Right);
    _labelAddress = cinemaRowLabel(Font::systemFont(12), Color::white(1, 0.6));
    _imageViewCheck = ImageView::create(Rect { W - 45, 20, 32, 32 });
    _imageViewCheck->setImage(Image::named("photo_check_default.png"));
    _imageViewCheck->setHidden(true);
    _labelArrowPeople = cinemaRowLabel(Font::systemFont(12), Color::white(1, 0.6));
    _labelArrowPeople->setHidden(true);
    _labelDefault = cinemaRowLabel(Font::systemFont(12), Color::rgb(147, 214, 41));
    _viewBorderLine = View::create();
    _viewBorderLine->setBackgroundColor(Color::white(1, 0.1));
    _labelMax = cinemaRowLabel(Font::boldSystemFont(14), Color::white());
    _labelMax->setText("IMAX");
    _labelMax->setTextAlignment(TextAlignment::Right);
    _labelMax->setHidden(true);
    _imageViewPiao = ImageView::create(Rect {});
    _imageViewPiao->setImage(Image::named("image_piaoFont.png"));
    _imageViewPiao->setHidden(true);
    _imageViewGoods = ImageView::create(Rect {});
    _imageViewGoods->setImage(Image::named("image_shiFont.png"));
    _imageViewGoods->setHidden(true);
    _btnChangeCinema = Button::create(Rect { W - 60, 25, 46, 20 });
    _btnChangeCinema->setTitle("切换");
    _btnChangeCinema->setTitleColor(Color::white());
    _btnChangeCinema->setFont(Font::systemFont(12));
    _btnChangeCinema->setBorderWidth(1);
    _btnChangeCinema->setBorderColor(Color::rgb(72, 74, 80));
    _btnChangeCinema->setCornerRadius(10);
    _btnChangeCinema->setHidden(true);
    // The handler captures the raw cell pointer; the button belongs to the cell, so it cannot fire
    // after the cell is gone.
    _btnChangeCinema->addTarget(ControlEvent::TouchUpInside, [this](Control&) { onButtonChangeCinema(); });

    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>> {
             _labelTitle, _labelDistance, _labelAddress, _imageViewCheck, _labelArrowPeople, _labelDefault,
             _viewBorderLine, _labelMax, _imageViewPiao, _imageViewGoods, _btnChangeCinema })
        contentView()->addSubview(v);
}

// Removes every subscription of this cell by its address, pairing with the one made in create().
MineCinemaTableViewCell::~MineCinemaTableViewCell() { NotificationCenter::defaultCenter().removeObserver(this); }

AttributedString MineCinemaTableViewCell::peopleText(long long joinCount)
{
    const std::string count = std::to_string(joinCount);
    AttributedString text(fmt::format("周围有 {} 人常去这个影院", count));
    const long digits = long(count.size());
    // The ranges rely on the fixed text: 4 characters before the number, the digits, one space,
    // then 7 characters. For joinCount 23, count is "23", digits is 2 and the ranges are {0,4},
    // {4,2} and {7,7} over 14 characters; the space at index 6 keeps the label's own style.
    text.setFont(Font::systemFont(12), { 0, 4 });
    text.setColor(kCinemaCellGrey, { 0, 4 });
    text.setFont(Font::boldSystemFont(14), { 4, digits });
    text.setColor(Color::white(), { 4, digits });
    text.setFont(Font::systemFont(12), { 5 + digits, 7 });
    text.setColor(kCinemaCellGrey, { 5 + digits, 7 });
    return text;
}

void MineCinemaTableViewCell::cellText(const CinemaModel& model)
{
    const double W = Device::current().screenWidth();
    // A model counts as current only when defaultCinema is present and true; the current row never
    // shows the button.
    const bool current = model.defaultCinema && model.defaultCinema->boolValue();
    _btnChangeCinema->setHidden(current);

    _labelTitle->setText(model.cinemaName.value_or(""));
    const auto distance = cinemaDistanceText(model.distance);
    _labelDistance->setText(distance.value_or(""));
    // A distance that cinemaDistanceText() cannot turn into text hides the label instead of
    // showing an empty one.
    _labelDistance->setHidden(!distance);
    _labelAddress->setText(model.address.value_or(""));

    // The current row is laid out for a height of 140 (border at 139.5), the others for 70 (border
    // at 69.5), matching the heights the table asks for.
    if (current) {
        _labelDefault->setText("[当前]");
        _labelDefault->setFrame({ W - 48, 100, 38, 14 });
        const long long joinCount = model.joinCount ? model.joinCount->longLongValue() : 0;
        // The people line appears only when at least one person is counted; a missing count is
        // treated as 0 and hides it.
        if (joinCount >= 1) {
            _labelArrowPeople->setAttributedText(peopleText(joinCount));
            _labelArrowPeople->setFrame({ 15, 100, W, 12 });
            _labelArrowPeople->setHidden(false);
        } else {
            _labelArrowPeople->setHidden(true);
        }
        _labelTitle->setFrame({ 15, 30, W - 130, 14 });
        _labelAddress->setFrame({ 15, 59, W - 100, 12 });
        _labelDistance->setFrame({ W - 75, 59, 60, 12 });
        _viewBorderLine->setFrame({ 15, 139.5, W, 0.5 });
        _labelMax->setFrame({ W - 75, 30, 60, 14 });
        _labelMax->setHidden(!(model.max && model.max->boolValue()));
    } else {
        // Every field the current layout can show is cleared or hidden here, so a reused row never
        // keeps the marks of a current cinema.
        _labelDefault->setText("");
        _labelArrowPeople->setHidden(true);
        _labelMax->setHidden(true);
        _labelTitle->setFrame({ 15, 18, W - 130, 14 });
        _labelAddress->setFrame({ 15, 41, W - 180, 12 });
        _labelDistance->setFrame({ W - 135, 41, 60, 12 });
        _viewBorderLine->setFrame({ 15, 69.5, W, 0.5 });
    }

    // The icons follow the title's frame, so they must be placed after the title frame is set.
    // With title width W-130, goods sits at x W-120 and the ticket mark at W-120+17+15 = W-88; y
    // is 29 in the current layout and 17 otherwise.
    const double iconY = _labelTitle->frame().y() - 1;
    _imageViewGoods->setFrame({ _labelTitle->frame().width() + 10, iconY, 17, 17 });
    _imageViewPiao->setFrame({ _imageViewGoods->frame().maxX() + 15, iconY, 17, 17 });
    _imageViewGoods->setHidden(!(model.canBuyGoods && model.canBuyGoods->boolValue()));
    _imageViewPiao->setHidden(!(model.canBuyTicket && model.canBuyTicket->boolValue()));
}

void MineCinemaTableViewCell::setEdits(bool editing) { _imageViewCheck->setHidden(!editing); }

void MineCinemaTableViewCell::onButtonChangeCinema()
{
    // If the delegate is gone the press is dropped.
    if (auto d = _changeCinemaDelegate.lock())
        d->onChangeCinema(*_btnChangeCinema);
}
