/*
 * Builds a timeline row once, at construction: the picture on the left, three grey text labels to
 * its right, and thin grey lines above and below the picture's centre. setCellText fills the
 * labels with fixed texts.
 */
#include "GrowthRecordTableViewCell.h"

#include "platform/ui/Screen.h"

GrowthRecordTableViewCell::GrowthRecordTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    initCtrl();
}

void GrowthRecordTableViewCell::initCtrl()
{
    const double W = Screen::main().bounds().width();
    auto c = contentView();
    _imageHead = ImageView::create(Rect(15, 10, 44, 44));
    _imageHead->setImage(Image::named("image_movie_logo_default.png"));
    c->addSubview(_imageHead);
    double top = 10;
    // The labels stack 25 points apart from y 10 (tops at 10, 35, 60, each 20 high). They start at
    // x 69, 10 points past the 44-point picture placed at x 15.
    for (auto* slot : { &_labelFilmName, &_labelTime, &_labelDes }) {
        auto l = Label::create(Rect(69, top, W - 70, 20));
        l->setFont(Font::systemFont(14));
        l->setTextColor(Color::white(0, 0.6));
        l->setBackgroundColor(Color::clear());
        c->addSubview(l);
        *slot = l;
        top += 25;
    }
    // The picture's midX is 37, so both lines sit at x 36.75. The top line spans y 0–10 above the
    // picture; the lower one starts at the picture's bottom (54) and runs 51 points.
    const double lineX = _imageHead->frame().midX() - 0.25;
    __labelVerticalLineTop = Label::create(Rect(lineX, 0, 1, 10));
    __labelVerticalLineDown = Label::create(Rect(lineX, _imageHead->frame().maxY(), 1, 51));
    for (const auto& l : { __labelVerticalLineTop, __labelVerticalLineDown }) {
        l->setBackgroundColor(Color::rgb(204, 204, 204));
        c->addSubview(l);
    }
}

void GrowthRecordTableViewCell::setCellText()
{
    _labelFilmName->setText("恶棍天使");
    _labelTime->setText("2015-1-1 11:11");
    _labelDes->setText("哈哈哈哈哈哈哈哈哈和和哈哈哈哈哈哈");
}
