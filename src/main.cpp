// The process entry: the performance agent first, then the application with its delegate on the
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

namespace {

void launchApp()
{
    installDesktopServices();
    PushService::startDevChannel();
    Application::shared().launch(AppDelegate::create());
}

} // namespace

int main(int argc, char** argv)
{
    PerformanceAgent::startWithAppKey(AppKeys::perfAgentKey());
    if (Driver::requested(argc, argv))
        return Driver::run(argc, argv, launchApp);
    return Host::run(argc, argv, launchApp);
}
