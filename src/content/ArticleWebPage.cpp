/*
 * The shared machinery of the article pages. makeWebView lays a full-screen web view with three
 * swipe recognizers, and buildBar lays the bottom bar once the record `_itemContent` exists. Bar,
 * swipe and load events then run through the subclass hooks (shareNeedsSignIn, afterSwipe,
 * checksNetworkOnStart and the rest). A like goes out as a POST and comes back through
 * likeAnswered, which updates the badge, the button image and the shared record, then posts a
 * notification. Every deferred callback holds the page weakly, so a reply or timer that fires
 * after the page is gone does nothing.
 */
#include "ArticleWebPage.h"

#include "ArticleRules.h"
#include "RecommendShare.h"
#include "WebViewController.h"
#include "ZQJsonAnalytical.h"
#include "ExView/HudOverlayView.h"
#include "account/UserHomeViewController.h"
#include "ArticleRows.h"
#include "cinema/HomeLinks.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkRequest.h"
#include "net/ZQNetWorkState.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {
// Turns a JSON value into badge text. Strings stay as they are, integers become decimal, other
// numbers go through Number's stringValue, and booleans become "1" or "0". Null, objects and
// arrays give "".
std::string jsonText(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<long long>());
    if (value.is_number())
        return Number::fromJson(value) ? Number::fromJson(value)->stringValue() : std::string();
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    return std::string();
}

// Reads a count as a 64-bit integer from a JSON number or from a string Number::fromString
// accepts; anything else gives 0.
std::int64_t jsonInteger(const Json& value)
{
    if (auto n = Number::fromJson(value))
        return n->longLongValue();
    if (value.is_string())
        if (auto n = Number::fromString(value.get<std::string>()))
            return n->longLongValue();
    return 0;
}

} // namespace

void ArticleWebPage::makeWebView(const std::string& url)
{
    // The web view starts at the origin and takes the full screen bounds, so it lies under the bar
    // that buildBar adds later.
    const Rect screen = Screen::main().bounds();
    _webView = WebView::create(Rect { 0, 0, screen.width(), screen.height() });
    _webView->setBackgroundColor(Color::white());
    _webView->setDelegate(std::static_pointer_cast<WebViewDelegate>(self<ArticleWebPage>()));
    view()->addSubview(_webView);
    Log::url("article page: ", url);
    _webView->loadRequest(url);

    std::weak_ptr<ArticleWebPage> weak = self<ArticleWebPage>();
    // Captures by reference only for use within makeWebView; each recognizer's callback keeps its
    // own copy of `weak` and the member pointer.
    auto swipe = [&](unsigned direction, void (ArticleWebPage::*action)()) {
        auto recognizer = SwipeGestureRecognizer::create([weak, action](GestureRecognizer& g) {
            // A swipe acts only once its gesture has ended, and only while the page is still
            // alive.
            if (g.state() != GestureRecognizerState::Ended)
                return;
            if (auto self = weak.lock())
                ((*self).*action)();
        });
        recognizer->setDirection(direction);
        // The page is the delegate so that gestureRecognizerShouldRecognizeSimultaneously lets the
        // swipes fire alongside the web view's own scrolling.
        recognizer->setDelegate(std::static_pointer_cast<GestureRecognizerDelegate>(self<ArticleWebPage>()));
        _webView->addGestureRecognizer(recognizer);
    };
    swipe(SwipeDirectionUp, &ArticleWebPage::swipedUp);
    swipe(SwipeDirectionDown, &ArticleWebPage::swipedDown);
    swipe(SwipeDirectionLeft, &ArticleWebPage::swipedLeft);
}

