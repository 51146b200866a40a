#pragma once
// An activity's web page under a black bar with the return button, the page title and a share
// button. Opened for a notice (`_viewName` "BroadcastView": the notice's jumpUrl, unsigned) or
// with a signed activity address (`_url`, and the unsigned one in `_shareUrlStr` to share).
//
// The page hands share data to the app with a main-frame link "jsbridge://weixinShare?<JSON>"
// ("url", "title", "desc", "img"); the link is never loaded, and it acts only while the page
// shown is one of our own (Tool::isOwnHost). The share button then shares that data through
// the share panel, falling back to the opener's address and the bar's title. The app's script
// resources/JSBridge.js runs at every load start. When the app resigns active the web view is
// dropped; on return the page starts again from its first address (the share data stays).
#include "activity/ShareView.h"
#include "models/NotifictionModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <optional>
#include <string>

class ActivityCenterWebViewController : public ViewController, public WebViewDelegate, public ShareDelegate {
public:
    static std::shared_ptr<ActivityCenterWebViewController> create()
    {
        return std::make_shared<ActivityCenterWebViewController>();
    }
    ~ActivityCenterWebViewController() override;

    void set_url(std::string url) { _url = std::move(url); }
    void set_shareUrlStr(std::string url) { _shareUrlStr = std::move(url); }
    void set_isFromView(std::string tag) { _isFromView = std::move(tag); }
    void set_notifyModel(std::shared_ptr<NotifyListModel> notice) { _notifyModel = std::move(notice); }
    void set_viewName(std::string name) { _viewName = std::move(name); }
    const std::string& url() const { return _url; }
    const std::string& shareUrlStr() const { return _shareUrlStr; }
    const std::string& isFromView() const { return _isFromView; }
    const std::string& viewName() const { return _viewName; }
    const std::shared_ptr<NotifyListModel>& notifyModel() const { return _notifyModel; }

    void viewDidLoad() override;
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    // The address the page starts from.
    std::string startAddress() const;
    void onButtonReturn();
    void touchUpShareRecommendImage();
    // The share data the page handed over last (null when none or malformed).
    const Json& shareData() const { return _dicShare; }

    const std::shared_ptr<WebView>& webView() const { return _webView; }
    const std::shared_ptr<Label>& titleLabel() const { return _labelTitle; }
    const std::shared_ptr<Button>& shareButton() const { return _btnShare; }

    // WebViewDelegate
    bool webViewShouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                           WebViewNavigationType type) override;
    void webViewDidStartLoad(WebView& webView) override;
    void webViewDidFinishLoad(WebView& webView) override;
    void webViewDidFailLoadWithError(WebView& webView, const Error& error) override;

    // ShareDelegate
    void touchUpCloseShare() override;

    void applicationWillResignActive();
    void applicationWillEnterForeground();

private:
    void initCtrl();
    void loadWebView();
    void weixinShare(const std::string& query);

    std::string _url;
    std::string _shareUrlStr;
    std::string _isFromView;
    std::shared_ptr<NotifyListModel> _notifyModel;
    std::string _viewName;

    std::shared_ptr<WebView> _webView;
    std::shared_ptr<Label> _labelTitle;
    std::shared_ptr<Button> _btnReturn;
    std::shared_ptr<Button> _btnShare;
    std::shared_ptr<ShareView> shareView;
    Json _dicShare;
};
