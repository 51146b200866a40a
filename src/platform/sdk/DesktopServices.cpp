#include "DesktopServices.h"

#include "ExternalApps.h"
#include "PushService.h"
#include "platform/device/SystemServices.h"
#include "platform/ui/SystemAlert.h"

void installDesktopServices()
{
    SystemURLHandlers::install();
    PushService::installRegistrar();
    DesktopAppHost::setPresenter([](const ApprovalRequest& request, std::function<void(bool)> answer) {
        auto alert = SystemAlert::create(request.title, request.message, { request.cancelTitle, request.approveTitle },
                                         [answer](SystemAlert&, long index) { answer(index == 1); });
        alert->show();
    });
}
