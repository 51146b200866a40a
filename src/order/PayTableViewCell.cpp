/*
 * Lays out one pay-type row once, in the constructor. setCellData then sets the name and picks the
 * icon from the type code. The name label is sized to its text, so that for Apple Pay the UnionPay
 * and QuickPass logos can be placed right after it.
 */
#include "order/PayTableViewCell.h"

#include "platform/foundation/Device.h"

PayTableViewCell::PayTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    initLayuot();
}

void PayTableViewCell::initLayuot()
{
    // The separator sits at y 49, inside a 50-point row, and starts hidden.
    setBackgroundColor(Color::white());
    auto content = contentView();
    _imageViewPayType = ImageView::create(Rect { 15, 10, 30, 30 });
    content->addSubview(_imageViewPayType);
    _labelPayType = Label::create(Rect { _imageViewPayType->right() + 15, 16, 100, 18 });
    _labelPayType->setFont(Font::systemFont(15));
    _labelPayType->setTextColor(Color::white(0, 0.6));
    content->addSubview(_labelPayType);
    _labelLine = Label::create(Rect { 0, 49, Device::current().screenWidth(), 1 });
    _labelLine->setBackgroundColor(Color::rgb(235, 235, 235));
    _labelLine->setHidden(true);
    content->addSubview(_labelLine);
    // The two logos are created with no frame, and only the SXAPPLEPAY branch gives them a place
    // and an image.
    _imageViewUnionPay = ImageView::create();
    content->addSubview(_imageViewUnionPay);
    _imageViewPayQuickPass = ImageView::create();
    content->addSubview(_imageViewPayQuickPass);
}

void PayTableViewCell::setCellData(const std::shared_ptr<PayTypeModle>& model)
{
    // A null model leaves the row blank.
    if (!model)
        return;
    _labelPayType->setText(model->payTypeName.value_or(""));
    _labelPayType->sizeToFit();
    // sizeToFit changes the size, so the frame is set again at x and y 16 with the fitted width
    // and height.
    _labelPayType->setFrame(Rect { _imageViewPayType->right() + 15, 16, _labelPayType->frame().width(), _labelPayType->frame().height() });
    const std::string code = model->payTypeCode.value_or("");
    if (code == "WX_APP") {
        _imageViewPayType->setImage(Image::named("image_weixinpay.png"));
    } else if (code == "ALIPAYCASH") {
        _imageViewPayType->setImage(Image::named("image_zfbpay.png"));
    } else if (code == "SXAPPLEPAY") {
        _imageViewPayType->setImage(Image::named("image_applepay.png"));
        // Worked example: a name label ending at x 150 puts UnionPay at x 180 and QuickPass at x
        // 210.5.
        _imageViewUnionPay->setFrame(Rect { _labelPayType->right() + 30, 10, 30.5, 30.5 });
        _imageViewUnionPay->setImage(Image::named("image_unionpay.png"));
        _imageViewPayQuickPass->setFrame(Rect { _imageViewUnionPay->right(), 10, 30.5, 30.5 });
        _imageViewPayQuickPass->setImage(Image::named("image_quickpass.png"));
    }
}
