#pragma once
// The feedback form of the settings: one of four problem types, a text of up to 1000
// characters, up to four pictures from the album picker and an e-mail address. "提交" checks the
// form, uploads the pictures under one grant, then sends the feedback with their paths and
// closes the screen.
#include "app/BaseViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "publish/PhotoImagePickerController.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Label;

class FeedBackViewController : public BaseViewController,
                               public PhotoImagePickerControllerDelegate,
                               public TextFieldDelegate,
                               public TextViewDelegate {
public:
    static constexpr std::size_t kMaxPictures = 4;
    static constexpr std::size_t kTextLimit = 1000;

    static std::shared_ptr<FeedBackViewController> create() { return std::make_shared<FeedBackViewController>(); }

    // Whether typing `replacement` over `rangeLength` units of a text of `length` units goes in.
    static bool acceptsChange(std::size_t length, std::size_t rangeLength, const std::string& replacement);
    // The lift of the form while the e-mail is edited, by the screen's pixel mode.
    static double emailLift();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    void touchesBegan(const TouchSet& touches, const Event& event) override;

    void onButtonMenu(Button& sender);
    void onButtonChange(Button& sender);
    void tapSelectImage(Button& sender);
    void selectPicker();
    void pushToEditImageViewController(std::size_t slot);
    void onButonDeleteImage(Button& sender);
    void reloadButton();
    void submit();
    void hidenKeyboard();

    void imagePickerControllerDidSelectAssets(PhotoImagePickerController& picker,
                                              const std::vector<std::shared_ptr<PkAssets>>& assets,
                                              bool isSource) override;
    void imagePickerControllerDidCancel(PhotoImagePickerController& picker) override;

    bool textViewShouldChangeTextInRange(TextView& textView, TextRange range, const std::string& replacement) override;
    void textViewDidChange(TextView& textView) override;
    void textViewDidBeginEditing(TextView& textView) override;
    void textViewDidEndEditing(TextView& textView) override;
    void textFieldDidBeginEditing(TextField& textField) override;
    bool textFieldShouldReturn(TextField& textField) override;

    long btnTag() const { return _btnTag; }
    const std::vector<Image>& arrayImage() const { return _arrayImage; }
    const std::shared_ptr<TextView>& textViewContent() const { return _textViewContent; }
    const std::shared_ptr<TextField>& textViewEmail() const { return _textViewEmail; }
    const std::shared_ptr<ScrollView>& wholeScrollView() const { return _wholeScrollView; }
    const std::array<std::shared_ptr<Button>, 4>& slotButtons() const { return _btnSelect; }
    const std::array<std::shared_ptr<ImageView>, 4>& slotImages() const { return _imageviewTop; }
    const std::array<std::shared_ptr<Button>, 4>& deleteButtons() const { return _btnDelete; }

private:
    void initCtrl();
    void setAsset(std::vector<std::shared_ptr<PkAssets>> assets);
    void dismissPicker(std::function<void()> completion = {});
    void uploadImage();
    void upLoadImageAndContent(const std::vector<std::string>& paths);
    void resumeView();

    long _btnTag = 11;
    bool _feedBack = false;
    std::vector<Image> _arrayImage;
    std::shared_ptr<TextView> _textViewContent;
    std::shared_ptr<Label> _placeholder;
    std::shared_ptr<TextField> _textViewEmail;
    std::shared_ptr<ScrollView> _wholeScrollView;
    std::array<std::shared_ptr<Button>, 4> _btnSelect;
    std::array<std::shared_ptr<ImageView>, 4> _imageviewTop;
    std::array<std::shared_ptr<Button>, 4> _btnDelete;
};
