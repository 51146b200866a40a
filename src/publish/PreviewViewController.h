#pragma once
// The article preview: the author, the title, the first paragraph and each picture with its
// caption and picture text, as readers will see them. Publish uploads the pictures (PNG) through
// a grant and sends the article; without a network it queues the article in the outbox. The
// article's key (given by the composer, kept with its draft) serves every attempt: before the
// first request goes out the article is stored as the film's draft with it, so a retry after a
// lost answer, or after the app was ended, sends the same key; the 200 removes the draft.
#include "ArticleRows.h"
#include "models/UploadModels.h"
#include "models/UserModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

class PreviewViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<PreviewViewController> create() { return std::make_shared<PreviewViewController>(); }
    PreviewViewController();

    void set_strTitle(std::string title) { _strTitle = std::move(title); }
    void set_strContent(std::string content) { _strContent = std::move(content); }
    void setMovie_id(std::string movieId) { movie_id = std::move(movieId); }
    void setBOnlyStills(bool on) { bOnlyStills = on; }
    void set_arrayStills(std::vector<std::string> stills) { _arrayStills = std::move(stills); }
    void setArticleKey(std::string key) { _articleKey = std::move(key); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    long tableViewNumberOfRowsInSection(TableView&, long) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath) override;

    // 100 back to the composer, 200 publish.
    void onButtonUpload(long tag);

    // For tests.
    const std::string& articleKey() const { return _articleKey; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<Button>& publishButton() const { return _btnSubmit; }
    bool isPublishing() const { return _publishing; }

private:
    void initPreviewData();
    void getUserInfo();
    void initCtrl();
    void uploadImage();
    void upLoadImageAndContent(const std::vector<std::string>& paths);
    void saveDataToLocal();
    std::vector<std::shared_ptr<publishCacheModel>> returnArray();
    StoredArticle article() const;
    void popPastComposer();

    std::string _strTitle, _strContent, movie_id;
    bool bOnlyStills = false;
    std::vector<std::string> _arrayStills;
    std::shared_ptr<UserModel> userModel;
    std::vector<std::shared_ptr<PreviewModel>> _arrarPreview;
    int imageCount = -1;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<View> _viewMenu;
    std::shared_ptr<Button> _btnSubmit;
    std::string _articleKey;
    bool _publishing = false;
    bool _waitingForNetwork = false;
};
