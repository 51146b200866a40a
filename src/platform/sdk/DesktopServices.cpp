/*
 * Wires up the desktop side before launch: URL handlers, push registration, an alert that answers
 * approval questions, and, when apps are simulated, the two map schemes.
 */
#include "DesktopServices.h"

#include "ExternalApps.h"
#include "PushService.h"
#include "platform/device/SystemServices.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemAlert.h"

void installDesktopServices()
{
    SystemURLHandlers::install();
    PushService::installRegistrar();
    DesktopAppHost::setPresenter([](const ApprovalRequest& request, std::function<void(bool)> answer) {
        // The buttons are cancel then approve, so index 1 means approval and any other index
        // answers false.
        auto alert = SystemAlert::create(request.title, request.message, { request.cancelTitle, request.approveTitle },
                                         [answer](SystemAlert&, long index) { answer(index == 1); });
        alert->show();
    });
    // The simulated map apps take their direction links; the Application records each one.
    if (DesktopAppHost::simulatesApps()) {
        for (const char* scheme : { "baidumap", "iosamap" })
            Application::shared().registerURLHandler(scheme, [](const std::string& url) {
                Log::line("simulated map app opens " + Log::redactUrl(url));
                return true;
            });
    }
}
