/*
 * Implements the UI test helpers on the app's own Application, ScreenQuery, Compositor and
 * RunLoop: touch helpers feed synthetic touch phases through Application::sendTouches, most of
 * them after a layout, so real hit-testing and gestures run. Text lookup walks shown views
 * frontmost first and prefers an exact match to a substring. Keyboard helpers act on the focused
 * text input, and virtual time moves only through RunLoop::main(). A listener appended at static
 * initialisation resets focus, alerts, the application and the compositor before each test.
 */
#include "UiTest.h"

#include "platform/foundation/RunLoop.h"
#include "platform/host/ScreenQuery.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemAlert.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

namespace zqtest {

namespace {

// Every test starts with a fresh application object and screen image.
class UiReset : public testing::EmptyTestEventListener {
public:
    // Focus and alerts are dropped while the previous test's objects still exist; only then are
    // the application and compositor reset.
    void OnTestStart(const testing::TestInfo&) override
    {
        if (auto* r = Responder::firstResponder())
            r->resignFirstResponder();
        // An alert a test left up would otherwise still count as shown in the next one.
        for (auto& alert : SystemAlert::visibleAlerts())
            alert->dismiss();
        Application::shared().resetForTesting();
        Compositor::shared().reset();
    }
};

// Appends the listener while this file's statics initialise, before any test runs; the bool only
// exists to run the lambda.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new UiReset);
    return true;
}();

// Fresh finger ids for tap, drag, pinch and longPress count up from 100, so they never meet the
// default finger 1 of touchDown, touchMove and touchUp.
int nextFinger = 100;

using ScreenQuery::visibleRect;
using ScreenQuery::windowsTopFirst;

void send(int finger, TouchPhase phase, Point p) { Application::shared().sendTouches({{finger, phase, p}}); }

} // namespace

void layout() { ScreenQuery::layout(); }

bool isVisibleOnScreen(const View& view) { return !visibleRect(view).isEmpty(); }

// The returned flag says whether the hit view at the centre lies inside view, but the point is
// tapped either way, so a covering view receives the touch.
bool tap(const std::shared_ptr<View>& view)
{
    if (!view)
        return false;
    layout();
    Rect r = visibleRect(*view);
    if (r.isEmpty())
        return false;
    Point c = r.center();
    auto w = Application::shared().windowAt(c);
    bool reaches = false;
    if (w) {
        // Inverts the window's transform to its superview to turn the screen point into window
        // coordinates before hit-testing.
        Point local = w->transformToSuperview().inverted().apply(c);
        auto hit = w->hitTest(local, nullptr);
        reaches = hit && hit->isDescendantOf(view.get());
    }
    tap(c);
    return reaches;
}

void tap(Point p)
{
    layout();
    int finger = nextFinger++;
    send(finger, TouchPhase::Began, p);
    send(finger, TouchPhase::Ended, p);
}

namespace {

struct Match {
    std::shared_ptr<View> view;
    Rect frame; // the text's visible part
};

// Windows are searched top first. Within a window an exact match returns at once and the first
// substring match is kept; a substring match in an upper window is returned before lower windows
// are searched. Example: "购票" with "立即购票" in the top window and "购票" in the window below finds the
// former.
std::optional<Match> findShown(const std::string& text, const std::shared_ptr<Window>& window)
{
    layout();
    std::optional<Match> partial;
    for (auto& w : windowsTopFirst(window)) {
        auto all = ScreenQuery::shownViews(w);
        // Frontmost first.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            for (auto& t : ScreenQuery::visibleTexts(**it)) {
                if (t.text == text)
                    return Match{*it, t.frame};
                // An empty text never matches as a substring, only an empty text exactly.
                if (!partial && !text.empty() && t.text.find(text) != std::string::npos)
                    partial = Match{*it, t.frame};
            }
        if (partial)
            return partial;
    }
    return partial;
}

} // namespace

std::shared_ptr<View> findText(const std::string& text, const std::shared_ptr<Window>& window)
{
    auto m = findShown(text, window);
    return m ? m->view : nullptr;
}

bool tapText(const std::shared_ptr<Window>& window, const std::string& text)
{
    auto m = findShown(text, window);
    if (!m)
        return false;
    tap(m->frame.center());
    return true;
}

bool tapText(const std::string& text) { return tapText(nullptr, text); }

std::vector<std::string> visibleTexts(const std::shared_ptr<Window>& window)
{
    layout();
    std::vector<std::string> out;
    for (auto& v : ScreenQuery::shownViews(window))
        for (auto& t : ScreenQuery::visibleTexts(*v))
            out.push_back(t.text);
    return out;
}

// Only touchDown lays out; touchMove and touchUp act on the layout touchDown left.
void touchDown(Point p, int finger) { layout(), send(finger, TouchPhase::Began, p); }
void touchMove(Point p, int finger) { send(finger, TouchPhase::Moved, p); }
void touchUp(Point p, int finger) { send(finger, TouchPhase::Ended, p); }

