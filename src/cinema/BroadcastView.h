#pragma once
// The notice box: a black bar 45 points high that slides down over the top of the screen in
// place of the status bar, with a loudspeaker, the notice's title and text and a close button.
// A tap on the bar follows the notice's link; the bar hides itself after the given time. Every
// hide marks the notice as shown (its showHide becomes its frequencyType), so that its frequency
// rule applies at the next trigger. Displays and link taps are counted on the server.
//
// Class operations only, on the main thread; the class-wide slots hold one box at a time. A box
// opened while another is up first removes the earlier bar, marking its notice as a hide does.
// Each box's delayed hide belongs to that box: it marks its own notice again and never hides
// or marks a later box.
#include "models/NotifictionModel.h"

#include <memory>

class NavigationController;
class View;

class BroadcastView {
public:
    static constexpr double kBarHeight = 45;
    static constexpr long kCloseButtonTag = 100;

    // Opens the box for `notice` on the key window; `seconds` > 0 schedules its hide.
    static void showMessageBoxView(const std::shared_ptr<NotifyListModel>& notice, double seconds,
                                   const std::shared_ptr<NavigationController>& nav);
    // Marks the notice and slides the bar away (0.2 s); the status bar returns after.
    static void hideMessageBox(const std::shared_ptr<View>& sender = nullptr);
    // Loads the growth and member-card slots (two calls started together).
    static void loadMemberData();
    // Counts the tap, hides, then follows the link: jump type 2 the activity web page; 3 by the
    // code in jumpUrl: 1 activity centre, 2 card pack (pushed), 3 membership VIP page, 4 growth
    // page, 2 to 4 only with a credential; other jump types nothing.
    static void onButtonLink();
};
