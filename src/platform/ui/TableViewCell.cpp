/*
 * Builds and draws one table row. The constructor makes a content view sized to the cell, but that
 * view and any accessory view only become subviews through attachContent, which waits until the
 * cell is held by a shared pointer and is retried on moving into a superview, on layout and on
 * reading contentView. The text label, detail label and image view are made on first use, inside
 * the content view. Selected and highlighted both feed updateSelectionLook, which shows a selected
 * background view if one is set, or else leaves draw to fill gray. layoutSubviews keeps room for
 * the accessory and the separator before placing the content.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Canvas.h"

namespace {
// Separator thickness, taken off the content height when the separator shows and used as the
// height of the line that draw fills.
constexpr double kSeparator = 0.5;
// Room kept at the right for an accessory type drawn without an accessory view; an accessory view
// replaces it with its own left edge.
constexpr double kAccessoryWidth = 33;
const Color kSelectionGray = Color::white(0.85, 1);
} // namespace

// Starts at 320 by 44 until the table gives the cell its real frame.
TableViewCell::TableViewCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), _reuseIdentifier(reuseIdentifier), _style(style)
{
    setBackgroundColor(Color::white());
    setDrawsContent(true);
    // Made at the cell's first bounds; layoutSubviews resizes it to the room left by the accessory
    // and separator.
    _contentView = View::create(bounds());
}

// Subviews join the cell once it is owned (a view under construction cannot be a superview).
void TableViewCell::attachContent()
{
    // While the cell is still being built by make_shared, or is not held by a shared pointer at
    // all, weak_from_this is expired, so nothing is attached and a later call tries again.
    if (weak_from_this().expired())
        return;
    // Checking the superview first means repeated calls never add a view twice; index 0 keeps the
    // content behind the accessory.
    if (_contentView->superview().get() != this)
        insertSubview(_contentView, 0);
    if (_accessoryView && _accessoryView->superview().get() != this)
        addSubview(_accessoryView);
}

void TableViewCell::didMoveToSuperview()
{
    // Content and accessory join the cell before the base class handles the move.
    attachContent();
    View::didMoveToSuperview();
}

std::shared_ptr<Label> TableViewCell::textLabel()
{
    // Made once and kept; Subtitle cells get 18 point text, every other style 17, and
    // setNeedsLayout gives the new label a frame.
    if (!_textLabel) {
        _textLabel = Label::create();
        _textLabel->setFont(Font::systemFont(_style == TableViewCellStyle::Subtitle ? 18 : 17));
        _contentView->addSubview(_textLabel);
        setNeedsLayout();
    }
    return _textLabel;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel()
{
    if (_style == TableViewCellStyle::Default)
        return nullptr; // the default style has no detail label, as on the phone
    if (!_detailTextLabel) {
        _detailTextLabel = Label::create();
        // Subtitle gives a small black line under the text; Value1 and Value2 give a 17 point gray
        // label, and only Value1 aligns it right.
        bool sub = _style == TableViewCellStyle::Subtitle;
        _detailTextLabel->setFont(Font::systemFont(sub ? 12 : 17));
        _detailTextLabel->setTextColor(sub ? Color::black() : Color::rgb(142, 142, 147));
        if (_style == TableViewCellStyle::Value1)
            _detailTextLabel->setTextAlignment(TextAlignment::Right);
        _contentView->addSubview(_detailTextLabel);
        setNeedsLayout();
    }
    return _detailTextLabel;
}

std::shared_ptr<ImageView> TableViewCell::imageView()
{
    if (!_imageView) {
        _imageView = ImageView::create();
        _contentView->addSubview(_imageView);
        setNeedsLayout();
    }
    return _imageView;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    _accessoryType = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    // The old accessory leaves the cell first, so passing null just removes it.
    if (_accessoryView)
        _accessoryView->removeFromSuperview();
    _accessoryView = std::move(view);
    // Before the cell is owned, the view is only stored and attachContent adds it later.
    if (_accessoryView && !weak_from_this().expired())
        addSubview(_accessoryView);
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    _selectionStyle = style;
    updateSelectionLook();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (_selectedBackgroundView)
        _selectedBackgroundView->removeFromSuperview();
    _selectedBackgroundView = std::move(view);
    updateSelectionLook();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    if (_selected == selected)
        return;
    _selected = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    if (_highlighted == highlighted)
        return;
    _highlighted = highlighted;
    updateSelectionLook();
}

void TableViewCell::updateSelectionLook()
{
    // Either state turns the look on unless the selection style is None, so a touch highlight and
    // a selection look the same.
    bool on = (_selected || _highlighted) && _selectionStyle != TableViewCellSelectionStyle::None;
    if (_selectedBackgroundView) {
        // Index 0 puts the background under the content view; with no background view set, draw
        // fills gray instead, which setNeedsDisplay below triggers.
        if (on && !_selectedBackgroundView->superview()) {
            _selectedBackgroundView->setFrame(bounds());
            insertSubview(_selectedBackgroundView, 0);
        } else if (!on && _selectedBackgroundView->superview()) {
            _selectedBackgroundView->removeFromSuperview();
        }
    }
    if (_textLabel)
        _textLabel->setHighlighted(on);
    if (_detailTextLabel)
        _detailTextLabel->setHighlighted(on);
    if (_imageView)
        _imageView->setHighlighted(on);
    setNeedsDisplay();
}

void TableViewCell::prepareForReuse()
{
    // Fields are cleared directly, since the setters would return early on unchanged state;
    // updateSelectionLook then drops the look.
    _highlighted = false;
    _selected = false;
    updateSelectionLook();
    removeAllAnimations();
    setAlpha(1);
    setHidden(false);
}

void TableViewCell::_setSeparator(bool visible, const Color& color, double leftInset)
{
    // An unchanged visibility, color and inset returns without relayout or redraw.
    if (visible == _separatorVisible && color == _separatorColor && leftInset == _separatorInset)
        return;
    _separatorVisible = visible;
    _separatorColor = color;
    _separatorInset = leftInset;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::layoutSubviews()
{
    attachContent();
    Rect b = bounds();
    // An accessory type alone keeps 33 points: a 320 wide cell with a checkmark has 287 of
    // content. An accessory view instead ends the content at its own left edge: a 20 wide view
    // sits at 320 − 15 − 20 = 285, so the content is 285 wide.
    bool hasAccessory = _accessoryView || _accessoryType != TableViewCellAccessoryType::None;
    double contentWidth = b.width() - (hasAccessory ? kAccessoryWidth : 0);
    if (_accessoryView) {
        Size s = _accessoryView->bounds().size;
        _accessoryView->setFrame({b.width() - 15 - s.width, (b.height() - s.height) / 2, s.width, s.height});
        contentWidth = _accessoryView->frame().x();
    }
    // With a separator, a 44 tall cell has 43.5 of content, leaving the line uncovered.
    double contentHeight = b.height() - (_separatorVisible ? kSeparator : 0);
    _contentView->setFrame({0, 0, std::max(0.0, contentWidth), std::max(0.0, contentHeight)});
    if (_selectedBackgroundView)
        _selectedBackgroundView->setFrame(b);

    // The ready-made subviews, laid out only when used.
    double x = 15;
    double h = contentHeight;
    if (_imageView && !_imageView->image().isNull()) {
        Size s = _imageView->image().size();
        _imageView->setFrame({15, (h - s.height) / 2, s.width, s.height});
        // Only an image that is set moves the text: margin, image width, gap; a 29 wide image puts
        // the text at 59.
        x = 15 + s.width + 15;
    }
    // The text keeps a 15 point right margin and never gets a negative width.
    double w = std::max(0.0, contentWidth - x - 15);
    // Subtitle stacks the two labels and centers the pair vertically; other styles give both
    // labels the same full-height frame and rely on the detail label's alignment.
    if (_style == TableViewCellStyle::Subtitle && _detailTextLabel && _textLabel) {
        double th = _textLabel->font().lineHeight(), dh = _detailTextLabel->font().lineHeight();
        double top = (h - th - dh) / 2;
        _textLabel->setFrame({x, top, w, th});
        _detailTextLabel->setFrame({x, top + th, w, dh});
    } else {
        if (_textLabel)
            _textLabel->setFrame({x, 0, w, h});
        if (_detailTextLabel)
            _detailTextLabel->setFrame({x, 0, w, h});
    }
}

void TableViewCell::draw(Canvas& canvas, const Rect& dirtyRect)
{
    Rect b = bounds();
    bool on = (_selected || _highlighted) && _selectionStyle != TableViewCellSelectionStyle::None;
    if (on && !_selectedBackgroundView)
        canvas.fillRect(b, kSelectionGray);
    if (_accessoryType == TableViewCellAccessoryType::DisclosureIndicator && !_accessoryView) {
        // Drawn only without an accessory view: a chevron whose point sits 17 points from the
        // right edge at mid-height.
        double cx = b.width() - 15 - 4, cy = b.height() / 2;
        canvas.setLineWidth(2);
        Path chevron;
        chevron.moveTo({cx - 4, cy - 6});
        chevron.lineTo({cx + 2, cy});
        chevron.lineTo({cx - 4, cy + 6});
        canvas.strokePath(chevron, Color::rgb(199, 199, 204));
    } else if (_accessoryType == TableViewCellAccessoryType::Checkmark && !_accessoryView) {
        // The checkmark uses the tint color and, like the chevron, gives way to an accessory view.
        double cx = b.width() - 15 - 7, cy = b.height() / 2;
        canvas.setLineWidth(2);
        Path tick;
        tick.moveTo({cx - 7, cy});
        tick.lineTo({cx - 2, cy + 5});
        tick.lineTo({cx + 7, cy - 6});
        canvas.strokePath(tick, tintColor());
    }
    // The separator runs from the left inset to the right edge along the bottom 0.5 points.
    if (_separatorVisible)
        canvas.fillRect({_separatorInset, b.height() - kSeparator, b.width() - _separatorInset, kSeparator},
                        _separatorColor);
}
