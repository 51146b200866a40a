#pragma once
// A cinema notice shown as a web page (display form 4): an inset web view with rounded corners
// over a static blur, and a close button. It counts the notice's display and every tap on the
// page, follows the notice's own link on a tap when the notice asks for it, and turns links of
// our own pages into app screens: "zentiqjump://<target>" opens one of five targets (below),
// "zentiqhtmlurl://<encoded address>" opens that activity page signed. Links of another site
// do nothing. Every screen opened from here carries the origin tag "WebViewActivityCenterVC";
// when it is left it posts "notifition_webViewActivityCenterVCPopToMain", on which this page
// marks the notice closed and returns to the home screen. The jumps check no sign-in.
#include "models/GrowthModels.h"
#include "models/MemberModels.h"
#include "models/NotifictionModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

class WebViewActivityCenterVC : public ViewController, public WebViewDelegate {
public:
    static std::shared_ptr<WebViewActivityCenterVC> create() { return std::make_shared<WebViewActivityCenterVC>(); }
    ~WebViewActivityCenterVC() override;

    void set_notifyModel(std::shared_ptr<NotifyListModel> notice) { _notifyModel = std::move(notice); }
    void set_viewName(std::string name) { _viewName = std::move(name); }
    const std::shared_ptr<NotifyListModel>& notifyModel() const { return _notifyModel; }

    void viewDidLoad() override;

    // Targets by name or digit: "ActivityCenterView"/"1" the activity centre over this page,
    // "UserCardView"/"2" the card pack, "UserVIPView"/"3" the membership view's VIP side,
    // "GrowthView"/"4" its growth side, "MainView"/"5" back home.
    void showJumpView(const std::string& target);
    // The link hosts of "zentiqjump" and their targets.
    static std::string jumpTargetOfHost(const std::string& host);
    void handleWebSingleTap();
    void closeView();
    void popToMain();
    void loadMemberData();

    const std::shared_ptr<WebView>& webView() const { return _webView; }
    const std::shared_ptr<MemberModel>& modelMember() const { return _modelMember; }
    const std::shared_ptr<GrowthValueModel>& modelGrowth() const { return _modelGrowth; }

    // WebViewDelegate
    bool webViewShouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                           WebViewNavigationType type) override;
    void webViewDidStartLoad(WebView& webView) override;
    void webViewDidFinishLoad(WebView& webView) override;
    void webViewDidFailLoadWithError(WebView& webView, const Error& error) override;

private:
    void initCtrl();
    void openActivityPage(const std::string& address);

    std::shared_ptr<NotifyListModel> _notifyModel;
    std::string _viewName;
    std::shared_ptr<View> _backGroundView;
    std::shared_ptr<WebView> _webView;
    std::shared_ptr<MemberModel> _modelMember;
    std::shared_ptr<GrowthValueModel> _modelGrowth;
    std::weak_ptr<View> _userVIPView;
};
