#pragma once
// Plays an animated GIF (from data or from a URL through the image fetcher) in an image view,
// frame by frame with the GIF's own delays. `loopCount` 0 plays forever; `onLoopEnd` runs at
// the end of each loop, before the next one starts (the player stops when the callback stops
// it or when the last loop has played, keeping the last frame).
#include "platform/net/ImageFetcher.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"

#include <functional>
#include <string>
#include <vector>

class GifImageView : public ImageView {
public:
    static std::shared_ptr<GifImageView> create(const Rect& frame = {}) { return std::make_shared<GifImageView>(frame); }
    explicit GifImageView(const Rect& frame = {}) : ImageView(frame) {}
    ~GifImageView() override;

    // False when the data holds no picture.
    bool setGifData(const std::string& data);
    void setGifURL(const std::string& url, std::function<void(bool ok)> loaded = {});

    int loopCount() const { return _loopCount; }
    void setLoopCount(int count) { _loopCount = count; }
    void setOnLoopEnd(std::function<void(GifImageView&, int loopsDone)> fn) { _onLoopEnd = std::move(fn); }

    void startGif();
    void stopGif();
    bool isPlaying() const { return _token != 0; }
    std::size_t frameCount() const { return _frames.size(); }
    std::size_t currentFrame() const { return _index; }

private:
    void showFrame();
    void advanceFrame();
    std::vector<Image> _frames;
    std::vector<double> _delays;
    std::size_t _index = 0;
    int _loopCount = 0;
    int _loopsDone = 0;
    std::function<void(GifImageView&, int)> _onLoopEnd;
    RunLoop::Token _token = 0;
    bool _inLoopEnd = false;
    bool _stopRequested = false;
    ImageFetcher::Token _fetch = 0;
};
