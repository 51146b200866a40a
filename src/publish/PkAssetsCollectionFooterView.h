#pragma once
// The footer under the pickers' grid: one centred line of text.
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"

class PkAssetsCollectionFooterView : public CollectionReusableView {
public:
    static constexpr double kHeight = 46;
    explicit PkAssetsCollectionFooterView(const Rect& frame);
    const std::shared_ptr<Label>& textLabel() const { return _textLabel; }

private:
    std::shared_ptr<Label> _textLabel;
};
