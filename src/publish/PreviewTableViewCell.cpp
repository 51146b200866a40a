/*
 * One preview row. create builds the subviews through initLayuot. setIntroductionText then places
 * them using the screen width and the given heights, hides the avatar when it has no URL and the
 * picture when its height is zero, and sets the cell's own frame height so the controller can read
 * it back.
 */
#include "PreviewTableViewCell.h"

#include "core/Tool.h"
#include "platform/ui/Screen.h"

std::shared_ptr<PreviewTableViewCell> PreviewTableViewCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<PreviewTableViewCell>(reuseIdentifier);
    // setIntroductionText uses these subviews, so cells must come from create.
    cell->initLayuot();
    return cell;
}

PreviewTableViewCell::PreviewTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
}

void PreviewTableViewCell::initLayuot()
{
    _imageViewhead = ImageView::create();
    _imageViewhead->setCornerRadius(20);
    _imageViewhead->setClipsToBounds(true);
    _lableNick = Label::create();
    _lableNick->setFont(Font::systemFont(17));
    _lableNick->setTextColor(Color::black());
    _lableNick->setBackgroundColor(Color::clear());
    _lableNick->setTextAlignment(TextAlignment::Left);
    _imageView = ImageView::create();
    _imageView->setContentMode(ContentMode::ScaleAspectFill);
    _imageView->setClipsToBounds(true);
    _lableStills = Label::create();
    _lableStills->setFont(Font::systemFont(12));
    _lableStills->setTextColor(Color::white());
    _lableStills->setBackgroundColor(Color::clear());
    _lableStills->setTextAlignment(TextAlignment::Center);
    // The caption is a child of the picture, so its frame is in the picture's coordinates and is
    // clipped with it.
    _imageView->addSubview(_lableStills);
    _lableText = Label::create();
    _lableText->setFont(Font::systemFont(14));
    _lableText->setTextColor(Color::white(0, 0.4));
    _lableText->setNumberOfLines(0);
    _lableText->setLineBreakMode(LineBreakMode::CharWrap);
    for (const auto& v : { std::static_pointer_cast<View>(_imageViewhead), std::static_pointer_cast<View>(_lableNick),
                           std::static_pointer_cast<View>(_imageView), std::static_pointer_cast<View>(_lableText) })
        contentView()->addSubview(v);
}

void PreviewTableViewCell::setIntroductionText(const std::string& text, float imageHight, const std::string& title,
                                               const std::string& nick, const std::string& headImage, int hight)
{
    // Widths come from the screen and not the cell, because the cell's frame is overwritten at the
    // end.
    const double W = Screen::main().bounds().size.width;
    const double h = imageHight;
    _imageViewhead->setFrame({ 12, 20, 40, 40 });
    _imageViewhead->setHidden(headImage.empty());
    if (!headImage.empty())
        _imageViewhead->setImageWithURL(headImage);
    _lableNick->setFrame({ 62, 20, W - 60, 40 });
    _lableNick->setText(nick);
    _imageView->setFrame({ 12, 0, W - 24, h });
    _imageView->setHidden(h <= 0);
    // The caption sits 60 above the picture's bottom. For h = 216 it spans y 156 to 196.
    _lableStills->setFrame({ 0, h - 60, W - 24, 40 });
    _lableStills->setText(title);
    // Empty text measures as 0, so a row with a picture and no text is h tall.
    const double t = text.empty() ? 0 : Tool::CalcString(text, Font::systemFont(15), W - 20).height;
    // The text starts under the picture plus the gap, and is 2 taller than measured.
    _lableText->setFrame({ 12, hight + h, W - 20, t + 2 });
    _lableText->setText(text);
    Rect f = frame();
    f.size.width = W;
    // The height leaves out the gap and the avatar row. For example, h 216 and t 34 give 250; the
    // controller adds its margins.
    f.size.height = h + t;
    setFrame(f);
}
