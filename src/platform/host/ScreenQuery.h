#pragma once
// What the screen shows, read the way a user would: the visible views of the visible windows,
// their visible part in screen points and the text they show. The driver (--drive) and the test
// helpers both look for views through these, so a text found in a test is found the same way by
// a script.
#include "platform/ui/DrawsText.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ScreenQuery {

// Lays out every visible window (as a frame would) without painting.
void layout();

// The visible windows, frontmost first; just `only` when given.
std::vector<std::shared_ptr<Window>> windowsTopFirst(const std::shared_ptr<Window>& only = nullptr);

// A rectangle in the view's coordinates, in screen points (window coordinates when the view is
// in no window).
Rect screenRect(const View& view, const Rect& rect);

// The part of the view on screen, in screen points, after hidden or transparent ancestors and
// clipping ancestors; empty when it is not shown.
Rect visibleRect(const View& view);

// Every shown view (not hidden, not transparent) of the windows, back to front: the windows
// lowest first, each window's tree in drawing order.
std::vector<std::shared_ptr<View>> shownViews(const std::shared_ptr<Window>& only = nullptr);

// The shown views that nothing in front hides from the user: a later-drawn view outside the
// view's own subtree that is opaque (an opaque background at full alpha) or a blur, and covers
// the view's whole visible part, hides it. Back to front.
std::vector<std::shared_ptr<View>> seenViews(const std::shared_ptr<Window>& only = nullptr);

// The texts the view draws (a label's text, a button's title, a segment's title, ...), each with
// its frame in screen points, whole. Empty texts are left out; so is the text of a subview its
// superview already gives (a button's own title label: the button speaks for it).
std::vector<DrawnText> drawnTexts(View& view);
// The same texts, each with the visible part of its frame; those not visible are left out.
std::vector<DrawnText> visibleTexts(View& view);
// The text in a text input (field or text view) and its placeholder.
std::optional<std::string> inputTextOf(View& view);
std::optional<std::string> placeholderOf(View& view);

// True when the view's ancestors let touches through to it (none has interaction disabled).
bool ancestorsTakeTouches(const View& view);

// The view a touch at the screen point reaches through the window's hit-testing, or null.
std::shared_ptr<View> viewAt(Point screenPoint);

// The class name of a view ("Button", "UpdateView").
std::string className(const View& view);

} // namespace ScreenQuery
