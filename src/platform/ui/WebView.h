/*
 * Declares WebView, a View that passes loading, history and script calls to a WebEngine it owns.
 * It privately implements WebEngineClient, so the engine's reports reach the delegate. The
 * engine's scroll view becomes the bottom subview once the view is shared-owned.
 */
#pragma once
// A view showing web pages through a WebEngine: load a URL, reload, go back and forward, run a
// script, scale pages to fit. Its delegate (held weakly) decides on every navigation and hears
// when a load starts, finishes or fails.
#include "platform/ui/WebEngine.h"

#include <memory>
#include <string>

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // By default every navigation is allowed and the other callbacks do nothing, so a delegate
    // overrides only what it needs.
    virtual bool webViewShouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                                   WebViewNavigationType type)
    {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) {}
    virtual void webViewDidFinishLoad(WebView& webView) {}
    virtual void webViewDidFailLoadWithError(WebView& webView, const Error& error) {}
};

class WebView : public View, private WebEngineClient {
public:
    // create passes no engine, so the constructor falls back to WebEngine::makeDefault.
    // make_shared also gives the shared ownership that attachPage needs before it will insert the
    // page.
    static std::shared_ptr<WebView> create(const Rect& frame = {}) { return std::make_shared<WebView>(frame); }
    explicit WebView(const Rect& frame = {}, std::unique_ptr<WebEngine> engine = nullptr);
    ~WebView() override;

    // Returns null once the delegate is gone, because the view holds it only weakly.
    std::shared_ptr<WebViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { _delegate = std::move(delegate); }

    void loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void reload();
    void stopLoading();
    bool isLoading() const { return _engine->isLoading(); }
    bool canGoBack() const { return _engine->canGoBack(); }
    bool canGoForward() const { return _engine->canGoForward(); }
    void goBack() { _engine->goBack(); }
    void goForward() { _engine->goForward(); }
    std::string currentURL() const { return _engine->currentURL(); }
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script)
    {
        return _engine->evaluateScript(script);
    }
    bool scalesPageToFit() const { return _scalesPageToFit; }
    void setScalesPageToFit(bool on);

    std::shared_ptr<ScrollView> scrollView() const
    {
        // Attaching here means a caller that asks for the scroll view before any layout already
        // finds it in the hierarchy. const_cast is needed because attaching changes the subviews.
        const_cast<WebView*>(this)->attachPage();
        return _engine->scrollView();
    }
    WebEngine& engine() { return *_engine; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void attachPage();
    // These are reachable through the WebEngineClient pointer handed to the engine, not through
    // WebView's public interface.
    bool webEngineShouldStartLoad(const WebRequest& request, WebViewNavigationType type) override;
    void webEngineDidStartLoad() override;
    void webEngineDidFinishLoad() override;
    void webEngineDidFailLoad(const Error& error) override;

    std::weak_ptr<WebViewDelegate> _delegate;
    std::unique_ptr<WebEngine> _engine;
    // Kept here so scalesPageToFit() can answer without asking the engine.
    bool _scalesPageToFit = false;
};
