#pragma once
// How the full-screen photo viewers come and go on the key window: in, from 1.3 times their
// size and transparent to their own size in 0.3 s; out, the reverse, then off the window.
#include <memory>

class View;

namespace KeyWindowPresentation {
// Adds the view to the key window; `animated` runs the zoom-in.
void show(const std::shared_ptr<View>& view, bool animated);
void hide(const std::shared_ptr<View>& view);
} // namespace KeyWindowPresentation
