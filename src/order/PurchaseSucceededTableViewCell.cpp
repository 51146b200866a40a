/*
 * Builds the award row. The constructor creates and adds four subviews without frames.
 * setPurchaseSucceededCellFrame lays them out, fills them from one grant and sizes the content
 * view to the row height the table later reads.
 */
#include "order/PurchaseSucceededTableViewCell.h"

#include "cardpack/CardPackViews.h"
#include "platform/foundation/Device.h"

#include <fmt/format.h>

PurchaseSucceededTableViewCell::PurchaseSucceededTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setBackgroundColor(Color::clear());
    auto content = contentView();
    _imageActivityGift = ImageView::create();
    _imageActivityGift->setBackgroundColor(Color::clear());
    content->addSubview(_imageActivityGift);
    _labelActivityContent = Label::create();
    _labelActivityContent->setFont(Font::systemFont(16));
    _labelActivityContent->setBackgroundColor(Color::clear());
    content->addSubview(_labelActivityContent);
    _labelGrantCount = Label::create();
    _labelGrantCount->setFont(Font::systemFont(16));
    // The count is right-aligned, so it ends flush at the right edge of its 30-point frame.
    _labelGrantCount->setTextAlignment(TextAlignment::Right);
    content->addSubview(_labelGrantCount);
    _labelLine = Label::create();
    // A label used only as a gray one-point separator line.
    _labelLine->setBackgroundColor(Color::rgb(223, 223, 223));
    content->addSubview(_labelLine);
}

double PurchaseSucceededTableViewCell::nameWidth()
{
    if (cardpack::screenModeIs({ { 320, 640 }, { 640, 960 } }))
        return 162;
    if (cardpack::screenModeIs({ { 640, 1136 } }))
        return 163;
    if (cardpack::screenModeIs({ { 1125, 2001 }, { 1242, 2208 } }))
        return 260;
    return 215;
}

void PurchaseSucceededTableViewCell::setPurchaseSucceededCellFrame(const std::shared_ptr<grantListModel>& grant)
{
    _imageActivityGift->setFrame(Rect { 15, 15, 23, 25 });
    // With no grant, the fallback icon is still shown.
    _imageActivityGift->setImage(Image::named(grant ? grant->iconName() : std::string("image_icon2.png")));
    // The name starts 10 points right of the icon and 4 below its top: icon right 15 + 23 = 38, so
    // x = 48 and y = 19.
    _labelActivityContent->setFrame(Rect { _imageActivityGift->right() + 10, _imageActivityGift->top() + 4, nameWidth(), 16 });
    _labelActivityContent->setText(grant ? grant->name.value_or("") : std::string());
    // The count follows the name directly; with the 215 width it spans x 263 to 293.
    _labelGrantCount->setFrame(Rect { _labelActivityContent->right(), _labelActivityContent->top(), 30, 16 });
    // With no grant or no count, the text is just "X".
    _labelGrantCount->setText(fmt::format("X{}", grant && grant->grantCount ? grant->grantCount->stringValue() : std::string()));
    // The separator sits 15 points under the icon (bottom 40), at y 55.
    _labelLine->setFrame(Rect { 15, _imageActivityGift->bottom() + 15, Device::current().screenWidth() - 90, 1 });
    auto content = contentView();
    // The height is the separator's bottom 56 plus 1, i.e. 57. tableViewHeightForRowAtIndexPath
    // reads this height back as the row height.
    content->setFrame(Rect { 0, 0, content->frame().width(), _labelLine->bottom() + 1 });
}
