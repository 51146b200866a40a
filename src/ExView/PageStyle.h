#pragma once
// What the pages of several areas share: the warm background of the ticketing pages and the
// loading box's text.
#include "platform/ui/Color.h"

namespace kit {

// Showtimes, goods, order, pay and order-finished pages.
inline const Color kPageBackground = Color::rgb(245, 240, 237);

inline constexpr const char* kLoading = "加载中...";

} // namespace kit
