/*
 * Builds the page for a link found inside an article. On load it shows the link, reads the article
 * fields from the link's query, then asks the content endpoint for that article; the reply fills
 * _itemContent and brings up the bar.
 */
#include "WebViewController.h"

#include "ArticleRules.h"
#include "ZQJsonAnalytical.h"
#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "services/ServicesContent.h"

void WebViewController::viewDidLoad()
{
    Tool::countPlusPlus("+");
    makeWebView(_url);
    setDataFromUrl();
    // Must run after setDataFromUrl, because the request body is built from the fields that call
    // sets.
    loadArticlDetial();
}

void WebViewController::setDataFromUrl()
{
    const auto query = article::linkQuery(_url);
    _articleId = query.articleId;
    actionSource_ = query.actionSource;
    actionId_ = query.actionId;
}

void WebViewController::loadArticlDetial()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kLoading, false, false);
    const Json body = { { "article_id", _articleId }, { "source", actionSource_ }, { "action_id", actionId_ } };
    // Both callbacks hold only a weak reference, so a reply that arrives after the page is gone
    // does nothing.
    std::weak_ptr<WebViewController> weak = self<WebViewController>();
    ServicesContent::getContentDetial(
        body,
        [weak](std::shared_ptr<ContentDetialModel> model) {
            auto self = weak.lock();
            if (!self)
                return;
            // The overlay is hidden before the model check, so an empty reply still clears it but
            // leaves the bar button at its old alpha.
            HudOverlayView::hideAlertFromView(self->view(), true);
            if (!model)
                return;
            self->_itemContent = ZQJsonAnalytical::analyticalContentDetial(*model);
            self->buildBar();
            // The button is shown only after buildBar has run with the record.
            self->_viewButton->setAlpha(1);
        },
        [weak](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2.0);
        });
}
