/*
 * Builds the grid footer with one centred label as wide as the screen, styled once so reused
 * footers only need new text.
 */
#include "PkAssetsCollectionFooterView.h"

#include "platform/foundation/Device.h"

std::shared_ptr<PkAssetsCollectionFooterView> PkAssetsCollectionFooterView::create(const Rect& frame)
{
    auto footer = std::make_shared<PkAssetsCollectionFooterView>(frame);
    auto& _textLabel = footer->_textLabel;
    // This centres the label vertically: (46 − 21) / 2 puts its top at 12.5.
    _textLabel = Label::create(Rect(0, (kHeight - 21) / 2, Device::current().screenWidth(), 21));
    _textLabel->setBackgroundColor(Color::clear());
    _textLabel->setFont(Font::systemFont(14));
    _textLabel->setTextColor(Color::black());
    _textLabel->setTextAlignment(TextAlignment::Center);
    footer->addSubview(_textLabel);
    return footer;
}
