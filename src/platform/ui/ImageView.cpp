/*
 * Displays one picture chosen from a still image, a highlighted image, or frames taken either from
 * an explicitly started frame list or from an image that is itself animated. setImage and
 * startAnimating both start tick. tick derives the frame from the time since _animationStart and
 * reschedules itself on the main run loop through the single _animationToken. currentImage reads
 * the resulting _frameIndex for drawing and sizing. URL loads go through the shared fetcher, and
 * _loadGeneration is bumped on every new request or cancel so that callbacks from older requests
 * are ignored.
 */
#include "ImageView.h"

#include "Canvas.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/ImageFetcher.h"

#include <cmath>

std::shared_ptr<ImageView> ImageView::create(const Image& image)
{
    // The frame is sized to the image's size in points, at the origin.
    auto v = std::make_shared<ImageView>(Rect{{0, 0}, image.size()});
    v->setImage(image);
    return v;
}

ImageView::ImageView(const Rect& frame) : View(frame)
{
    setDrawsContent(true);
    setUserInteractionEnabled(false);
}

ImageView::~ImageView()
{
    if (_loadToken)
        ImageFetcher::shared().cancel(_loadToken);
    if (_animationToken)
        RunLoop::main().cancel(_animationToken);
}

void ImageView::setImage(const Image& image)
{
    // An equal image is a no-op only when the auto-animation flag already matches whether the
    // image is animated; otherwise the flag and its timer are set up again.
    if (image == _image && !_autoAnimating == !image.isAnimated())
        return;
    _image = image;
    if (image.isAnimated()) {
        _autoAnimating = true;
        // The clock restarts, so an animated image always begins at frame 0; tick schedules the
        // next frame.
        _animationStart = RunLoop::main().now();
        _frameIndex = 0;
        tick();
    } else if (_autoAnimating) {
        _autoAnimating = false;
        // The timer is shared with the explicit frame list, so it is cancelled only when that list
        // is not also playing.
        if (!_animating && _animationToken) {
            RunLoop::main().cancel(_animationToken);
            _animationToken = 0;
        }
    }
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image& image)
{
    _highlightedImage = image;
    if (_highlighted)
        setNeedsDisplay();
}

void ImageView::setHighlighted(bool on)
{
    if (on == _highlighted)
        return;
    _highlighted = on;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<Image> images)
{
    _animationImages = std::move(images);
    if (_animationImages.empty() && _animating)
        stopAnimating();
}

const std::vector<Image>& ImageView::playingFrames() const
{
    if (_animating && !_animationImages.empty())
        return _animationImages;
    return _image.frames();
}

void ImageView::startAnimating()
{
    if (_animationImages.empty())
        return;
    _animating = true;
    _animationStart = RunLoop::main().now();
    _frameIndex = 0;
    // The pending timer is cancelled so that tick below starts one chain of timers rather than a
    // second one.
    if (_animationToken) {
        RunLoop::main().cancel(_animationToken);
        _animationToken = 0;
    }
    tick();
    setNeedsDisplay();
}

void ImageView::stopAnimating()
{
    if (!_animating)
        return;
    _animating = false;
    // If the image is itself animated, its timer is kept; playingFrames then falls back to the
    // image's own frames.
    if (_animationToken && !_autoAnimating) {
        RunLoop::main().cancel(_animationToken);
        _animationToken = 0;
    }
    setNeedsDisplay();
}

