#pragma once
// What draws and runs web pages behind a WebView. The web view asks its engine to load, reload
// and evaluate scripts; the engine reports back through WebEngineClient, asking before every
// navigation (with the request's URL, the main-document URL and the navigation type).
//
// One engine now: TextDocumentWebEngine loads http(s) pages through the HTTP client (following
// redirects), draws their HTML with QTextDocument (text, headings, images through the image
// fetcher, links; no scripts), scrolls them, and turns a tap on a link into a navigation. It
// answers "window.pageYOffset" and "document.title" and "" for other scripts; tests may set
// answers and click links. A full engine can take its place behind the same interface.
#include "platform/foundation/Error.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

struct WebRequest {
    std::string url;
    std::string mainDocumentURL; // the page the request belongs to (the URL itself for a page)
};

class WebEngineClient {
public:
    virtual ~WebEngineClient() = default;
    virtual bool webEngineShouldStartLoad(const WebRequest& request, WebViewNavigationType type) = 0;
    virtual void webEngineDidStartLoad() = 0;
    virtual void webEngineDidFinishLoad() = 0;
    virtual void webEngineDidFailLoad(const Error& error) = 0;
};

class WebEngine {
public:
    virtual ~WebEngine() = default;

    virtual void setClient(WebEngineClient* client) = 0;
    // The scrolling page the web view shows (fills the web view).
    virtual std::shared_ptr<ScrollView> scrollView() = 0;

    virtual void load(const std::string& url, WebViewNavigationType type = WebViewNavigationType::Other) = 0;
    virtual void loadHTMLString(const std::string& html, const std::string& baseURL) = 0;
    virtual void reload() = 0;
    virtual void stopLoading() = 0;
    virtual bool isLoading() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual std::string currentURL() const = 0;
    // Runs a script synchronously and returns its result as text ("" when there is none).
    virtual std::string evaluateScript(const std::string& script) = 0;
    virtual void setScalesPageToFit(bool on) = 0;

    // Test hooks.
    virtual void setScriptAnswer(const std::string& script, const std::string& answer) = 0;
    // As if the user tapped a link to `url` on the page.
    virtual void clickLink(const std::string& url) = 0;
    // The page's visible text (after loading).
    virtual std::string pageText() const = 0;

    // The engine new web views get (the text-document engine unless replaced).
    using Factory = std::function<std::unique_ptr<WebEngine>()>;
    static std::unique_ptr<WebEngine> makeDefault();
    static void setDefaultFactory(Factory factory);
};
