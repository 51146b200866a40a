#pragma once
// The article composer: a title, a first paragraph and up to six pictures about one film. The
// pictures, captions and picture texts live in ZQAppState's scratch lists, shared with the
// picture editor and the preview. "取消" keeps the article as the film's draft (written on the
// worker from a snapshot), and so does going to the background (written at once); "预览" checks
// the limits and pushes the preview. Opening restores the signed-in user's draft and keeps it
// stored until the next "取消", publish or offline save replaces it; the draft's publish key
// stays with the article until the server has taken it.
#include "ArticleRows.h"
#include "PkImagePickerController.h"
#include "models/UploadModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class PublishViewController : public ViewController,
                              public PkImagePickerControllerDelegate,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public TextViewDelegate {
public:
    static std::shared_ptr<PublishViewController> create() { return std::make_shared<PublishViewController>(); }

    void set_movieId(int movieId) { _movieId = movieId; }
    int movieId() const { return _movieId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // Picker results.
    void imagePickerControllerDidSelectAssets(PkImagePickerController& picker,
                                              const std::vector<std::shared_ptr<PkAssets>>& assets,
                                              const std::vector<std::string>& stills, bool isSource,
                                              const std::string& firslCheck) override;
    void imagePickerControllerDidCancel(PkImagePickerController& picker) override;
    void imagePickerControllerDidSelectAsset(PkImagePickerController& picker, const std::shared_ptr<PkAssets>& asset,
                                             bool isSource, const std::string& firslCheck) override;

    // Table.
    long tableViewNumberOfRowsInSection(TableView&, long) override { return 4; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath) override;

    // Text views.
    bool textViewShouldBeginEditing(TextView& textView) override;
    bool textViewShouldChangeTextInRange(TextView& textView, TextRange range, const std::string& replacement) override;
    void textViewDidChange(TextView& textView) override;

    // Actions.
    void onButtonMenu(long tag);
    void tapSelectImage(long tag);
    void onButtonSelectImage();
    void onButonDeleteImage(long tag);

    // The check before the preview; false after showing its warning.
    bool JudgeInputContent();
    void reloadButton();

    // For tests and the tour.
    const std::shared_ptr<TextView>& titleView() const { return _textTitle; }
    const std::shared_ptr<TextView>& contentView() const { return _textViewContent; }
    const std::shared_ptr<Label>& counterLabel() const { return _labelTextCount; }
    const std::shared_ptr<Label>& titlePlaceholder() const { return _labelPlaceTitle; }
    const std::shared_ptr<Label>& contentPlaceholder() const { return _labelPlaceContent; }
    const std::shared_ptr<View>& keyboardBar() const { return _keyboradMenu; }
    const std::shared_ptr<Button>& slotButton(int k) const { return btnSelect[k]; }
    const std::shared_ptr<Button>& deleteButton(int k) const { return _btnDelete[k]; }
    const std::shared_ptr<ImageView>& slotImage(int k) const { return _imageviewTop[k]; }
    const std::shared_ptr<Label>& veil(int k) const { return _labelBlack[k]; }
    const std::shared_ptr<ImageView>& editMark(int k) const { return _imageViewEditStatus[k]; }
    const std::vector<std::string>& stills() const { return _arrayStills; }
    bool onlyStills() const { return bOnlyStills; }
    const std::shared_ptr<Button>& insertButton() const { return _btnInsert; }

    // Waits until every draft save started by "取消" has been written (opening reads after it).
    static void waitForDraftSaves();

private:
    void initPublishUI();
    void readDatabase();
    void saveToDatabase();
    void keepDraft();
    StoredArticle article() const;
    void selectPicker();
    void pushToPickerOrEditImage(long tag);
    void hideKeyboard();
    void updateCounter(TextView& textView);
    void loadPicks(std::vector<std::shared_ptr<PkAssets>> assets, std::vector<std::string> stills, bool stillsOnly);
    void showKeyboardImage(const Notification& n);
    void hideKeyboardImage(const Notification& n);
    void setEdgeSwipe(bool enabled);
    void dismissPicker(std::function<void()> completion = {});

    int _movieId = 0;
    std::shared_ptr<TextView> _textTitle, _textViewContent;
    std::vector<Image> _arrayImage;
    std::vector<std::string> _arrayStills;
    bool bOnlyStills = true;
    std::string strStillsOrAlumb;
    std::vector<std::shared_ptr<PkAssets>> assets;
    std::shared_ptr<publishCacheModel> pCahceModel;
    std::array<std::shared_ptr<Button>, 6> btnSelect, _btnDelete;
    std::array<std::shared_ptr<ImageView>, 6> _imageviewTop, _imageViewEditStatus;
    std::array<std::shared_ptr<Label>, 6> _labelBlack;
    std::shared_ptr<Label> _labelTextCount, _labelPlaceTitle, _labelPlaceContent;
    std::shared_ptr<View> _viewMenu, _keyboradMenu, _slotsView;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<Button> _btnInsert;
    bool _loadingPicks = false;
    std::string _articleKey; // the article's publish key, kept with its draft
};
