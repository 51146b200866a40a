// The process entry: --help prints the options and the environment and stops before anything
// starts; otherwise the performance agent first, then the application with its delegate on the
// desktop host (a window) or the headless host (--screenshot FILE [--after SECONDS]);
// --size WxH sets the screen; --drive takes scripted commands on standard input. The exit status
// is the run loop's.
#include "app/AppDelegate.h"
#include "platform/foundation/AppKeys.h"
#include "platform/host/Driver.h"
#include "platform/host/Host.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/DesktopServices.h"
#include "platform/sdk/PushService.h"
#include "platform/ui/Application.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = R"(Usage: zentiq [options]

Runs the app in a window of a phone's size, or headless for screenshots and scripted runs.

Options:
  --screenshot FILE   run headless and write one PNG of the screen to FILE, then quit
  --after SECONDS     with --screenshot: wait this long after the start (default 0)
  --size WxH          the screen's size in points (default 375x667)
  --drive             take JSON commands on standard input, one a line, and answer each on
                      standard output (headless unless --window is given)
  --window            with --drive: show the desktop window as well
  -h, --help          print this text and exit

Environment:
  ZENTIQ_HOME            the data folder (settings.json, the local database, caches);
                         default: $XDG_DATA_HOME/zentiq, else $HOME/.local/share/zentiq
  ZENTIQ_TICKET_HOST     host of the ticketing server (default 127.0.0.1; port 10080)
  ZENTIQ_CONTENT_HOST    host of the content server (default 127.0.0.1; port 10080)
  ZENTIQ_WEB_DOMAIN      the web domain that cinema QR codes point at (default: the ticket host)
  ZENTIQ_WECHAT_API_HOST, ZENTIQ_WEIBO_API_HOST
                         hosts of the WeChat and Weibo stand-ins (default: the ticket host)
  ZENTIQ_SIMULATE_APPS   1: the payment and social apps answer through a small sheet
                         instead of "not installed"
  ZENTIQ_PHOTOS          the folder the photo library shows
  ZENTIQ_CAMERA_DIR      the folder the camera takes its pictures from
  ZENTIQ_LOCATION        the device's location, "LATITUDE,LONGITUDE"
  ZENTIQ_RESOURCES       the resources folder (default: beside the program, else the sources')
  ZENTIQ_KEY_<NAME>      overrides the key NAME of resources/keys.json (upper case, e.g.
                         ZENTIQ_KEY_WECHAT_APP_SECRET)
  TZ                     the device's time zone
  QT_QPA_PLATFORM        Qt's platform plug-in (offscreen when headless)
)";

bool helpRequested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

void launchApp()
{
    installDesktopServices();
    PushService::startDevChannel();
    Application::shared().launch(AppDelegate::create());
}

} // namespace

int main(int argc, char** argv)
{
    if (helpRequested(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    PerformanceAgent::startWithAppKey(AppKeys::perfAgentKey());
    if (Driver::requested(argc, argv))
        return Driver::run(argc, argv, launchApp);
    return Host::run(argc, argv, launchApp);
}
