/*
 * Decodes all frames with their delays, then plays them with one run-loop timer per frame:
 * startGif schedules advanceFrame, which shows the next frame and schedules again. At a loop's end
 * it counts the loop, runs onLoopEnd, then stops on the last frame or wraps to frame 0.
 */
#include "platform/ui/extras/GifImageView.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

GifImageView::~GifImageView()
{
    if (_token)
        RunLoop::main().cancel(_token);
    if (_fetch)
        ImageFetcher::shared().cancel(_fetch);
}

bool GifImageView::setGifData(const std::string& data)
{
    stopGif();
    _frames.clear();
    _delays.clear();
    QByteArray bytes(data.data(), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    for (;;) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        int delay = reader.nextImageDelay();
        _frames.push_back(Image(frame));
        // Many GIFs say 0 or 10 ms; browsers show those at 100 ms, and so do we.
        _delays.push_back(delay <= 10 ? 0.1 : delay / 1000.0);
        if (!reader.canRead())
            break;
    }
    _index = 0;
    _loopsDone = 0;
    if (_frames.empty())
        return false;
    showFrame();
    return true;
}

void GifImageView::setGifURL(const std::string& url, std::function<void(bool)> loaded)
{
    if (_fetch)
        ImageFetcher::shared().cancel(_fetch);
    // The answer holds the view weakly, so a view destroyed before it arrives is left alone.
    std::weak_ptr<GifImageView> weak = std::static_pointer_cast<GifImageView>(shared_from_this());
    _fetch = ImageFetcher::shared().fetch(url, [weak, loaded](const QImage&, const std::string& data, const Error* error) {
        auto self = weak.lock();
        if (!self)
            return;
        self->_fetch = 0;
        // A failed fetch or data that cannot be decoded reports false; a one-frame GIF reports
        // true but stays still.
        bool ok = !error && self->setGifData(data);
        if (ok)
            self->startGif();
        if (loaded)
            loaded(ok);
    });
}

void GifImageView::showFrame()
{
    if (_index < _frames.size())
        setImage(_frames[_index]);
}

void GifImageView::startGif()
{
    // One frame needs no timer, and a pending token means it is already playing, so calling again
    // changes nothing.
    if (_frames.size() < 2 || _token)
        return;
    std::weak_ptr<GifImageView> weak = std::static_pointer_cast<GifImageView>(shared_from_this());
    _token = RunLoop::main().after(_delays[_index], [weak] {
        if (auto self = weak.lock())
            self->advanceFrame();
    });
}

void GifImageView::stopGif()
{
    // Inside onLoopEnd no timer is pending, so the stop is recorded for advanceFrame to honour
    // once the callback returns.
    if (_inLoopEnd)
        _stopRequested = true;
    if (_token)
        RunLoop::main().cancel(_token);
    _token = 0;
}

void GifImageView::advanceFrame()
{
    _token = 0;
    auto keep = shared_from_this();
    if (_index + 1 >= _frames.size()) {
        ++_loopsDone;
        _stopRequested = false;
        if (_onLoopEnd) {
            _inLoopEnd = true;
            _onLoopEnd(*this, _loopsDone);
            _inLoopEnd = false;
        }
        if (_token) // restarted from the callback
            return;
        // Stopped by the callback, or the last loop played: the last frame stays.
        if (_stopRequested || (_loopCount > 0 && _loopsDone >= _loopCount)) {
            _stopRequested = false;
            return;
        }
        _index = 0;
    } else {
        ++_index;
    }
    showFrame();
    startGif();
}