void ImageView::tick()
{
    const auto& frames = playingFrames();
    if (frames.empty())
        return;
    bool own = _animating && !_animationImages.empty();
    // Example: 6 explicit frames with no duration give 0.2 s in total and about 0.033 s per frame.
    // An animated image with zero duration falls back to the same 1/30 s per frame.
    double duration = own ? (_animationDuration > 0 ? _animationDuration : frames.size() / 30.0) : _image.duration();
    if (duration <= 0)
        duration = frames.size() / 30.0;
    double perFrame = duration / double(frames.size());
    double elapsed = RunLoop::main().now() - _animationStart;
    // With a repeat count of 2 and a duration of 0.2 s, the run ends once 0.4 s has elapsed. The
    // epsilon lets a timer that fires exactly on the end count as finished. An animated image then
    // continues through the tick below.
    if (own && _animationRepeatCount > 0 && elapsed >= duration * _animationRepeatCount - 1e-9) {
        // Played out: back to the still image.
        _animating = false;
        _animationToken = 0;
        setNeedsDisplay();
        if (_autoAnimating)
            tick();
        return;
    }
    // Example: elapsed 0.25 s with 0.05 s per frame gives step 5, wrapped modulo the frame count.
    size_t index = size_t(std::floor(elapsed / perFrame + 1e-9)) % frames.size();
    if (index != _frameIndex) {
        _frameIndex = index;
        setNeedsDisplay();
    }
    std::weak_ptr<View> weak = weak_from_this();
    // This is the delay to the next frame boundary. For example, elapsed 0.26 s with 0.05 s per
    // frame gives 0.30 − 0.26 = 0.04 s; the delay is never less than 1 ms.
    double next = perFrame * (std::floor(elapsed / perFrame + 1e-9) + 1) - elapsed;
    if (_animationToken)
        RunLoop::main().cancel(_animationToken);
    // The weak pointer keeps the pending timer from holding the view alive. The callback clears
    // the token because it has already fired.
    _animationToken = RunLoop::main().after(std::max(next, 1e-3), [weak] {
        if (auto v = std::static_pointer_cast<ImageView>(weak.lock())) {
            v->_animationToken = 0;
            if (v->_animating || v->_autoAnimating)
                v->tick();
        }
    });
}

Image ImageView::currentImage() const
{
    const auto& frames = playingFrames();
    // The modulo keeps the index in range when the frame list has been replaced by a shorter one
    // since the last tick.
    if (!frames.empty() && (_animating || _autoAnimating))
        return frames[_frameIndex % frames.size()];
    if (_highlighted && !_highlightedImage.isNull())
        return _highlightedImage;
    return _image;
}

void ImageView::cancelImageLoad()
{
    // Bumping the generation makes any callback still in flight return early, even one the fetcher
    // cannot cancel.
    ++_loadGeneration;
    if (_loadToken) {
        ImageFetcher::shared().cancel(_loadToken);
        _loadToken = 0;
    }
}

void ImageView::setImageWithURL(const std::string& url, const Image& placeholder, LoadCompletion completion)
{
    cancelImageLoad();
    _url = url;
    setImage(placeholder);
    if (url.empty()) {
        if (completion) {
            // An empty URL is reported synchronously with code -1, and the placeholder stays.
            Error e{"empty URL", -1, {}};
            completion({}, &e, url);
        }
        return;
    }
    unsigned long long generation = _loadGeneration;
    std::weak_ptr<View> weak = weak_from_this();
    // The flag shows whether the callback ran before fetch returned; in that case the token must
    // not be stored, or isLoadingImage would stay true.
    auto done = std::make_shared<bool>(false);
    auto token = ImageFetcher::shared().fetch(url, [weak, generation, completion, url, done](const QImage& img,
                                                                                             const std::string& data,
                                                                                             const Error* error) {
        *done = true;
        auto self = std::static_pointer_cast<ImageView>(weak.lock());
        if (!self || self->_loadGeneration != generation)
            return; // replaced or cancelled
        self->_loadToken = 0;
        if (error || img.isNull()) {
            Error e = error ? *error : Error{"unreadable image", -1, {}};
            if (completion)
                completion({}, &e, url);
            return;
        }
        Image image;
        // Bytes starting with "GIF" are decoded again as an animated image; if that yields
        // nothing, the already decoded QImage is used at scale 1.
        if (data.size() > 6 && data.compare(0, 3, "GIF") == 0)
            image = Image::animatedFromGifData(data);
        if (image.isNull())
            image = Image(img, 1.0);
        self->setImage(image);
        if (completion)
            completion(image, nullptr, url);
    });
    // The token is kept only if the callback has not already run and no newer load has started.
    if (!*done && _loadGeneration == generation)
        _loadToken = token;
}

Size ImageView::sizeThatFits(Size) const { return currentImage().size(); }

void ImageView::draw(Canvas& canvas, const Rect&)
{
    Image img = currentImage();
    if (img.isNull())
        return;
    canvas.drawImage(img, bounds(), contentMode());
}
