/*
 * Keeps the one application-wide first responder in two file-scope variables, a weak pointer and a
 * raw mirror, and reports it only while both are set and the weak pointer has not expired.
 * becomeFirstResponder checks eligibility, window membership and the old responder's consent
 * before switching. The default touch and wheel handlers pass events along nextResponder(). Touch
 * locations are converted from window coordinates.
 */
#include "Responder.h"
#include "View.h"

namespace {
// The one first responder, held weakly (it belongs to its screen).
std::weak_ptr<Responder> current;
// Mirrors the weak pointer so the current responder can be compared and returned without locking
// it; it counts only while current has not expired.
Responder* currentRaw = nullptr;
} // namespace

Responder::~Responder()
{
    // Clears the raw mirror when the first responder itself is destroyed.
    if (currentRaw == this)
        currentRaw = nullptr;
}

void Responder::touchesBegan(const TouchSet& t, const Event& e)
{
    if (auto* n = nextResponder())
        n->touchesBegan(t, e);
}
void Responder::touchesMoved(const TouchSet& t, const Event& e)
{
    if (auto* n = nextResponder())
        n->touchesMoved(t, e);
}
void Responder::touchesEnded(const TouchSet& t, const Event& e)
{
    if (auto* n = nextResponder())
        n->touchesEnded(t, e);
}
void Responder::touchesCancelled(const TouchSet& t, const Event& e)
{
    if (auto* n = nextResponder())
        n->touchesCancelled(t, e);
}
void Responder::scrollWheel(Point delta, Point windowLocation)
{
    if (auto* n = nextResponder())
        n->scrollWheel(delta, windowLocation);
}

Responder* Responder::firstResponder()
{
    // A responder whose owner is gone is dropped here, so callers see null.
    if (!currentRaw || current.expired()) {
        currentRaw = nullptr;
        return nullptr;
    }
    return currentRaw;
}

TextInputClient* Responder::focusedTextInput()
{
    Responder* r = firstResponder();
    return r ? r->textInputClient() : nullptr;
}

bool Responder::isFirstResponder() const { return firstResponder() == this; }

bool Responder::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // A view must be in a window to take focus.
    if (auto* v = dynamic_cast<View*>(this); v && !v->window())
        return false;
    // Focus moves only if the old responder agrees to resign; if it still holds focus afterwards,
    // because an override refused, this one does not take it.
    if (Responder* old = firstResponder()) {
        if (!old->canResignFirstResponder())
            return false;
        old->resignFirstResponder();
        if (firstResponder())
            return false;
    }
    auto self = sharedResponder();
    // Without a shared_ptr owner (the base sharedResponder returns null) there is nothing for the
    // weak pointer to hold, so focus is refused.
    if (!self)
        return false;
    current = self;
    currentRaw = this;
    return true;
}

bool Responder::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    current.reset();
    currentRaw = nullptr;
    return true;
}

Point Touch::locationInView(const View* view) const
{
    // Touch locations are stored in window coordinates; a null view gets them unchanged.
    return view ? view->convertPointFrom(_location, nullptr) : _location;
}

Point Touch::previousLocationInView(const View* view) const
{
    return view ? view->convertPointFrom(_previous, nullptr) : _previous;
}
