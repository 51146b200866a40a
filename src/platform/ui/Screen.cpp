/*
 * Reads the main screen's size, scale and pixel mode from Device::current() on every call; the
 * single Screen is a function-local static.
 */
#include "Screen.h"

#include "platform/foundation/Device.h"

Screen& Screen::main()
{
    static Screen s;
    return s;
}

Rect Screen::bounds() const
{
    auto& d = Device::current();
    return {0, 0, d.screenWidth(), d.screenHeight()};
}

double Screen::scale() const { return Device::current().scale(); }

std::optional<Size> Screen::currentMode() const
{
    auto m = Device::current().currentMode();
    if (!m)
        return std::nullopt;
    return Size{m->width, m->height};
}
