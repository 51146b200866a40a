#pragma once
// A page reached by a link inside an article. It shows the link at once and asks the content
// endpoint for the article its query names ("article_id", "actionSource", "actionId"); the bar
// appears once that record is there and works on it.
#include "ArticleWebPage.h"

class WebViewController : public ArticleWebPage {
public:
    static std::shared_ptr<WebViewController> create() { return std::make_shared<WebViewController>(); }

    void set_url(std::string url) { _url = std::move(url); }
    const std::string& url() const { return _url; }
    const std::string& articleId() const { return _articleId; }
    const std::string& actionSource() const { return actionSource_; }
    std::int64_t actionId() const { return actionId_; }

    void viewDidLoad() override;

    void setDataFromUrl();
    void loadArticlDetial();

protected:
    bool shareNeedsSignIn() const override { return false; }
    bool commentNeedsSignIn() const override { return false; }
    bool loginHasBack() const override { return false; }
    std::string likedArticleId() const override { return _articleId; }
    std::string shareSource() const override { return actionSource_; }

private:
    std::string _url;
    std::string _articleId;
    std::string actionSource_;
    std::int64_t actionId_ = 0;
};
