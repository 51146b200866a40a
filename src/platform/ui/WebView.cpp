/*
 * Gives a WebView an engine, either the one passed in or WebEngine::makeDefault, then registers
 * the view as the engine's client and sizes the engine's page to the view's bounds. attachPage
 * later inserts that page as the bottom subview. Loading commands go straight to the engine, and
 * engine reports go on to the delegate.
 */
#include "platform/ui/WebView.h"

WebView::WebView(const Rect& frame, std::unique_ptr<WebEngine> engine)
    : View(frame), _engine(engine ? std::move(engine) : WebEngine::makeDefault())
{
    setBackgroundColor(Color::white());
    _engine->setClient(this);
    auto page = _engine->scrollView();
    page->setFrame(bounds());
    page->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
}

void WebView::attachPage()
{
    auto page = _engine->scrollView();
    // Inserting needs shared ownership, and weak_from_this is still expired inside the
    // constructor. So the page is attached later: on moving to a superview, on layout, or when
    // scrollView() is asked for.
    if (page->superview().get() != this && !weak_from_this().expired())
        insertSubview(page, 0);
}

void WebView::didMoveToSuperview()
{
    attachPage();
    View::didMoveToSuperview();
}

WebView::~WebView()
{
    // Clearing the client stops the engine from calling back into a view that is being destroyed.
    _engine->stopLoading();
    _engine->setClient(nullptr);
}

void WebView::loadRequest(const std::string& url)
{
    _engine->load(url, WebViewNavigationType::Other);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    _engine->loadHTMLString(html, baseURL);
}

void WebView::reload()
{
    _engine->reload();
}

void WebView::stopLoading()
{
    _engine->stopLoading();
}

void WebView::setScalesPageToFit(bool on)
{
    _scalesPageToFit = on;
    _engine->setScalesPageToFit(on);
}

void WebView::layoutSubviews()
{
    attachPage();
    _engine->scrollView()->setFrame(bounds());
}

bool WebView::webEngineShouldStartLoad(const WebRequest& request, WebViewNavigationType type)
{
    // Keeps the view alive while the delegate runs, even if the delegate drops its own last
    // reference to it.
    auto keep = shared_from_this();
    if (auto d = delegate())
        return d->webViewShouldStartLoadWithRequest(*this, request, type);
    return true;
}

void WebView::webEngineDidStartLoad()
{
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->webViewDidStartLoad(*this);
}

void WebView::webEngineDidFinishLoad()
{
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->webViewDidFinishLoad(*this);
}

void WebView::webEngineDidFailLoad(const Error& error)
{
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->webViewDidFailLoadWithError(*this, error);
}
