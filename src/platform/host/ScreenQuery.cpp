/*
 * Reads the screen as a user sees it. shownViews walks each visible window's tree in drawing
 * order, lowest window first, and skips any subtree whose root is hidden or nearly transparent.
 * seenViews then drops the views that an opaque or blurring view drawn later fully covers.
 * visibleRect clips a view through its clipping ancestors and the screen bounds into screen
 * points. drawnTexts and visibleTexts bring the texts a view reports through DrawsText into screen
 * points, and viewAt runs the window's own hit-testing from a screen point.
 */
#include "ScreenQuery.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/VisualEffectView.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace ScreenQuery {

namespace {

// An alpha below 0.01 counts as invisible, the same as hidden.
bool shown(const View& v) { return !v.isHidden() && v.alpha() >= 0.01; }

void collect(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out)
{
    // A view that is not shown hides its whole subtree, so its children are not visited.
    if (!shown(*v))
        return;
    out.push_back(v);
    for (auto& s : v->subviews())
        collect(s, out);
}

} // namespace

Rect screenRect(const View& v, const Rect& r)
{
    Rect inWindow = v.convertRectTo(r, nullptr);
    return v.window() ? v.window()->transformToSuperview().apply(inWindow) : inWindow;
}

void layout()
{
    for (auto& w : Application::shared().visibleWindowsByLevel())
        w->layoutIfNeeded();
}

std::vector<std::shared_ptr<Window>> windowsTopFirst(const std::shared_ptr<Window>& only)
{
    if (only)
        return {only};
    auto ws = Application::shared().visibleWindowsByLevel();
    // Reversing the by-level order puts the frontmost window first.
    std::reverse(ws.begin(), ws.end());
    return ws;
}

Rect visibleRect(const View& v)
{
    if (!v.window())
        return {};
    // Any hidden or transparent view on the way up, the view itself included, makes the result
    // empty.
    for (const View* p = &v; p; p = p->superview().get())
        if (!shown(*p))
            return {};
    Rect r = v.convertRectTo(v.bounds(), nullptr);
    // Each clipping ancestor narrows the rectangle to its own bounds, all in window coordinates,
    // before the window transform and the screen bounds apply.
    for (auto p = v.superview(); p; p = p->superview())
        if (p->clipsToBounds())
            r = r.intersection(p->convertRectTo(p->bounds(), nullptr));
    r = v.window()->transformToSuperview().apply(r);
    return r.intersection(Screen::main().bounds());
}

std::vector<std::shared_ptr<View>> shownViews(const std::shared_ptr<Window>& only)
{
    auto ws = windowsTopFirst(only);
    // Reversed back so windows go lowest first, which is drawing order.
    std::reverse(ws.begin(), ws.end());
    std::vector<std::shared_ptr<View>> out;
    for (auto& w : ws)
        collect(w, out);
    return out;
}

std::vector<std::shared_ptr<View>> seenViews(const std::shared_ptr<Window>& only)
{
    auto all = shownViews(only);
    std::vector<Rect> rects;
    rects.reserve(all.size());
    for (auto& v : all)
        rects.push_back(visibleRect(*v));
    // The background's alpha is multiplied by every ancestor's alpha, so a background at 1.0 under
    // a parent at 0.5 gives 0.5 and does not cover.
    auto opaqueCover = [](const View& v) {
        if (dynamic_cast<const VisualEffectView*>(&v))
            return true;
        double a = v.backgroundColor().alpha();
        for (const View* p = &v; p; p = p->superview().get())
            a *= p->alpha();
        return a >= 0.99;
    };
    std::vector<std::shared_ptr<View>> out;
    for (size_t i = 0; i < all.size(); ++i) {
        if (rects[i].isEmpty())
            continue;
        bool hidden = false;
        // Only views after i, drawn later and so in front, can hide it, and its own descendants
        // never do. One view must contain the whole visible rectangle: partial covers from several
        // views do not add up.
        for (size_t j = i + 1; j < all.size() && !hidden; ++j)
            hidden = !all[j]->isDescendantOf(all[i].get()) && opaqueCover(*all[j]) && rects[j].contains(rects[i]);
        if (!hidden)
            out.push_back(all[i]);
    }
    return out;
}

std::vector<DrawnText> drawnTexts(View& v)
{
    auto* source = dynamic_cast<const DrawsText*>(&v);
    if (!source)
        return {};
    if (auto* parent = v.superview() ? dynamic_cast<const DrawsText*>(v.superview().get()) : nullptr;
        parent && parent->givesTextOf(v))
        return {};
    std::vector<DrawnText> out;
    for (auto& t : source->drawnTexts()) {
        if (t.text.empty())
            continue;
        // Frames come in the view's coordinates and are moved into screen points.
        t.frame = screenRect(v, t.frame);
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<DrawnText> visibleTexts(View& v)
{
    Rect shown = visibleRect(v);
    if (shown.isEmpty())
        return {};
    std::vector<DrawnText> out;
    for (auto& t : drawnTexts(v)) {
        // Each text is cut to the view's visible part, so a text scrolled or clipped fully out is
        // dropped.
        t.frame = t.frame.intersection(shown);
        if (!t.frame.isEmpty())
            out.push_back(std::move(t));
    }
    return out;
}

std::optional<std::string> inputTextOf(View& v)
{
    if (auto* f = dynamic_cast<TextField*>(&v))
        return f->text();
    if (auto* t = dynamic_cast<TextView*>(&v))
        return t->text();
    return std::nullopt;
}

std::optional<std::string> placeholderOf(View& v)
{
    if (auto* f = dynamic_cast<TextField*>(&v))
        return f->placeholder();
    return std::nullopt;
}

bool ancestorsTakeTouches(const View& v)
{
    // Only the ancestors are checked, not the view's own interaction flag.
    for (auto p = v.superview(); p; p = p->superview())
        if (!p->isUserInteractionEnabled())
            return false;
    return true;
}

std::shared_ptr<View> viewAt(Point p)
{
    auto w = Application::shared().windowAt(p);
    if (!w)
        return nullptr;
    // The screen point goes back into window coordinates through the inverted window transform
    // before hit-testing.
    Point local = w->transformToSuperview().inverted().apply(p);
    return w->hitTest(local, nullptr);
}

std::string className(const View& v)
{
    const char* mangled = typeid(v).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails the mangled name is kept; free accepts the null pointer a failure
    // returns.
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

} // namespace ScreenQuery
