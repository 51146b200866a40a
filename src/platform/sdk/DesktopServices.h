#pragma once
// One call the process entry makes before launching: installs the desktop side of the
// device and library stand-ins —
//  - the system URL handlers ("tel:", "prefs:", "app-settings:");
//  - the answer to remote-notification registration (the kept device token);
//  - the approval sheet the simulated apps ask through (ZENTIQ_SIMULATE_APPS=1): a small
//    alert of our UI layer with the app's name, the question, "取消" and the approval button;
//  - with ZENTIQ_SIMULATE_APPS=1 also the map apps' schemes "baidumap:" and "iosamap:", so
//    their direction links can be opened (and are recorded) like the other simulated apps.
void installDesktopServices();