void ArticleWebPage::buildBar()
{
    // Can be called repeatedly: it builds nothing before the record arrives and nothing once the
    // bar exists.
    if (_viewButton || !_itemContent)
        return;
    const Rect screen = Screen::main().bounds();
    const double W = screen.width(), H = screen.height();
    const auto margins = article::barMargins();
    pPosX = margins.side;
    pPosOffX = margins.gap;

    // The bar is a 60-point strip at the screen bottom holding 53×53 buttons at y 0. With side 15,
    // gap 20 and W 375: back at 15, home at 88, comment at 307, like at 234, share at 161.
    _viewButton = View::create(Rect { 0, H - 60, W, 60 });
    _viewButton->setBackgroundColor(Color::clear());
    view()->addSubview(_viewButton);

    std::weak_ptr<ArticleWebPage> weak = self<ArticleWebPage>();
    auto button = [&](double x, const char* picture, const char* pressed, void (ArticleWebPage::*action)()) {
        auto b = Button::create(Rect { x, 0, 53, 53 });
        b->setBackgroundImage(Image::named(picture));
        b->setBackgroundImage(Image::named(pressed), ControlState::Highlighted);
        b->addTarget(ControlEvent::TouchUpInside, [weak, action](Control&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        });
        _viewButton->addSubview(b);
        return b;
    };
    _btnBack = button(pPosX, "btn_toback.png", "btn_toback_selected.png", &ArticleWebPage::onButtonBack);
    _btnGoHome = button(_btnBack->frame().maxX() + pPosOffX, "btn_home.png", "btn_home_selected.png",
                        &ArticleWebPage::onButtonHome);
    // Home is hidden while the navigation-depth counter is below 5.
    _btnGoHome->setHidden(Tool::getViewCount() < 5);
    _btnComment = button(W - 53 - pPosX, "btn_message.png", "btn_message_selected.png", &ArticleWebPage::onButtonComment);
    // The like image reflects the record's isLike only at build time; likeAnswered swaps it
    // afterwards.
    _btnLike = button(_btnComment->frame().x() - 53 - pPosOffX,
                      _itemContent->isLike ? "btn_like_finish_detial.png" : "btn_like.png", "btn_like_selected.png",
                      &ArticleWebPage::onButtonLike);
    _btnShare = button(_btnLike->frame().x() - 53 - pPosOffX, "btn_share.png", "btn_share_selected.png",
                       &ArticleWebPage::onButtonShare);

    auto badge = [&](const std::shared_ptr<Button>& owner, std::int64_t count) {
        // A badge sits over the right half of its button (x + 26.5), 14 tall. Its width comes from
        // the count, and it ignores touches so taps reach the button beneath.
        auto b = Button::create(Rect { owner->frame().x() + 26.5, 2, article::badgeWidth(count), 14 });
        b->setTitle(std::to_string(count));
        b->setTitleColor(Color::white());
        b->setFont(Font::systemFont(10));
        b->setBackgroundImage(Image::named(article::badgeImage(count)));
        b->setUserInteractionEnabled(false);
        _viewButton->addSubview(b);
        return b;
    };
    _labelLike = badge(_btnLike, _itemContent->likeCount);
    _labelComment = badge(_btnComment, _itemContent->commentCount);
}

void ArticleWebPage::viewWillAppear(bool)
{
    // Paired with viewWillDisappear's endLogPageView, so each appearance is logged as one page
    // view.
    Analytics::beginLogPageView("进入文章详情页");
}

void ArticleWebPage::viewWillDisappear(bool) { Analytics::endLogPageView("退出文章详情页"); }

void ArticleWebPage::viewDidDisappear(bool)
{
    // The counter is taken back only when the page has left the stack, not when another page is
    // pushed over it.
    if (Tool::hasLeftNavigationStack(*this))
        Tool::countPlusPlus("-");
}

void ArticleWebPage::setSwipeBack(bool on)
{
    // Without a navigation controller, swipe-back is left as it is.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(on);
}

// ---- Bar ----

