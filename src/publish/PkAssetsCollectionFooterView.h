#pragma once
// The footer under the pickers' grid: one centred line of text.
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"

class PkAssetsCollectionFooterView : public CollectionReusableView {
public:
    static constexpr double kHeight = 46;
    static std::shared_ptr<PkAssetsCollectionFooterView> create(const Rect& frame);
    explicit PkAssetsCollectionFooterView(const Rect& frame) : CollectionReusableView(frame) {}
    const std::shared_ptr<Label>& textLabel() const { return _textLabel; }

private:
    std::shared_ptr<Label> _textLabel;
};
