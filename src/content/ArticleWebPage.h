#pragma once
// What the article page and the linked article page share: a full-screen web view, the floating
// bar at the bottom (back, home, share, like with its count, comment with its count), the three
// swipes over the page, the links tapped inside it and the loading states.
//
// Both count on the navigation-depth counter: "+" when the view loads, taken back whenever the
// page leaves the stack (back button or swipe-back); the home button sets it to 0.
#include "ArticleInfo.h"
#include "activity/ShareView.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <cstdint>
#include <memory>
#include <string>

class ArticleWebPage : public ViewController,
                       public WebViewDelegate,
                       public ShareDelegate,
                       public GestureRecognizerDelegate {
public:
    static constexpr const char* kLoading = "加载中...";
    static constexpr const char* kNoNetwork = "世界上最遥远的距离就是没网";

    const std::shared_ptr<ArticleInfo>& itemContent() const { return _itemContent; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // Bar actions.
    void onButtonBack();
    void onButtonHome();
    void onButtonShare();
    void onButtonLike();
    void onButtonComment();

    // ShareDelegate
    void touchUpCloseShare() override;

    // WebViewDelegate
    bool webViewShouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                           WebViewNavigationType type) override;
    void webViewDidStartLoad(WebView& webView) override;
    void webViewDidFinishLoad(WebView& webView) override;
    void webViewDidFailLoadWithError(WebView& webView, const Error& error) override;

    // The swipes work together with the page's own scrolling.
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override
    {
        return true;
    }
    void swipedUp();
    void swipedDown();
    void swipedLeft();

    // For tests.
    const std::shared_ptr<WebView>& webView() const { return _webView; }
    const std::shared_ptr<View>& bar() const { return _viewButton; }
    const std::shared_ptr<Button>& backButton() const { return _btnBack; }
    const std::shared_ptr<Button>& homeButton() const { return _btnGoHome; }
    const std::shared_ptr<Button>& shareButton() const { return _btnShare; }
    const std::shared_ptr<Button>& likeButton() const { return _btnLike; }
    const std::shared_ptr<Button>& commentButton() const { return _btnComment; }
    const std::shared_ptr<Button>& likeBadge() const { return _labelLike; }
    const std::shared_ptr<Button>& commentBadge() const { return _labelComment; }
    const Json& lastLikePayload() const { return dicLikeComment; }

protected:
    // Makes the web view over the whole screen, loads `url` and adds the swipes.
    void makeWebView(const std::string& url);
    // Builds the bar from the record (once).
    void buildBar();
    // A new sign-in screen; `withBack` gives it its back button.
    void goLogin(bool withBack);
    void pushComments(std::int64_t articleId);
    void showNoNetWorkTip();

    // Where the two pages differ.
    virtual bool shareNeedsSignIn() const = 0;
    virtual bool commentNeedsSignIn() const = 0;
    virtual bool loginHasBack() const = 0;
    // The "articleId" of the like notification.
    virtual std::string likedArticleId() const = 0;
    virtual std::string shareSource() const = 0;
    // After a swipe (the article page shows the bar again unless the page went down enough).
    virtual void afterSwipe() {}
    // A load start: the article page also checks the network a second later.
    virtual bool checksNetworkOnStart() const { return false; }
    // Load end: the article page lets swipe-back work again.
    virtual bool enablesSwipeBackOnLoadEnd() const { return false; }

    std::shared_ptr<ArticleInfo> _itemContent;
    std::shared_ptr<WebView> _webView;
    std::shared_ptr<View> _viewButton;
    int pPosY = 0;
    double pPosX = 15;
    double pPosOffX = 20;

private:
    void setSwipeBack(bool on);
    void likeAnswered(const Json* reply);
    void fadeBar(double alpha);
    void openLink(const std::string& url);

    std::shared_ptr<ShareView> _shareView;
    std::shared_ptr<Button> _btnBack, _btnGoHome, _btnShare, _btnLike, _btnComment;
    std::shared_ptr<Button> _labelLike, _labelComment;
    Json dicLikeComment;
};
