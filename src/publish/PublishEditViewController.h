/*
 * Declares the picture editor's controller, which the composer creates, fills with a copy of its
 * pictures and the tapped slot's index, and then pushes. It acts as the TextViewDelegate of its
 * own caption and picture-text views, and its accessors expose the strip, labels, bar and OK
 * button so they can be reached from outside.
 */
#pragma once
// The picture editor: pages through the article's pictures and gives each a caption (drawn on
// the picture) and a picture text, written straight into ZQAppState's scratch lists at the
// picture's index. OK (after the limit check) is the only way back to the composer.
#include "ExView/ExScrollview.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

class PublishEditViewController : public ViewController, public TextViewDelegate {
public:
    static std::shared_ptr<PublishEditViewController> create() { return std::make_shared<PublishEditViewController>(); }

    // Takes the vector by value and moves it in, so the list held here is separate from the
    // composer's; changing it never changes the composer's pictures.
    void set_arrImage(std::vector<Image> images) { _arrImage = std::move(images); }
    // Index of the picture opened first; the composer calls this only with an index below the
    // number of pictures it passed.
    void set_nSelectImage(int index) { _nSelectImage = index; }
    int nSelectImage() const { return _nSelectImage; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    void touchesEnded(const TouchSet& touches, const Event& event) override;

    // The strip's page callback.
    void EScrollerViewDidClicked(int page);
    void onButtonOK();
    void hideKeyBoard();

    bool textViewShouldBeginEditing(TextView& textView) override;
    bool textViewShouldChangeTextInRange(TextView& textView, TextRange range, const std::string& replacement) override;
    void textViewDidChange(TextView& textView) override;

    // For tests and the tour.
    const std::shared_ptr<ExScrollview>& strip() const { return _scrollview; }
    const std::shared_ptr<TextView>& captionView() const { return _textTextAside; }
    const std::shared_ptr<TextView>& pictureTextView() const { return _textViewContent; }
    const std::shared_ptr<Label>& captionOnPicture() const { return _labelStills; }
    const std::shared_ptr<Label>& captionPlaceholder() const { return _labelAsidePlace; }
    const std::shared_ptr<Label>& textPlaceholder() const { return _labelContentPlace; }
    const std::shared_ptr<Label>& counterLabel() const { return _labelTextCount; }
    const std::shared_ptr<View>& bar() const { return _viewMenu; }
    const std::shared_ptr<Button>& okButton() const { return _btnOK; }

private:
    void initCtrl();
    void setCtrlText(int index);
    void writeFileToArray();
    bool inputContentLength();
    void showCounter(long remaining);
    void PublishshowKeyboard(const Notification& n);
    void PublishHideKeyboard(const Notification& n);
    void setEdgeSwipe(bool enabled);

    std::vector<Image> _arrImage;
    int _nSelectImage = 0;
    bool _textsShown = false;
    std::shared_ptr<ExScrollview> _scrollview;
    std::shared_ptr<View> imageViewBlack;
    std::shared_ptr<Label> _labelStills, _labelAsidePlace, _labelContentPlace, _labelTextCount;
    std::shared_ptr<TextView> _textTextAside, _textViewContent;
    std::shared_ptr<View> _viewMenu;
    std::shared_ptr<Button> _btnOK;
};
