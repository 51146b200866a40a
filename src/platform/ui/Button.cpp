/*
 * Keeps title, attributed title, title colour, image and background for each control state in a
 * map keyed by the state bits, and resolves each lookup from the exact state to the state without
 * Highlighted and then to Normal. Each setter and each state change calls updateContent, which
 * puts the resolved title into a label and the resolved image into an image view, both made only
 * when first needed, and then asks for layout and display. layoutSubviews places the two views
 * with the rect methods, and draw paints the background image itself. Images loaded by URL go
 * through ImageFetcher, with one cancel token per state and background pair.
 */
#include "Button.h"

#include "Canvas.h"

#include "platform/net/ImageFetcher.h"

#include <cmath>

namespace {

// SourceAtop paints the black only over existing pixels, so transparent areas stay transparent; a
// resizable image keeps its cap insets.
Image darkened(const Image& img)
{
    if (img.isNull())
        return img;
    QImage px = img.uprightImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&px);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(px.rect(), QColor(0, 0, 0, 90));
    p.end();
    Image out(px, img.scale());
    if (img.isResizable())
        out = out.resizable(img.capInsets());
    return out;
}

} // namespace

std::shared_ptr<Button> Button::create(ButtonType type)
{
    auto b = std::make_shared<Button>();
    b->_type = type;
    b->updateContent();
    return b;
}

// The title label and the image view are made when first needed: most buttons of a large map
// show a background picture alone.
Button::Button(const Rect& frame) : Control(frame) { setDrawsContent(true); }

namespace {

const Font& defaultTitleFont()
{
    static const Font font = Font::systemFont(15);
    return font;
}

// The label is created hidden and is not added to the view; callers add it when it has something
// to show.
Label& makeTitleLabel(std::shared_ptr<Label>& label)
{
    if (!label) {
        label = Label::create();
        label->setFont(defaultTitleFont());
        label->setLineBreakMode(LineBreakMode::TruncateMiddle);
        label->setTextAlignment(TextAlignment::Center);
        label->setHidden(true);
    }
    return *label;
}

ImageView& makeImageView(std::shared_ptr<ImageView>& view)
{
    if (!view) {
        view = ImageView::create();
        view->setContentMode(ContentMode::Center);
        view->setHidden(true);
    }
    return *view;
}

bool shows(const std::shared_ptr<ImageView>& view) { return view && !view->isHidden(); }

} // namespace

Button::~Button()
{
    for (auto& [key, token] : _urlLoads)
        if (token)
            ImageFetcher::shared().cancel(token);
}

// Asking for the label adds it to the button even when there is no title; updateContent keeps it
// hidden until a title exists.
const std::shared_ptr<Label>& Button::titleLabel()
{
    if (!_titleLabel) {
        makeTitleLabel(_titleLabel);
        updateContent(); // the label takes the current title and colour
    }
    if (!_titleLabel->superview())
        addSubview(_titleLabel);
    return _titleLabel;
}

const std::shared_ptr<ImageView>& Button::imageView()
{
    if (!_imageView) {
        makeImageView(_imageView);
        updateContent();
    }
    // Index 0 puts the image view below the title label and any other subviews.
    if (!_imageView->superview())
        insertSubview(_imageView, 0);
    return _imageView;
}

const Button::StateContent* Button::contentFor(ControlState state) const
{
    auto it = _content.find(unsigned(state));
    return it == _content.end() ? nullptr : &it->second;
}

namespace {
// The states to look in, most specific first (at most three; asked several times for every
// change of every button, so kept off the heap).
struct Fallbacks {
    ControlState states[3];
    int count = 0;
    const ControlState* begin() const { return states; }
    const ControlState* end() const { return states + count; }
};

// Worked cases: Highlighted|Disabled gives [Highlighted|Disabled, Disabled, Normal]; Highlighted
// alone gives [Highlighted, Normal], since removing Highlighted leaves no bits; a state with no
// bits gives only itself.
Fallbacks fallbacks(ControlState s)
{
    Fallbacks out;
    out.states[out.count++] = s;
    unsigned u = unsigned(s);
    if (u & unsigned(ControlState::Highlighted)) {
        unsigned without = u & ~unsigned(ControlState::Highlighted);
        if (without)
            out.states[out.count++] = ControlState(without);
    }
    if (u != 0)
        out.states[out.count++] = ControlState::Normal;
    return out;
}
} // namespace

