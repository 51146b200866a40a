#include "Button.h"

#include "Canvas.h"

#include "platform/net/ImageFetcher.h"

#include <cmath>

namespace {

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

Button::Button(const Rect& frame) : Control(frame)
{
    setDrawsContent(true);
    _titleLabel = Label::create();
    _titleLabel->setFont(Font::systemFont(15));
    _titleLabel->setLineBreakMode(LineBreakMode::TruncateMiddle);
    _titleLabel->setTextAlignment(TextAlignment::Center);
    _titleLabel->setHidden(true);
    _imageView = ImageView::create();
    _imageView->setContentMode(ContentMode::Center);
    _imageView->setHidden(true);
}

Button::~Button()
{
    for (auto& [key, token] : _urlLoads)
        if (token)
            ImageFetcher::shared().cancel(token);
}

const std::shared_ptr<Label>& Button::titleLabel()
{
    if (!_titleLabel->superview())
        addSubview(_titleLabel);
    return _titleLabel;
}

const std::shared_ptr<ImageView>& Button::imageView()
{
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
// The states to look in, most specific first.
std::vector<ControlState> fallbacks(ControlState s)
{
    std::vector<ControlState> out{s};
    unsigned u = unsigned(s);
    if (u & unsigned(ControlState::Highlighted)) {
        unsigned without = u & ~unsigned(ControlState::Highlighted);
        if (without)
            out.push_back(ControlState(without));
    }
    if (u != 0)
        out.push_back(ControlState::Normal);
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
    if (auto it = _urlLoads.find(key); it != _urlLoads.end() && it->second) {
        ImageFetcher::shared().cancel(it->second);
        it->second = 0;
    }
    if (background)
        setBackgroundImage(placeholder, state);
    else
        setImage(placeholder, state);
    if (url.empty())
        return;
    std::weak_ptr<View> weak = weak_from_this();
    auto done = std::make_shared<bool>(false);
    auto token = ImageFetcher::shared().fetch(url, [weak, key, state, background, done](const QImage& img,
                                                                                       const std::string&,
                                                                                       const Error* error) {
        *done = true;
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
    _titleLabel->setFont(font);
    setNeedsLayout();
}

const Font& Button::font() const { return _titleLabel->font(); }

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
    for (auto f : fallbacks(s))
        if (auto* c = contentFor(f); c && (c->attributedTitle || c->title)) {
            attributed = c->attributedTitle;
            break;
        }
    auto title = titleForState(s);
    if (attributed)
        _titleLabel->setAttributedText(attributed);
    else
        _titleLabel->setText(title.value_or(""));
    _titleLabel->setTextColor(titleColorForState(s));
    _titleLabel->setHidden(!title || title->empty());
    if (!_titleLabel->isHidden() && !_titleLabel->superview())
        addSubview(_titleLabel);

    Image img = imageForState(s);
    bool explicitImage = exact && exact->hasImage;
    if (_adjustsWhenHighlighted && (s & ControlState::Highlighted) && !explicitImage)
        img = darkened(img);
    _imageView->setImage(img);
    _imageView->setAlpha(_adjustsWhenDisabled && (s & ControlState::Disabled) && !explicitImage && !img.isNull() ? 0.5 : 1);
    _imageView->setHidden(img.isNull());
    if (!img.isNull() && !_imageView->superview())
        insertSubview(_imageView, 0);
    setNeedsLayout();
    setNeedsDisplay();
}

Size Button::titleSize() const
{
    if (_titleLabel->isHidden())
        return {};
    return _titleLabel->sizeThatFits({0, 0});
}

Rect Button::titleRectForContentRect(const Rect& content) const
{
    Size ts = titleSize();
    Size is = _imageView->isHidden() ? Size{} : _imageView->image().size();
    double available = std::max(0.0, content.width() - is.width - _titleInsets.left - _titleInsets.right);
    ts.width = std::min(ts.width, available);
    double total = ts.width + is.width;
    double x;
    switch (contentHorizontalAlignment()) {
    case ControlContentHorizontalAlignment::Left: x = content.x() + is.width + _titleInsets.left; break;
    case ControlContentHorizontalAlignment::Right: x = content.maxX() - ts.width - _titleInsets.right; break;
    case ControlContentHorizontalAlignment::Fill:
        x = content.x() + is.width + _titleInsets.left;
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
    Size is = _imageView->isHidden() ? Size{} : _imageView->image().size();
    Size ts = titleSize();
    ts.width = std::min(ts.width, std::max(0.0, content.width() - is.width));
    double total = ts.width + is.width;
    double x;
    switch (contentHorizontalAlignment()) {
    case ControlContentHorizontalAlignment::Left: x = content.x() + _imageInsets.left; break;
    case ControlContentHorizontalAlignment::Right: x = content.maxX() - total - _imageInsets.right; break;
    case ControlContentHorizontalAlignment::Fill:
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
    Rect content = bounds().inset(_contentInsets);
    if (!_imageView->isHidden())
        _imageView->setFrame(imageRectForContentRect(content));
    if (!_titleLabel->isHidden())
        _titleLabel->setFrame(titleRectForContentRect(content));
}

Size Button::sizeThatFits(Size) const
{
    Size ts = titleSize();
    Size is = _imageView->isHidden() ? Size{} : _imageView->image().size();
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
    if (_adjustsWhenHighlighted && (s & ControlState::Highlighted) && !(exact && exact->hasBackground))
        bg = darkened(bg);
    canvas.save();
    if ((s & ControlState::Disabled) && _adjustsWhenDisabled && !(exact && exact->hasBackground))
        canvas.setOpacity(0.5);
    canvas.drawImage(bg, bounds());
    canvas.restore();
}
