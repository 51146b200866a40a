#pragma once
// Drawing in points: a thin wrapper of QPainter. Views draw through it in `View::draw`, and an
// `ImageContext` gives one to draw an offscreen picture.
#include "AttributedString.h"
#include "Color.h"
#include "Font.h"
#include "Geometry.h"
#include "Image.h"

#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <vector>

// A path in points.
class Path {
public:
    Path() = default;
    static Path rect(const Rect& r);
    static Path roundedRect(const Rect& r, double radius);
    static Path ellipse(const Rect& r);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point to);
    void curveTo(Point c1, Point c2, Point to);
    // Arc around `center` from `startAngle` to `endAngle` (radians, clockwise on screen when
    // `clockwise`, which is the platform's sense with y down).
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& r);
    void addRoundedRect(const Rect& r, double radius);
    void addEllipse(const Rect& r);
    void close();
    bool isEmpty() const { return _path.isEmpty(); }
    Rect bounds() const { return Rect::fromQt(_path.boundingRect()); }
    bool contains(Point p) const { return _path.contains(p.toQt()); }

    const QPainterPath& qt() const { return _path; }

private:
    QPainterPath _path;
};

class Canvas {
public:
    // Draws on `painter`, whose current transform maps points to pixels.
    explicit Canvas(QPainter& painter);

    // While one lives (main thread), a picture drawn again and again at one size, as the seats
    // of a small overview of a hall, is scaled once per size and then copied: its position is
    // kept to a quarter of a pixel.
    class RepeatedImages {
    public:
        RepeatedImages();
        ~RepeatedImages();
        RepeatedImages(const RepeatedImages&) = delete;
        RepeatedImages& operator=(const RepeatedImages&) = delete;

    private:
        bool _was;
    };

    QPainter& painter() { return _p; }

    // State.
    void save();
    void restore();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const Transform& t);
    void setOpacity(double alpha); // multiplies with the current opacity
    double opacity() const;
    void clip(const Rect& r);
    void clip(const Path& p);
    void clipRoundedRect(const Rect& r, double radius);

    // Lines.
    void setLineWidth(double width);
    void setLineDash(std::vector<double> lengths, double phase = 0); // empty: solid
    void setLineCap(Qt::PenCapStyle cap);
    void setLineJoin(Qt::PenJoinStyle join);

    // Fills and strokes.
    void fillRect(const Rect& r, const Color& c);
    void strokeRect(const Rect& r, const Color& c);
    void fillRoundedRect(const Rect& r, double radius, const Color& c);
    void strokeRoundedRect(const Rect& r, double radius, const Color& c);
    void fillEllipse(const Rect& r, const Color& c);
    void strokeEllipse(const Rect& r, const Color& c);
    void fillPath(const Path& p, const Color& c);
    void strokePath(const Path& p, const Color& c);
    void drawLine(Point from, Point to, const Color& c);
    void clear(const Rect& r); // transparent

    // Images: into a rect (stretching; resizable images keep their caps), at a point at their
    // own size, or laid out by a content mode inside a rect (clipped to it).
    void drawImage(const Image& image, const Rect& r);
    void drawImage(const Image& image, Point topLeft);
    void drawImage(const Image& image, const Rect& r, ContentMode mode);
    void tileImage(const Image& image, const Rect& r);

    // Text inside a rect, wrapped per `mode` (tab characters align to columns every
    // `tabWidth` points), at most `numberOfLines` lines (0: no limit); vertically at the top.
    // Returns the height used.
    double drawText(const std::string& text, const Rect& r, const Font& font, const Color& color,
                    TextAlignment alignment = TextAlignment::Left, LineBreakMode mode = LineBreakMode::WordWrap,
                    int numberOfLines = 0, double lineSpacing = 0, double tabWidth = 0);
    double drawText(const AttributedString& text, const Rect& r, const Font& defaultFont, const Color& defaultColor,
                    TextAlignment alignment = TextAlignment::Left, LineBreakMode mode = LineBreakMode::WordWrap,
                    int numberOfLines = 0);
    // One line with its baseline origin at `topLeft` + ascender.
    void drawText(const std::string& text, Point topLeft, const Font& font, const Color& color);

private:
    bool drawRepeatedImage(const QImage& px, const Rect& r);

    QPainter& _p;
    QPen _pen;
};

// An offscreen bitmap of a size in points at scale 1 or 2, opaque (white) or transparent, with
// a Canvas on it; `image()` gives the drawing as an Image. Usable on the worker.
class ImageContext {
public:
    ImageContext(Size size, bool opaque, double scale);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    Canvas& canvas() { return *_canvas; }
    Image image(); // ends the drawing; later calls return the same picture

private:
    QImage _pixels;
    double _scale;
    std::unique_ptr<QPainter> _painter;
    std::unique_ptr<Canvas> _canvas;
    std::optional<Image> _done;
};
