#pragma once
// One article: the server's web page of the article, full screen, under the floating bar. The
// home pushes it for a tapped row with that row's own record, so a like here shows on the row.
// The page URL carries the source and action of the opening list, and the credential when the
// article lives on our own hosts.
#include "ArticleWebPage.h"

class ContentViewController : public ArticleWebPage {
public:
    static std::shared_ptr<ContentViewController> create() { return std::make_shared<ContentViewController>(); }

    // Must be called before the page is shown; the record is kept, not copied.
    void set_itemContent(std::shared_ptr<ArticleInfo> item) { _itemContent = std::move(item); }
    const std::string& strUrl() const { return _strUrl; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    bool shareNeedsSignIn() const override { return true; }
    bool commentNeedsSignIn() const override { return true; }
    bool loginHasBack() const override { return true; }
    std::string likedArticleId() const override;
    std::string shareSource() const override;
    // A swipe up hides the bar only once the page went down 50 points since the previous swipe.
    void afterSwipe() override;
    bool checksNetworkOnStart() const override { return true; }
    bool enablesSwipeBackOnLoadEnd() const override { return true; }

private:
    std::string _strUrl;
};
