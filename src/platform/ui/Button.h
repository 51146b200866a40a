#pragma once
// A control with a title, an image and a background image per state (falling back to the
// normal state), any of which may come from a URL with its own placeholder.
#include "Control.h"
#include "ImageView.h"
#include "Label.h"

#include <map>

enum class ButtonType { Custom, System };

class Button : public Control, public DrawsText {
public:
    static std::shared_ptr<Button> create(const Rect& frame = {}) { return std::make_shared<Button>(frame); }
    static std::shared_ptr<Button> create(ButtonType type);
    explicit Button(const Rect& frame = {});
    ~Button() override;

    // Per-state content; a state without its own value shows the normal one.
    void setTitle(const std::optional<std::string>& title, ControlState state = ControlState::Normal);
    void setAttributedTitle(std::optional<AttributedString> title, ControlState state = ControlState::Normal);
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::Normal);
    void setImage(const Image& image, ControlState state = ControlState::Normal);
    void setBackgroundImage(const Image& image, ControlState state = ControlState::Normal);
    std::optional<std::string> titleForState(ControlState state) const;
    Color titleColorForState(ControlState state) const;
    Image imageForState(ControlState state) const;
    Image backgroundImageForState(ControlState state) const;
    // The current title (for the state now), "" when none.
    std::string currentTitle() const;
    Image currentImage() const { return imageForState(state()); }
    Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Pictures from URLs, per state, each with its own placeholder shown until it arrives.
    void setImageWithURL(const std::string& url, ControlState state, const Image& placeholder = {});
    void setBackgroundImageWithURL(const std::string& url, ControlState state, const Image& placeholder = {});

    // The title label's font, colour source, alignment and lines; the image view's mode.
    const std::shared_ptr<Label>& titleLabel();
    const std::shared_ptr<ImageView>& imageView();
    void setFont(const Font& font);
    const Font& font() const;

    EdgeInsets contentEdgeInsets() const { return _contentInsets; }
    void setContentEdgeInsets(EdgeInsets e);
    EdgeInsets titleEdgeInsets() const { return _titleInsets; }
    void setTitleEdgeInsets(EdgeInsets e);
    EdgeInsets imageEdgeInsets() const { return _imageInsets; }
    void setImageEdgeInsets(EdgeInsets e);

    // Darken the image while highlighted (default on); grey it while disabled (default on).
    bool adjustsImageWhenHighlighted() const { return _adjustsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool on);
    bool adjustsImageWhenDisabled() const { return _adjustsWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool on);
    void setShowsTouchWhenHighlighted(bool on) { _showsTouch = on; }
    void setReversesTitleShadowWhenHighlighted(bool) {}

    ButtonType buttonType() const { return _type; }

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& dirtyRect) override;
    // The current title over the whole button; its title label gives nothing more.
    std::vector<DrawnText> drawnTexts() const override;
    bool givesTextOf(const View& subview) const override { return &subview == _titleLabel.get(); }

    // Where the title and the image sit inside the bounds.
    Rect titleRectForContentRect(const Rect& contentRect) const;
    Rect imageRectForContentRect(const Rect& contentRect) const;

protected:
    void stateDidChange() override;

private:
    struct StateContent {
        std::optional<std::string> title;
        std::optional<AttributedString> attributedTitle;
        std::optional<Color> titleColor;
        Image image;
        Image backgroundImage;
        bool hasImage = false;
        bool hasBackground = false;
    };
    const StateContent* contentFor(ControlState state) const;
    void updateContent();
    Size titleSize() const;
    void loadURL(const std::string& url, ControlState state, bool background, const Image& placeholder);

    ButtonType _type = ButtonType::Custom;
    std::map<unsigned, StateContent> _content;
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<ImageView> _imageView;
    EdgeInsets _contentInsets, _titleInsets, _imageInsets;
    bool _adjustsWhenHighlighted = true;
    bool _adjustsWhenDisabled = true;
    bool _showsTouch = false;
    std::map<std::pair<unsigned, bool>, unsigned long long> _urlLoads; // (state, background) → token
};
