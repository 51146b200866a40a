/*
 * Builds a fixed-layout row for one cinema in a search list and fills it from a CinemaModel. The
 * constructor lays out every subview from the screen width, so the row assumes it spans the whole
 * screen. setCellText and setChecked change only text, visibility and the tick image, never the
 * frames, so a reused row keeps its layout.
 */
#include "SearchResultTableViewCell.h"

#include "CinemaRowParts.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Font.h"

SearchResultTableViewCell::SearchResultTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    const double W = Device::current().screenWidth();
    styleCinemaRow(*this);

    // On a 375-point screen the title and address take x 15 to 260 and the distance 270 to 330.
    // The goods mark sits at 255, the ticket mark at 287 and the tick at 325.
    _titleLabel = cinemaRowLabel(Font::systemFont(14), Color::white());
    _titleLabel->setFrame({ 15, 18, W - 130, 14 });
    _distanceLabel = cinemaRowLabel(Font::systemFont(12), Color::white(1, 0.6));
    _distanceLabel->setTextAlignment(TextAlignment::Right);
    _distanceLabel->setFrame({ W - 105, 41, 60, 12 });
    _addressLabel = cinemaRowLabel(Font::systemFont(12), Color::white(1, 0.6));
    _addressLabel->setFrame({ 15, 41, W - 130, 12 });
    _checkImageView = ImageView::create(Rect { W - 50, 20, 32, 32 });
    _checkImageView->setImage(Image::named("album_defult.png"));
    _imageViewGoods = ImageView::create(Rect { W - 120, 17, 17, 17 });
    _imageViewGoods->setImage(Image::named("image_shiFont.png"));
    _imageViewGoods->setHidden(true);
    _imageViewPiao = ImageView::create(Rect { W - 88, 17, 17, 17 });
    _imageViewPiao->setImage(Image::named("image_piaoFont.png"));
    _imageViewPiao->setHidden(true);
    _line = View::create(Rect { 15, 69.5, W, 0.5 });
    _line->setBackgroundColor(Color::white(1, 0.1));
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>> {
             _titleLabel, _distanceLabel, _addressLabel, _checkImageView, _imageViewGoods, _imageViewPiao, _line })
        contentView()->addSubview(v);
}

void SearchResultTableViewCell::setCellText(const CinemaModel& model)
{
    _titleLabel->setText(model.cinemaName.value_or(""));
    _addressLabel->setText(model.address.value_or(""));
    const auto distance = cinemaDistanceText(model.distance);
    _distanceLabel->setText(distance.value_or(""));
    // Hidden when cinemaDistanceText yields nothing, rather than showing an empty label.
    _distanceLabel->setHidden(!distance);
    // Each mark shows only when its flag is present and true; a missing flag hides it just as
    // false does.
    _imageViewGoods->setHidden(!(model.canBuyGoods && model.canBuyGoods->boolValue()));
    _imageViewPiao->setHidden(!(model.canBuyTicket && model.canBuyTicket->boolValue()));
}

void SearchResultTableViewCell::setChecked(const std::optional<Number>& checked)
{
    // A missing value counts as unchecked. The flag is kept for isChecked, while the image is the
    // only visible sign of it.
    _isChecked = checked && checked->boolValue();
    _checkImageView->setImage(Image::named(_isChecked ? "checkBox_selected.png" : "album_defult.png"));
}
