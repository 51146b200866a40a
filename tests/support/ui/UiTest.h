#pragma once
// Driving the UI in tests through the real hit-testing and dispatch: taps, text taps, drags,
// pinches, typing, time, and looking at what the screen shows.
//
// Touch helpers take screen points; time moves only where a helper says so (drags and pinches
// spread their moves over virtual time so velocities are real). Each test starts with a fresh
// Application (no delegate, no URL handlers, no windows shown).
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QColor>
#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zqtest {

// Lays out every visible window (as a frame would) without painting.
void layout();

// Taps the centre of the view's visible part. Returns false when the view is not on screen or
// the touch lands on another view that is not inside it (something covers it).
bool tap(const std::shared_ptr<View>& view);
// Taps a screen point.
void tap(Point screenPoint);
// Taps the centre of the frontmost visible text (a label's text, a button's current title, a
// text a control draws such as a segment's title) that is `text` — or contains it when no text
// matches exactly. Looks in `window` (all visible windows, top first, when null). Returns false
// when nothing shows the text.
bool tapText(const std::shared_ptr<Window>& window, const std::string& text);
bool tapText(const std::string& text);
// The frontmost visible view showing `text` (same rules as tapText), or null.
std::shared_ptr<View> findText(const std::string& text, const std::shared_ptr<Window>& window = nullptr);
// Every text visible on screen, back to front.
std::vector<std::string> visibleTexts(const std::shared_ptr<Window>& window = nullptr);
bool isVisibleOnScreen(const View& view);

// A finger pressed at `from`, moved in `steps` steps to `to` over `seconds` of virtual time,
// then lifted (`lift` false leaves it down for more moves with touchMove / touchUp).
void drag(Point from, Point to, int steps = 10, double seconds = 0.2, bool lift = true);
// Drags from the view's centre by (dx, dy).
void dragView(const std::shared_ptr<View>& view, double dx, double dy, int steps = 10, double seconds = 0.2);
void touchDown(Point p, int finger = 1);
void touchMove(Point p, int finger = 1);
void touchUp(Point p, int finger = 1);
// Two fingers around `center`, `startDistance` apart, moving to `endDistance` apart.
void pinch(Point center, double startDistance, double endDistance, int steps = 10, double seconds = 0.3);
// Holds a finger down for `seconds` of virtual time, then lifts it.
void longPress(Point p, double seconds = 0.6);

// Keyboard text into the focused text input, one character at a time; false when nothing has focus.
bool typeText(const std::string& text);
bool pasteText(const std::string& text);
bool deleteBackward(int times = 1);
bool setMarkedText(const std::string& text);
bool unmarkText();
bool pressReturn();

// Virtual time.
void advance(double seconds);
void runUntilIdle();

// The screen as the compositor paints it now (layout and rendering included).
const QImage& render();
// Writes the rendered screen as PNG; returns false when it cannot be written.
bool screenshot(const std::string& path);
// The colour at a screen point (points) of the last rendered image.
QColor pixelAt(double x, double y);

// Shows a fresh full-screen key window with the given root controller (or a plain view).
std::shared_ptr<Window> showWindow(std::shared_ptr<ViewController> root = nullptr);

} // namespace zqtest
