#pragma once
// An RGBA colour (components 0–1 inside), or a pattern colour that tiles an image.
#include <QColor>
#include <memory>
#include <string>

class Image;

class Color {
public:
    constexpr Color() = default; // clear
    constexpr Color(double r, double g, double b, double a) : _r(r), _g(g), _b(b), _a(a) {}

    // Components 0–255, alpha 0–1 (the app's usual RGB(r, g, b) helper).
    static Color rgb(double r, double g, double b, double alpha = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
    // Components 0–1.
    static Color fromFloats(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
    static Color white(double white, double alpha) { return {white, white, white, alpha}; }
    // "#RRGGBB", "RRGGBB", "#AARRGGBB" or "0xRRGGBB"; clear when unreadable.
    static Color hex(const std::string& text, double alpha = 1.0);
    static Color hex(unsigned value, double alpha = 1.0)
    {
        return rgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, alpha);
    }
    // A colour that tiles the image (view backgrounds).
    static Color pattern(const Image& image);

    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color yellow() { return {1, 1, 0, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color purple() { return {0.5, 0, 0.5, 1}; }
    static Color brown() { return {0.6, 0.4, 0.2, 1}; }
    static Color cyan() { return {0, 1, 1, 1}; }
    static Color magenta() { return {1, 0, 1, 1}; }

    double r() const { return _r; }
    double g() const { return _g; }
    double b() const { return _b; }
    double alpha() const { return _a; }
    Color withAlpha(double alpha) const
    {
        Color c = *this;
        c._a = alpha;
        return c;
    }
    bool isClear() const { return _a <= 0 && !_pattern; }
    bool isPattern() const { return static_cast<bool>(_pattern); }
    // The tiled image of a pattern colour (empty otherwise).
    std::shared_ptr<const Image> patternImage() const { return _pattern; }

    bool operator==(const Color& o) const
    {
        return _r == o._r && _g == o._g && _b == o._b && _a == o._a && _pattern == o._pattern;
    }

    QColor toQt() const { return QColor::fromRgbF(float(_r), float(_g), float(_b), float(_a)); }
    static Color fromQt(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }
    // Linear blend for animations: t = 0 gives this, 1 gives `to`.
    Color mix(const Color& to, double t) const
    {
        return {_r + (to._r - _r) * t, _g + (to._g - _g) * t, _b + (to._b - _b) * t, _a + (to._a - _a) * t};
    }

private:
    double _r = 0, _g = 0, _b = 0, _a = 0;
    std::shared_ptr<const Image> _pattern;
};
