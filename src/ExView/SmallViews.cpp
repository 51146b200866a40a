/*
 * Draws the plus-sign button and the strike-through label on top of their base classes' drawing.
 * It also fetches a backdrop picture and blurs it off the main thread, and makes one-colour and
 * resized images.
 */
#include "SmallViews.h"

#include "core/Tool.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ImageFetcher.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

#include <QPainter>
#include <limits>

void ExUIButton::draw(Canvas& canvas, const Rect& dirtyRect)
{
    Button::draw(canvas, dirtyRect);
    // u is a third of the screen width less 50 points. The plus is centred at (u/2, u/2) with arms
    // from u/4 to 3u/4; e.g. a 320-point screen gives u = 90 and a vertical arm from (45, 22.5) to
    // (45, 67.5).
    const double u = (Screen::main().bounds().width() - 50) / 3;
    // save and restore keep the line width, cap and join from leaking into later drawing.
    canvas.save();
    canvas.setLineWidth(5);
    canvas.setLineCap(Qt::RoundCap);
    canvas.setLineJoin(Qt::RoundJoin);
    canvas.drawLine(Point(u / 2, u / 4), Point(u / 2, 3 * u / 4), Color::white());
    canvas.drawLine(Point(3 * u / 4, u / 2), Point(u / 4, u / 2), Color::white());
    canvas.restore();
}

void LPLabel::setStrikeThroughEnabled(bool on)
{
    _strikeThroughEnabled = on;
    setNeedsDisplay();
}

void LPLabel::setStrikeThroughColor(std::optional<Color> color)
{
    _strikeThroughColor = std::move(color);
    setNeedsDisplay();
}

Rect LPLabel::strikeThroughRect() const
{
    const double rw = bounds().width();
    const double rh = bounds().height();
    // Measures the text on one line with no width limit, so the line can run past a label that is
    // narrower than its text.
    const double tw = Tool::boundingRectWithSize(text(), font(),
                                                 Size(std::numeric_limits<float>::max(), font().lineHeight()))
                          .width;
    // Left and any other alignment start at 0. For example, a 100-wide label with 40-wide centred
    // text puts the line at x = 30.
    double x = 0;
    if (textAlignment() == TextAlignment::Right)
        x = rw - tw;
    else if (textAlignment() == TextAlignment::Center)
        x = rw / 2 - tw / 2;
    return Rect(x, rh / 2, tw, 1);
}

void LPLabel::draw(Canvas& canvas, const Rect& dirtyRect)
{
    Label::draw(canvas, dirtyRect);
    if (_strikeThroughEnabled && _strikeThroughColor)
        canvas.fillRect(strikeThroughRect(), *_strikeThroughColor);
}

void GaussAmbiguityImage::setImageToBlur(const std::shared_ptr<ImageView>& imageView, const std::string& url)
{
    std::weak_ptr<ImageView> weak = imageView;
    ImageFetcher::shared().fetch(url, [weak](const QImage& picture, const std::string&, const Error* error) {
        // Stopping here when the view is already gone skips the blur work.
        if (error || picture.isNull() || weak.expired())
            return;
        auto blurred = std::make_shared<Image>();
        Image source(picture);
        // The blur runs in the background; the second closure then sets the result on the view,
        // sharing `blurred` with the first.
        RunLoop::main().runInBackground([source, blurred] { *blurred = source.darkBlurred(10, 0); },
                                        [weak, blurred] {
                                            if (auto view = weak.lock())
                                                if (!blurred->isNull())
                                                    view->setImage(*blurred);
                                        });
    });
}

Image UIImageColor::imageWithColor(const Color& color)
{
    QImage pixels(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(color.toQt());
    return Image(pixels, 1.0);
}

Image UIImageColor::imageWithImage(const Image& image, Size size)
{
    return image.scaledTo(size, 1.0);
}
