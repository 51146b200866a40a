#include "ContentViewController.h"

#include "core/Tool.h"
#include "platform/ui/NavigationController.h"

void ContentViewController::viewDidLoad()
{
    Tool::countPlusPlus("+");
    if (!_itemContent)
        _itemContent = std::make_shared<ArticleInfo>();
    _strUrl = Tool::getArticleDetailUrl(_itemContent->url, _itemContent->articleId, true, _itemContent->actionSource,
                                        _itemContent->actionId);
    makeWebView(_strUrl);
    buildBar();
}

void ContentViewController::viewWillAppear(bool animated)
{
    ArticleWebPage::viewWillAppear(animated);
    // Swipe-back waits for the page to load: the swipes over the page come first. A page that
    // has loaded already would never turn it on again.
    if (auto nav = navigationController(); nav && _webView && _webView->isLoading())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void ContentViewController::viewWillDisappear(bool animated)
{
    ArticleWebPage::viewWillDisappear(animated);
    // The screens shown next keep their swipe-back.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}

std::string ContentViewController::likedArticleId() const
{
    return _itemContent ? std::to_string(_itemContent->articleId) : std::string();
}

std::string ContentViewController::shareSource() const
{
    return _itemContent ? _itemContent->actionSource : std::string();
}

void ContentViewController::afterSwipe()
{
    const auto offset = Number::fromString(_webView->stringByEvaluatingJavaScriptFromString("window.pageYOffset"));
    const int y = offset ? offset->intValue() : 0;
    if (y - pPosY <= 49 && _viewButton)
        View::animate(0.3, [bar = _viewButton] { bar->setAlpha(1); });
    pPosY = y;
}