std::optional<std::string> Button::titleForState(ControlState state) const
{
    for (auto s : fallbacks(state))
        if (auto* c = contentFor(s); c && (c->title || c->attributedTitle))
            return c->attributedTitle ? c->attributedTitle->string() : *c->title;
    return std::nullopt;
}

Color Button::titleColorForState(ControlState state) const
{
    for (auto s : fallbacks(state))
        if (auto* c = contentFor(s); c && c->titleColor)
            return *c->titleColor;
    // Without an explicit colour in any fallback state, System buttons use a half-transparent grey
    // when disabled, the tint at 0.3 alpha when highlighted and the plain tint otherwise; every
    // other type uses white.
    if (_type == ButtonType::System) {
        Color tint = tintColor();
        if (state & ControlState::Disabled)
            return Color::white(0.5, 0.5);
        return (state & ControlState::Highlighted) ? tint.withAlpha(0.3) : tint;
    }
    return Color::white();
}

Image Button::imageForState(ControlState state) const
{
    for (auto s : fallbacks(state))
        if (auto* c = contentFor(s); c && c->hasImage)
            return c->image;
    return {};
}

Image Button::backgroundImageForState(ControlState state) const
{
    for (auto s : fallbacks(state))
        if (auto* c = contentFor(s); c && c->hasBackground)
            return c->backgroundImage;
    return {};
}

std::string Button::currentTitle() const { return titleForState(state()).value_or(""); }

std::vector<DrawnText> Button::drawnTexts() const
{
    std::string title = currentTitle();
    if (title.empty())
        return {};
    return {{title, bounds(), std::nullopt}};
}

void Button::setTitle(const std::optional<std::string>& title, ControlState state)
{
    auto& c = _content[unsigned(state)];
    c.title = title;
    c.attributedTitle.reset();
    updateContent();
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state)
{
    _content[unsigned(state)].attributedTitle = std::move(title);
    updateContent();
}

void Button::setTitleColor(std::optional<Color> color, ControlState state)
{
    _content[unsigned(state)].titleColor = color;
    updateContent();
}

void Button::setImage(const Image& image, ControlState state)
{
    auto& c = _content[unsigned(state)];
    c.image = image;
    // A null image clears the flag, so lookups for this state fall through to less specific states
    // instead of showing nothing.
    c.hasImage = !image.isNull();
    updateContent();
}

void Button::setBackgroundImage(const Image& image, ControlState state)
{
    auto& c = _content[unsigned(state)];
    c.backgroundImage = image;
    c.hasBackground = !image.isNull();
    updateContent();
}

void Button::loadURL(const std::string& url, ControlState state, bool background, const Image& placeholder)
{
    auto key = std::make_pair(unsigned(state), background);
    // Cancelling the earlier load for the same slot stops a late answer from replacing the new
    // picture; an empty URL still cancels it.
    if (auto it = _urlLoads.find(key); it != _urlLoads.end() && it->second) {
        ImageFetcher::shared().cancel(it->second);
        it->second = 0;
    }
    // A picture already in memory is shown at once: no placeholder frame, no answer to wait for.
    const std::optional<QImage> held = url.empty() ? std::nullopt : ImageFetcher::shared().memoryImage(url);
    const Image shown = held && !held->isNull() ? Image(*held, 1.0) : placeholder;
    if (background)
        setBackgroundImage(shown, state);
    else
        setImage(shown, state);
    if (url.empty() || (held && !held->isNull()))
        return;
    std::weak_ptr<View> weak = weak_from_this();
    // The fetcher may answer inside fetch itself; the flag then stops a spent token from being
    // stored after the callback has already set the slot back to 0.
    auto done = std::make_shared<bool>(false);
    auto token = ImageFetcher::shared().fetch(url, [weak, key, state, background, done](const QImage& img,
                                                                                       const std::string&,
                                                                                       const Error* error) {
        *done = true;
        // The weak pointer keeps the request from holding the button alive; an answer after the
        // button is gone is ignored.
        auto self = std::static_pointer_cast<Button>(weak.lock());
        if (!self)
            return;
        self->_urlLoads[key] = 0;
        if (error || img.isNull())
            return; // the placeholder stays
        Image image(img, 1.0);
        if (background)
            self->setBackgroundImage(image, state);
        else
            self->setImage(image, state);
    });
    if (!*done)
        _urlLoads[key] = token;
}

