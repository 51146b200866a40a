#pragma once
// The process host: creates the Qt application, sets the screen, calls the app's launch, then
// either shows the desktop window (the Qt event loop drives the run loop) or, headless, writes
// a screenshot after a while and quits.
//
//   zentiq [--size 320x568] [--screenshot FILE [--after SECONDS]]
//
// The app's main: `return Host::run(argc, argv, [] { Application::shared().launch(delegate); });`
#include "platform/ui/Geometry.h"

#include <functional>
#include <optional>
#include <string>

struct HostOptions {
    std::optional<std::string> screenshotPath; // headless when set
    double after = 3.0;                        // seconds before the screenshot
    std::optional<Size> size;                  // screen size in points
};

class Host {
public:
    // Reads the host's options; other arguments are left for the app. On a bad value, returns
    // nothing and says why in `error`.
    static std::optional<HostOptions> parseArguments(int argc, char** argv, std::string* error = nullptr);
    // Runs the whole process; returns its exit code (2 for bad arguments).
    static int run(int argc, char** argv, const std::function<void()>& launch);
    // The start-up both front ends share: the Qt application (offscreen unless `windowed`), the
    // screen size, the desktop window when windowed, then the app's launch; `body` runs after
    // that with everything alive and gives the exit code.
    static int start(int argc, char** argv, const HostOptions& options, bool windowed,
                     const std::function<void()>& launch, const std::function<int()>& body);
    // Renders the screen now and writes it as PNG.
    static bool writeScreenshot(const std::string& path);
};
