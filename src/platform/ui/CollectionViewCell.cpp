/*
 * Builds the content view at construction but attaches it lazily, and shows the selected
 * background view only while the cell is selected or highlighted.
 */
#include "platform/ui/CollectionViewCell.h"

CollectionViewCell::CollectionViewCell(const Rect& frame) : CollectionReusableView(frame)
{
    // Only created here: inside the constructor weak_from_this is still expired, so attachContent
    // cannot insert it yet.
    _contentView = View::create({0, 0, frame.width(), frame.height()});
}

// The content view joins the cell once the cell is owned.
void CollectionViewCell::attachContent()
{
    // The superview test keeps the content view from being inserted twice; the expired test waits
    // until a shared_ptr owns the cell.
    if (_contentView->superview().get() != this && !weak_from_this().expired())
        insertSubview(_contentView, 0);
}

void CollectionViewCell::didMoveToSuperview()
{
    attachContent();
    CollectionReusableView::didMoveToSuperview();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (_selectedBackgroundView)
        _selectedBackgroundView->removeFromSuperview();
    _selectedBackgroundView = std::move(view);
    updateBackground();
}

void CollectionViewCell::setSelected(bool selected)
{
    _selected = selected;
    updateBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    _highlighted = highlighted;
    updateBackground();
}

void CollectionViewCell::updateBackground()
{
    if (!_selectedBackgroundView)
        return;
    bool on = _selected || _highlighted;
    // Inserted only when it has no superview yet, so selecting an already highlighted cell does
    // not add it again.
    if (on && !_selectedBackgroundView->superview()) {
        _selectedBackgroundView->setFrame(bounds());
        insertSubview(_selectedBackgroundView, 0);
    } else if (!on) {
        _selectedBackgroundView->removeFromSuperview();
    }
}

void CollectionViewCell::prepareForReuse()
{
    _selected = false;
    _highlighted = false;
    updateBackground();
    removeAllAnimations();
    setAlpha(1);
    setHidden(false);
}

void CollectionViewCell::layoutSubviews()
{
    attachContent();
    _contentView->setFrame(bounds());
    if (_selectedBackgroundView)
        _selectedBackgroundView->setFrame(bounds());
}
