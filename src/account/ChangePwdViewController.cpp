/*
 * Password change for the signed-in user. viewDidLoad builds the old and new password fields.
 * getChangePwdNonce checks both lengths and the network, shows a loading box and asks
 * "/account/passwd/require" on the content server for a one-time key. changePwd scrambles both
 * passwords with that same key and posts "/account/passwd/change". failAttempt is the common end
 * of a failed step. On success the server's message shows and the screen pops 1.0 s later.
 */
#include "ChangePwdViewController.h"

#include "AccountSignIn.h"
#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkRequest.h"
#include "net/ZQNetWorkState.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"

namespace {

bool passwordLengthOk(const std::string& text)
{
    const auto n = ns::length(text);
    // Both bounds are inclusive: 6 and 12 pass, 5 and 13 fail.
    return n >= 6 && n <= 12;
}

} // namespace

void ChangePwdViewController::viewDidLoad()
{
    const double W = Device::current().screenWidth();
    // Screens 480 high or less get 110, all others 178.
    const double top = Device::current().screenHeight() <= 480 ? 110 : 178;
    auto panel = buildFrame({ .configKey = "backgroundImageOfLoginPage",
                              .loadingBox = true,
                              .panelTop = top,
                              .panelHeight = 91,
                              .hairline = 0.5,
                              .lines = { 45, 90.5 } });
    const double P = W - 30;
    _textOldPwd = addField(panel, Rect(10, 0, P - 20, 45), " 请输入6-12位旧密码", KeyboardType::Default, true, 12,
                           "旧密码不能超过12位");
    _textNewPwd = addField(panel, Rect(10, 46, P - 20, 45), " 请输入6-12位新密码", KeyboardType::Default, true, 12,
                           "新密码不能超过12位");
    // The button sits 29 below the 91-high panel, at 178 + 91 + 29 = 298 on taller screens.
    addConfirmButton("确认", top + 91 + 29, Color::rgb(49, 52, 58),
                     weakAction(&ChangePwdViewController::getChangePwdNonce));
    addBackButton(weakAction(&ChangePwdViewController::toBack));
}

void ChangePwdViewController::failAttempt(const std::string& text)
{
    HudOverlayView::hideAlertFromView(view(), false);
    Tool::showWarningTip(text, 2);
}

void ChangePwdViewController::getChangePwdNonce()
{
    // The old password is checked first. When both are wrong, only its tip shows.
    if (!passwordLengthOk(_textOldPwd->myTextField()->text())) {
        Tool::showWarningTip("请输入6-12位旧密码", 2);
        return;
    }
    if (!passwordLengthOk(_textNewPwd->myTextField()->text())) {
        Tool::showWarningTip("请输入6-12位新密码", 2);
        return;
    }
    HideKeyboard();
    auto self = this->self<ChangePwdViewController>();
    ZQNetWorkState::getNetWorkStateOnce([self](int state) {
        if (state == 0) {
            Tool::showWarningTip(account::kNoNetwork, 2);
            return;
        }
        HudOverlayView::showDefaultLoadingAlertOnView(self->view(), "正在修改密码", false, false);
        ZQNetWorkRequest::POST(
            ZQServer::contentUrl("/account/passwd/require"), nullptr,
            [self](const std::shared_ptr<HttpTask>&, const Json& reply) {
                auto head = zqclient::contentHead(reply);
                std::string nonce;
                // The key is taken from "b"."nonce" only when it is a string. Anything else leaves
                // it empty, which the next check treats as a refusal.
                if (const Json* b = json::find(reply, "b"))
                    if (const Json* n = json::find(*b, "nonce"); n && n->is_string())
                        nonce = n->get<std::string>();
                if (head.status != 200 || nonce.empty()) {
                    // A key reply without a key is a refusal too: nothing can be scrambled.
                    HudOverlayView::hideAlertFromView(self->view(), false);
                    // Status 200 without a key, or a refusal without a message, shows
                    // kRequestFailed. Otherwise the server's message shows. Either way it appears
                    // as an error alert, not a tip.
                    const std::string text = head.status == 200 || head.message.empty() ? account::kRequestFailed
                                                                                        : head.message;
                    HudOverlayView::showDefaultErrorAlertOnView(self->view(), text, false, true);
                    return;
                }
                self->changePwd(nonce);
            },
            [self](const std::shared_ptr<HttpTask>&, const Error& error) {
                self->failAttempt(zqclient::transportError(error).message());
            });
    });
}

void ChangePwdViewController::changePwd(const std::string& nonce)
{
    auto self = this->self<ChangePwdViewController>();
    ZQNetWorkState::getNetWorkStateOnce([self, nonce](int state) {
        if (state == 0) {
            // The loading box from the first step is still up here, so failAttempt hides it as
            // well as showing the tip.
            self->failAttempt(account::kNoNetwork);
            return;
        }
        auto oldScrambled = Tool::xorKey(self->_textOldPwd->myTextField()->text(), nonce);
        auto newScrambled = Tool::xorKey(self->_textNewPwd->myTextField()->text(), nonce);
        // Both passwords must scramble. If either fails, nothing is posted.
        if (!oldScrambled || !newScrambled) {
            self->failAttempt(account::kRequestFailed);
            return;
        }
        Json body = { { "old_passwd", *oldScrambled }, { "passwd", *newScrambled } };
        ZQNetWorkRequest::POST(
            ZQServer::contentUrl("/account/passwd/change"), body,
            [self](const std::shared_ptr<HttpTask>&, const Json& reply) {
                HudOverlayView::hideAlertFromView(self->view(), false);
                auto head = zqclient::contentHead(reply);
                // Any status but 200 shows the server's message in an error alert and the screen
                // stays.
                if (head.status != 200) {
                    HudOverlayView::showDefaultErrorAlertOnView(self->view(), head.message, false, true);
                    return;
                }
                HudOverlayView::showDefaultDoneAlertOnView(self->view(), head.message, false, true);
                account::popLater(self, 1.0, false);
            },
            [self](const std::shared_ptr<HttpTask>&, const Error& error) {
                Log::line("passwd/change failed: " + error.message());
                self->failAttempt(zqclient::transportError(error).message());
            });
    });
}

void ChangePwdViewController::toBack()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}
