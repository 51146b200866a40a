/*
 * Value types for layout and drawing, with conversions to and from Qt geometry types. Rect reads
 * its edges through min/max, so every edge query, containment, intersection and union also works
 * on rectangles with negative width or height. Transform stores the six affine coefficients in the
 * platform's order, and its scaled, translated and rotated helpers prepend the new step, so it
 * acts on points before the existing transform.
 */
#pragma once
// Points, sizes, rectangles, insets and affine transforms in points (the screen's logical
// units; a point is `Screen::scale()` pixels).
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <algorithm>
#include <cmath>

struct Point {
    double x = 0;
    double y = 0;

    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}

    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(double s) const { return {x * s, y * s}; }
    bool operator==(const Point&) const = default;
    // Straight-line distance; the gesture recognisers compare it with their movement limits.
    double distanceTo(Point o) const { return std::hypot(x - o.x, y - o.y); }

    QPointF toQt() const { return {x, y}; }
    static Point fromQt(QPointF p) { return {p.x(), p.y()}; }
};

struct Size {
    double width = 0;
    double height = 0;

    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}

    bool operator==(const Size&) const = default;
    // A zero or negative dimension counts as empty, so a 10×0 size is empty.
    bool isEmpty() const { return width <= 0 || height <= 0; }

    QSizeF toQt() const { return {width, height}; }
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double t, double l, double b, double r) : top(t), left(l), bottom(b), right(r) {}
    bool operator==(const EdgeInsets&) const = default;
    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    bool operator==(const Rect&) const = default;

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // Taking the min of both ends keeps the edges right for a negative width: origin 10 with width
    // -4 gives minX 6, maxX 10.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }

    bool isEmpty() const { return size.isEmpty(); }
    // Half-open on the far edges, as hit-testing expects.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Uses closed edges, unlike contains(Point), so a rectangle contains itself.
    bool contains(const Rect& r) const
    {
        return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
    }
    bool intersects(const Rect& r) const
    {
        // Touching edges do not count: {0,0,10,10} and {10,0,5,5} do not intersect, and an empty
        // rectangle intersects nothing.
        return !isEmpty() && !r.isEmpty() && r.minX() < maxX() && r.maxX() > minX() && r.minY() < maxY() &&
               r.maxY() > minY();
    }
    Rect intersection(const Rect& r) const
    {
        double x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
        double x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
        // No overlap, or only a shared edge, gives the zero rectangle at the origin.
        if (x1 <= x0 || y1 <= y0)
            return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Rect united(const Rect& r) const
    {
        // Empty rectangles add nothing, so uniting with a zero rectangle does not stretch the
        // result to the origin.
        if (isEmpty())
            return r;
        if (r.isEmpty())
            return *this;
        double x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        double x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Positive values shrink both sides of each axis: insetBy(2, 3) on a 10×10 rectangle at the
    // origin gives {2, 3, 6, 4}.
    Rect insetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy}; }
    Rect inset(const EdgeInsets& e) const
    {
        return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom};
    }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    Rect integral() const
    {
        // Rounds outward to whole points: {0.5, 0.2, 1, 1} becomes {0, 0, 2, 2}, so the result
        // always covers the original.
        double x0 = std::floor(minX()), y0 = std::floor(minY());
        return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
    }

    QRectF toQt() const { return {origin.x, origin.y, size.width, size.height}; }
    static Rect fromQt(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
};

// An affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    static Transform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform makeTranslation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Transform makeRotation(double radians)
    {
        double cs = std::cos(radians), sn = std::sin(radians);
        // Counter-clockwise in y-up space: x' = cos·x − sin·y, y' = sin·x + cos·y.
        return {cs, sn, -sn, cs, 0, 0};
    }

    bool operator==(const Transform&) const = default;
    bool isIdentity() const { return *this == Transform{}; }

    // this followed by t (the platform's concat order: apply this first, then t).
    Transform concat(const Transform& t) const
    {
        // Matrix product with this on the left, so apply(p) of the result equals
        // t.apply(this->apply(p)).
        return {a * t.a + b * t.c,       a * t.b + b * t.d,       c * t.a + d * t.c,
                c * t.b + d * t.d,       tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    // Prepend a scale/rotation/translation, as the platform's CGAffineTransformScale etc. do.
    Transform scaled(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
    // With a scale of 2, translated(5, 0) maps (1, 0) to (6, 0) and then to (12, 0): the
    // translation runs first.
    Transform translated(double dx, double dy) const { return makeTranslation(dx, dy).concat(*this); }
    Transform rotated(double radians) const { return makeRotation(radians).concat(*this); }
    Transform inverted() const
    {
        double det = a * d - b * c;
        // A singular (or near-singular) matrix has no inverse, and the transform is then returned
        // unchanged.
        if (std::abs(det) < 1e-12)
            return *this;
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const
    {
        // The four corners are mapped and their bounding box taken, so a 45° rotation of a 10×10
        // square gives a box about 14.1 wide.
        Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                      apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The scale along x (length of the first column), for the pinch gesture and caches.
    double scaleX() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }
    // Angle of the first column, in radians from the x axis.
    double rotation() const { return std::atan2(b, a); }

    QTransform toQt() const { return QTransform(a, b, c, d, tx, ty); }
};

inline Rect RectMake(double x, double y, double w, double h) { return {x, y, w, h}; }