void ArticleWebPage::onButtonBack()
{
    Analytics::event("contentEvent69");
    // The count is taken back when the page leaves the stack.
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ArticleWebPage::onButtonHome()
{
    // The counter is set to 0 before popping to the root.
    Tool::countPlusPlus("0");
    if (auto nav = navigationController())
        nav->popToRootViewController(true);
}

void ArticleWebPage::goLogin(bool withBack)
{
    HomeLinks::LoginFlags flags;
    if (withBack)
        flags.isBtnBackHidden = true;
    HomeLinks::pushLogin(navigationController(), flags, true);
}

void ArticleWebPage::pushComments(std::int64_t articleId)
{
    articlerows::pushComments(navigationController(), articleId);
}

void ArticleWebPage::onButtonComment()
{
    Analytics::event("contentEvent72");
    // Only subclasses that say so demand sign-in here. Without a record, comments are opened for
    // article id 0.
    if (commentNeedsSignIn() && !Config::isSignedIn()) {
        goLogin(loginHasBack());
        return;
    }
    pushComments(_itemContent ? _itemContent->articleId : 0);
}

void ArticleWebPage::onButtonLike()
{
    Analytics::event("contentEvent71");
    // Without a record or a built bar, the tap is only logged.
    if (!_itemContent || !_btnLike)
        return;
    // Disabling blocks repeat taps while a request is in flight. likeAnswered re-enables it on
    // success and failure, and the sign-in path re-enables it at once.
    _btnLike->setEnabled(false);
    if (!Config::isSignedIn()) {
        goLogin(loginHasBack());
        _btnLike->setEnabled(true);
        return;
    }
    // The request asks for the opposite of the record's state: a liked article sends is_like 0, an
    // unliked one 1.
    const Json body = { { "id", std::to_string(_itemContent->articleId) },
                        { "content_type", "article" },
                        { "is_like", _itemContent->isLike ? 0 : 1 } };
    std::weak_ptr<ArticleWebPage> weak = self<ArticleWebPage>();
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/content/like"), body,
        [weak](const std::shared_ptr<HttpTask>&, const Json& reply) {
            if (auto self = weak.lock())
                self->likeAnswered(&reply);
        },
        [weak](const std::shared_ptr<HttpTask>&, const Error&) {
            if (auto self = weak.lock())
                self->likeAnswered(nullptr);
        });
}

void ArticleWebPage::likeAnswered(const Json* reply)
{
    _btnLike->setEnabled(true);
    // A null reply means the request failed; the button is only re-enabled.
    if (!reply)
        return;
    const long long status = zqclient::contentHead(*reply).status;
    // A 403 head status sends the user to sign in instead of updating anything.
    if (status == 403) {
        goLogin(loginHasBack());
        return;
    }
    const Json* b = json::find(*reply, "b");
    // Any status other than 200, or a missing or non-object "b", leaves the page unchanged and
    // logs the head's message.
    if (status != 200 || !b || !b->is_object()) {
        Log::line("like: " + zqclient::contentHead(*reply).message);
        return;
    }
    // like_count stays raw JSON: the badge gets its text through jsonText and the record its
    // integer through jsonInteger.
    const Json count = b->value("like_count", Json());
    const bool liked = ZQJsonAnalytical::likeReplyValue(b->value("is_like", Json()));
    _labelLike->setTitle(jsonText(count));
    // The change is "1" or "-1" according to the server's new state, not the request. The payload
    // stays readable through lastLikePayload.
    dicLikeComment = { { "articleId", likedArticleId() }, { "changeLikeCount", liked ? "1" : "-1" } };
    _btnLike->setBackgroundImage(Image::named(liked ? "btn_like_finish_detial.png" : "btn_like.png"));
    // The record is often a list's own row: it takes the server's values before the lists hear
    // of the like, so that the row they redraw shows them and they do not count it again.
    _itemContent->isLike = liked;
    _itemContent->likeCount = jsonInteger(count);
    NotificationCenter::defaultCenter().post("notifition_updateArticleLikeCount", dicLikeComment);
}

void ArticleWebPage::onButtonShare()
{
    Analytics::event("contentEvent70");
    // The sign-in check comes before the record check, and its login screen always gets the flag
    // true, unlike the other buttons.
    if (shareNeedsSignIn() && !Config::isSignedIn()) {
        goLogin(true);
        return;
    }
    if (!_itemContent)
        return;
    const auto item = _itemContent;
    const std::string source = shareSource();
    ShareView::hostShare(_shareView, view(), std::static_pointer_cast<ShareDelegate>(self<ArticleWebPage>()),
                         [&](ShareView& panel) { applyShareValues(panel, articleShareValues(*item, source, item->actionId)); });
    // Paired with touchUpCloseShare, which posts the matching show notification.
    NotificationCenter::defaultCenter().post("notifition_hideRecommendButton", self<ArticleWebPage>());
}

void ArticleWebPage::touchUpCloseShare()
{
    // The show notification goes out even when no panel exists.
    if (_shareView)
        _shareView->closeFromHost();
    NotificationCenter::defaultCenter().post("notifition_showRecommendButton", self<ArticleWebPage>());
}

