#pragma once
// The views a collection view shows: cells for items and reusable views for headers and
// footers, both handed out again from a pool per reuse identifier.
#include "platform/ui/View.h"

#include <string>

class CollectionReusableView : public View {
public:
    explicit CollectionReusableView(const Rect& frame = {}) : View(frame) {}
    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    // Called when the view comes out of the pool again; subclasses clear their row state.
    virtual void prepareForReuse() {}

    void _setReuseIdentifier(const std::string& id) { _reuseIdentifier = id; }

private:
    std::string _reuseIdentifier;
};

class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(const Rect& frame = {});

    // Screens add their subviews here.
    std::shared_ptr<View> contentView() const
    {
        const_cast<CollectionViewCell*>(this)->attachContent();
        return _contentView;
    }
    std::shared_ptr<View> selectedBackgroundView() const { return _selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void updateBackground();
    void attachContent();
    std::shared_ptr<View> _contentView;
    std::shared_ptr<View> _selectedBackgroundView;
    bool _selected = false;
    bool _highlighted = false;
};
