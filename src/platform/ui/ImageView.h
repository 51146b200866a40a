#pragma once
// Shows an Image laid out by the content mode; plays frame animations; loads pictures from
// URLs through the ImageFetcher with a placeholder (which may itself be animated).
#include "View.h"
#include "platform/foundation/Error.h"

#include <functional>
#include <optional>

class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(const Rect& frame = {}) { return std::make_shared<ImageView>(frame); }
    static std::shared_ptr<ImageView> create(const Image& image);
    explicit ImageView(const Rect& frame = {});
    ~ImageView() override;

    const Image& image() const { return _image; }
    void setImage(const Image& image);
    const Image& highlightedImage() const { return _highlightedImage; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool on);

    // Frame animation: images shown in turn over `animationDuration` (default: 1/30 s per
    // frame), `animationRepeatCount` times (0 = forever). An animated `image` plays by itself.
    void setAnimationImages(std::vector<Image> images);
    const std::vector<Image>& animationImages() const { return _animationImages; }
    void setAnimationDuration(double seconds) { _animationDuration = seconds; }
    double animationDuration() const { return _animationDuration; }
    void setAnimationRepeatCount(int count) { _animationRepeatCount = count; }
    int animationRepeatCount() const { return _animationRepeatCount; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return _animating; }
    // The picture on screen now (a frame while animating).
    Image currentImage() const;

    // URL loading. The placeholder shows until the picture arrives; then the completion gets
    // the picture or the failure. A new URL, a new image or cancelImageLoad cancels the
    // pending load (its completion is not called).
    using LoadCompletion = std::function<void(const Image& image, const Error* error, const std::string& url)>;
    void setImageWithURL(const std::string& url, const Image& placeholder = {}, LoadCompletion completion = {});
    void cancelImageLoad();
    const std::string& imageURL() const { return _url; }
    bool isLoadingImage() const { return _loadToken != 0; }

    Size sizeThatFits(Size size) const override;
    void draw(Canvas& canvas, const Rect& dirtyRect) override;

private:
    void tick();
    const std::vector<Image>& playingFrames() const;
    Image _image;
    Image _highlightedImage;
    bool _highlighted = false;
    std::vector<Image> _animationImages;
    double _animationDuration = 0;
    int _animationRepeatCount = 0;
    bool _animating = false;
    bool _autoAnimating = false;
    double _animationStart = 0;
    size_t _frameIndex = 0;
    unsigned long long _animationToken = 0;
    std::string _url;
    unsigned long long _loadToken = 0;
    unsigned long long _loadGeneration = 0;
};