void drag(Point from, Point to, int steps, double seconds, bool lift)
{
    layout();
    int finger = nextFinger++;
    // Steps below 1 become 1, so the finger jumps to the end. Time advances before each move: 10
    // steps over 0.2 s move a tenth of the way every 0.02 s.
    steps = std::max(1, steps);
    send(finger, TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        RunLoop::main().advance(seconds / steps);
        double t = double(i) / steps;
        send(finger, TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    if (lift)
        send(finger, TouchPhase::Ended, to);
}

void dragView(const std::shared_ptr<View>& view, double dx, double dy, int steps, double seconds)
{
    Rect r = visibleRect(*view);
    drag(r.center(), r.center() + Point{dx, dy}, steps, seconds);
}

void pinch(Point c, double startDistance, double endDistance, int steps, double seconds)
{
    layout();
    int a = nextFinger++, b = nextFinger++;
    auto at = [&](double d) {
        // Both fingers lie on a horizontal line through c, d/2 to each side.
        return std::pair<Point, Point>{{c.x - d / 2, c.y}, {c.x + d / 2, c.y}};
    };
    auto [a0, b0] = at(startDistance);
    Application::shared().sendTouches({{a, TouchPhase::Began, a0}, {b, TouchPhase::Began, b0}});
    steps = std::max(1, steps);
    // Tracks the last moved positions so the fingers lift where they last were; as steps is at
    // least 1, that is the end distance.
    Point la = a0, lb = b0;
    for (int i = 1; i <= steps; ++i) {
        RunLoop::main().advance(seconds / steps);
        double d = startDistance + (endDistance - startDistance) * i / steps;
        auto [pa, pb] = at(d);
        la = pa, lb = pb;
        Application::shared().sendTouches({{a, TouchPhase::Moved, pa}, {b, TouchPhase::Moved, pb}});
    }
    Application::shared().sendTouches({{a, TouchPhase::Ended, la}, {b, TouchPhase::Ended, lb}});
}

void longPress(Point p, double seconds)
{
    layout();
    int finger = nextFinger++;
    send(finger, TouchPhase::Began, p);
    RunLoop::main().advance(seconds);
    send(finger, TouchPhase::Ended, p);
}

bool typeText(const std::string& text)
{
    auto* in = Responder::focusedTextInput();
    if (!in)
        return false;
    QString q = QString::fromStdString(text);
    for (int i = 0; i < q.size(); ++i) {
        // Walks UTF-16 code units, sending a surrogate pair as one character so a character
        // outside the BMP is never split. Focus is read again for each character in case inserting
        // one changed it.
        int n = q.at(i).isHighSurrogate() && i + 1 < q.size() ? 2 : 1;
        in = Responder::focusedTextInput();
        if (!in)
            return false;
        in->insertText(q.mid(i, n).toStdString());
        i += n - 1;
    }
    return true;
}

bool pasteText(const std::string& text)
{
    auto* in = Responder::focusedTextInput();
    if (!in)
        return false;
    in->paste(text);
    return true;
}

bool deleteBackward(int times)
{
    for (int i = 0; i < times; ++i) {
        auto* in = Responder::focusedTextInput();
        if (!in)
            return false;
        in->deleteBackward();
    }
    return true;
}

bool setMarkedText(const std::string& text)
{
    auto* in = Responder::focusedTextInput();
    if (!in)
        return false;
    // The length passed is in UTF-16 code units, not bytes: "中文" gives 2, not 6.
    in->setMarkedText(text, long(QString::fromStdString(text).size()));
    return true;
}

bool unmarkText()
{
    auto* in = Responder::focusedTextInput();
    if (!in)
        return false;
    in->unmarkText();
    return true;
}

bool pressReturn()
{
    auto* in = Responder::focusedTextInput();
    if (!in)
        return false;
    // Return goes through insertText as a newline, the same path as typed characters.
    in->insertText("\n");
    return true;
}

void advance(double seconds) { RunLoop::main().advance(seconds); }
void runUntilIdle() { RunLoop::main().runUntilIdle(); }

const QImage& render() { return Compositor::shared().render(); }

bool screenshot(const std::string& path) { return render().save(QString::fromStdString(path), "PNG"); }

QColor pixelAt(double x, double y)
{
    // Reads the last rendered image without rendering again. Points are scaled to pixels: at scale
    // 2, (10.5, 3) reads pixel (21, 6). A point outside the image gives an invalid QColor.
    const QImage& img = Compositor::shared().image();
    double s = Screen::main().scale();
    int px = int(x * s), py = int(y * s);
    if (px < 0 || py < 0 || px >= img.width() || py >= img.height())
        return {};
    return img.pixelColor(px, py);
}

std::shared_ptr<Window> showWindow(std::shared_ptr<ViewController> root)
{
    auto w = Window::create();
    // A null root becomes a plain controller, so the window always has a root.
    if (!root)
        root = ViewController::create();
    w->setRootViewController(root);
    w->makeKeyAndVisible();
    return w;
}

} // namespace zqtest