void Button::setImageWithURL(const std::string& url, ControlState state, const Image& placeholder)
{
    loadURL(url, state, false, placeholder);
}

void Button::setBackgroundImageWithURL(const std::string& url, ControlState state, const Image& placeholder)
{
    loadURL(url, state, true, placeholder);
}

void Button::setFont(const Font& font)
{
    // Setting a font creates the hidden label so that font() reports it even before any title is
    // set.
    makeTitleLabel(_titleLabel).setFont(font);
    setNeedsLayout();
}

const Font& Button::font() const { return _titleLabel ? _titleLabel->font() : defaultTitleFont(); }

void Button::setContentEdgeInsets(EdgeInsets e)
{
    _contentInsets = e;
    setNeedsLayout();
}
void Button::setTitleEdgeInsets(EdgeInsets e)
{
    _titleInsets = e;
    setNeedsLayout();
}
void Button::setImageEdgeInsets(EdgeInsets e)
{
    _imageInsets = e;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool on)
{
    _adjustsWhenHighlighted = on;
    updateContent();
}

void Button::setAdjustsImageWhenDisabled(bool on)
{
    _adjustsWhenDisabled = on;
    updateContent();
}

void Button::stateDidChange() { updateContent(); }

void Button::updateContent()
{
    ControlState s = state();
    auto* exact = contentFor(s);
    std::optional<AttributedString> attributed;
    // The attributed text comes from the first fallback state that has any title, so a plain
    // Highlighted title hides an attributed Normal one.
    for (auto f : fallbacks(s))
        if (auto* c = contentFor(f); c && (c->attributedTitle || c->title)) {
            attributed = c->attributedTitle;
            break;
        }
    auto title = titleForState(s);
    // A label is created only for a non-empty title; once it exists it is always refreshed, and it
    // is hidden when the title is empty.
    if (_titleLabel || (title && !title->empty())) {
        Label& label = makeTitleLabel(_titleLabel);
        if (attributed)
            label.setAttributedText(attributed);
        else
            label.setText(title.value_or(""));
        label.setTextColor(titleColorForState(s));
        label.setHidden(!title || title->empty());
        if (!label.isHidden() && !label.superview())
            addSubview(_titleLabel);
    }

    Image img = imageForState(s);
    if (_imageView || !img.isNull()) {
        // The image is darkened or dimmed only when it comes from a less specific state; an image
        // set for the exact state is shown as it is.
        bool explicitImage = exact && exact->hasImage;
        if (_adjustsWhenHighlighted && (s & ControlState::Highlighted) && !explicitImage)
            img = darkened(img);
        ImageView& view = makeImageView(_imageView);
        view.setImage(img);
        view.setAlpha(_adjustsWhenDisabled && (s & ControlState::Disabled) && !explicitImage && !img.isNull() ? 0.5 : 1);
        view.setHidden(img.isNull());
        if (!img.isNull() && !view.superview())
            insertSubview(_imageView, 0);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

Size Button::titleSize() const
{
    if (!_titleLabel || _titleLabel->isHidden())
        return {};
    return _titleLabel->sizeThatFits({0, 0});
}

// The title sits to the right of the image. Centred case: content x 0 and width 100, image 20
// wide, title 40 wide, no insets: total is 60, so the image starts at 20 and the title at 40.
Rect Button::titleRectForContentRect(const Rect& content) const
{
    Size ts = titleSize();
    Size is = shows(_imageView) ? _imageView->image().size() : Size{};
    double available = std::max(0.0, content.width() - is.width - _titleInsets.left - _titleInsets.right);
    ts.width = std::min(ts.width, available);
    double total = ts.width + is.width;
    double x;
    switch (contentHorizontalAlignment()) {
    case ControlContentHorizontalAlignment::Left: x = content.x() + is.width + _titleInsets.left; break;
    case ControlContentHorizontalAlignment::Right: x = content.maxX() - ts.width - _titleInsets.right; break;
    case ControlContentHorizontalAlignment::Fill:
        x = content.x() + is.width + _titleInsets.left;
        // With Fill the title stretches over all of the width left after the image and the title
        // insets.
        ts.width = available;
        break;
    default: x = content.midX() - total / 2 + is.width + (_titleInsets.left - _titleInsets.right) / 2; break;
    }
    double y;
    switch (contentVerticalAlignment()) {
    case ControlContentVerticalAlignment::Top: y = content.y() + _titleInsets.top; break;
    case ControlContentVerticalAlignment::Bottom: y = content.maxY() - ts.height - _titleInsets.bottom; break;
    default: y = content.midY() - ts.height / 2 + (_titleInsets.top - _titleInsets.bottom) / 2; break;
    }
    return {x, y, ts.width, ts.height};
}

Rect Button::imageRectForContentRect(const Rect& content) const
{
    Size is = shows(_imageView) ? _imageView->image().size() : Size{};
    Size ts = titleSize();
    ts.width = std::min(ts.width, std::max(0.0, content.width() - is.width));
    double total = ts.width + is.width;
    double x;
    switch (contentHorizontalAlignment()) {
    case ControlContentHorizontalAlignment::Left: x = content.x() + _imageInsets.left; break;
    case ControlContentHorizontalAlignment::Right: x = content.maxX() - total - _imageInsets.right; break;
    case ControlContentHorizontalAlignment::Fill:
        // With horizontal Fill and no visible title, the image takes the whole content rect inside
        // its insets.
        if (ts.width <= 0)
            return content.inset(_imageInsets);
        x = content.x() + _imageInsets.left;
        break;
    default: x = content.midX() - total / 2 + (_imageInsets.left - _imageInsets.right) / 2; break;
    }
    double y;
    switch (contentVerticalAlignment()) {
    case ControlContentVerticalAlignment::Top: y = content.y() + _imageInsets.top; break;
    case ControlContentVerticalAlignment::Bottom: y = content.maxY() - is.height - _imageInsets.bottom; break;
    case ControlContentVerticalAlignment::Fill: return {x, content.y(), is.width, content.height()};
    default: y = content.midY() - is.height / 2 + (_imageInsets.top - _imageInsets.bottom) / 2; break;
    }
    return {x, y, is.width, is.height};
}

void Button::layoutSubviews()
{
    // Content insets shrink the bounds first; the title and image insets then apply inside that
    // rect.
    Rect content = bounds().inset(_contentInsets);
    if (shows(_imageView))
        _imageView->setFrame(imageRectForContentRect(content));
    if (_titleLabel && !_titleLabel->isHidden())
        _titleLabel->setFrame(titleRectForContentRect(content));
}

// The given size is ignored. The background image acts as a minimum size, and System buttons with
// a title are at least 30 tall. Example: a 41.3 by 18 title with no image or insets gives 42 by
// 30.
Size Button::sizeThatFits(Size) const
{
    Size ts = titleSize();
    Size is = shows(_imageView) ? _imageView->image().size() : Size{};
    Image bg = backgroundImageForState(state());
    double w = ts.width + is.width + _contentInsets.left + _contentInsets.right;
    double h = std::max(ts.height, is.height) + _contentInsets.top + _contentInsets.bottom;
    if (!bg.isNull()) {
        w = std::max(w, bg.size().width);
        h = std::max(h, bg.size().height);
    }
    if (_type == ButtonType::System && ts.height > 0)
        h = std::max(h, 30.0);
    return {std::ceil(w), std::ceil(h)};
}

void Button::draw(Canvas& canvas, const Rect&)
{
    ControlState s = state();
    Image bg = backgroundImageForState(s);
    if (bg.isNull())
        return;
    auto* exact = contentFor(s);
    // As with the image view, the background is darkened or dimmed only when it comes from a less
    // specific state.
    if (_adjustsWhenHighlighted && (s & ControlState::Highlighted) && !(exact && exact->hasBackground))
        bg = darkened(bg);
    // The painter's state is kept only when it changes: a seat map draws thousands of buttons.
    if ((s & ControlState::Disabled) && _adjustsWhenDisabled && !(exact && exact->hasBackground)) {
        canvas.save();
        canvas.setOpacity(0.5);
        canvas.drawImage(bg, bounds());
        canvas.restore();
        return;
    }
    canvas.drawImage(bg, bounds());
}