// ---- Swipes ----

void ArticleWebPage::fadeBar(double alpha)
{
    if (auto bar = _viewButton)
        View::animate(0.3, [bar, alpha] { bar->setAlpha(alpha); });
}

void ArticleWebPage::swipedUp()
{
    // Only a bar at alpha exactly 1 fades out, and swipedDown only fades in one at exactly 0.
    // Every swipe ends with the afterSwipe hook.
    if (_viewButton && _viewButton->alpha() == 1)
        fadeBar(0);
    afterSwipe();
}

void ArticleWebPage::swipedDown()
{
    if (_viewButton && _viewButton->alpha() == 0)
        fadeBar(1);
    afterSwipe();
}

void ArticleWebPage::swipedLeft()
{
    // Before the record is there nothing names the article.
    if (_itemContent)
        pushComments(_itemContent->articleId);
    afterSwipe();
}

// ---- Links and loading ----

void ArticleWebPage::openLink(const std::string& url)
{
    const auto target = article::linkTarget(url);
    switch (target.kind) {
    case article::LinkTarget::Kind::UserPage:
        // The event depends on the link's form; linkTarget returns it.
        Analytics::event(target.event);
        if (auto nav = navigationController())
            nav->pushViewController(UserHomeViewController::create(target.userId), true);
        break;
    case article::LinkTarget::Kind::LinkedPage:
        if (auto nav = navigationController()) {
            auto page = WebViewController::create();
            // The linked page gets the whole tapped URL.
            page->set_url(url);
            nav->pushViewController(page, true);
        }
        if (_viewButton)
            _viewButton->setAlpha(1);
        break;
    case article::LinkTarget::Kind::Nothing:
        // Links that lead nowhere are only logged.
        Log::url("article link opens nothing: ", url);
        break;
    }
}

bool ArticleWebPage::webViewShouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                                       WebViewNavigationType type)
{
    if (type == WebViewNavigationType::LinkClicked) {
        // linkTarget depends only on the URL, so calling it again below gives the same kind
        // openLink acted on.
        openLink(request.url);
        // A user link goes on (the page cannot show it and reports a failed load); every other
        // link stays on this page.
        return article::linkTarget(request.url).kind == article::LinkTarget::Kind::UserPage;
    }
    if (type == WebViewNavigationType::Reload) {
        // The web view goes on with a reload it is already asking about, so this cannot loop.
        webView.reload();
        return true;
    }
    // Every other navigation type, such as the first load, goes ahead.
    return true;
}

void ArticleWebPage::webViewDidStartLoad(WebView&)
{
    // Each load start shows the loading overlay; the finish and failure handlers hide it.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kLoading, false, true);
    // Only subclasses that ask for it get the network check a second after the start.
    if (!checksNetworkOnStart())
        return;
    std::weak_ptr<ArticleWebPage> weak = self<ArticleWebPage>();
    RunLoop::main().after(1.0, [weak] {
        if (auto self = weak.lock())
            self->showNoNetWorkTip();
    });
}

void ArticleWebPage::webViewDidFinishLoad(WebView&)
{
    HudOverlayView::hideAlertFromView(view(), true);
    if (enablesSwipeBackOnLoadEnd())
        setSwipeBack(true);
}

void ArticleWebPage::webViewDidFailLoadWithError(WebView&, const Error&)
{
    HudOverlayView::hideAlertFromView(view(), true);
    if (enablesSwipeBackOnLoadEnd())
        setSwipeBack(true);
    std::weak_ptr<ArticleWebPage> weak = self<ArticleWebPage>();
    // After a failed load, the no-network tip is checked a second later.
    RunLoop::main().after(1.0, [weak] {
        if (auto self = weak.lock())
            self->showNoNetWorkTip();
    });
}

void ArticleWebPage::showNoNetWorkTip()
{
    // Held weakly: the one installed callback outlives the page.
    std::weak_ptr<ArticleWebPage> weak = self<ArticleWebPage>();
    ZQNetWorkState::getNetWorkState([weak](int status) {
        // The error overlay appears only for network status 0 and only while the page is alive.
        if (status != 0)
            return;
        if (auto self = weak.lock())
            HudOverlayView::showDefaultErrorAlertOnView(self->view(), kNoNetwork, false, true);
    });
}
