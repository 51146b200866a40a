#include "PkAssetsCollectionFooterView.h"

#include "platform/foundation/Device.h"

PkAssetsCollectionFooterView::PkAssetsCollectionFooterView(const Rect& frame)
    : CollectionReusableView(frame)
{
    _textLabel = Label::create(Rect(0, (kHeight - 21) / 2, Device::current().screenWidth(), 21));
    _textLabel->setBackgroundColor(Color::clear());
    _textLabel->setFont(Font::systemFont(14));
    _textLabel->setTextColor(Color::black());
    _textLabel->setTextAlignment(TextAlignment::Center);
    addSubview(_textLabel);
}
