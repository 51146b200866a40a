#pragma once
// The base of the purchase-flow screens: one operation that shows a failed call's text and then
// opens the card pack (status -37) or goes back a number of screens.
#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

class BackViewController : public ViewController {
public:
    // Shows the error's text for 2 s, then: code -37 pushes the card pack; any other code pops
    // back to the screen at position n − index of a stack of n (0 the home screen). An index of
    // 1 or less stays on this screen; an index past the stack goes back to the home screen.
    void backViewControllor(const Error& error, long index);
};
