/*
 * Runs the feedback screen. initCtrl builds a scrolling form beneath a fixed top bar, holding type
 * tabs, a text view with a placeholder, four picture slots and an e-mail field, and registers the
 * controller as delegate of both inputs. The chosen tab lives in _btnTag and the pictures in
 * _arrayImage. reloadButton maps that vector onto the slot buttons, previews and delete buttons.
 * Picked album assets are loaded one at a time after the picker closes. submit checks the form in
 * order, then either sends at once or first uploads the pictures and sends their returned paths.
 */
#include "FeedBackViewController.h"
#include "ExView/DismissPresented.h"

#include "ExView/HudOverlayView.h"
#include "account/AccountForm.h"
#include "core/ImageOperation.h"
#include "platform/foundation/Device.h"
#include "core/Tool.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "publish/PhotoBrowser.h"
#include "services/ServiceFeedback.h"
#include "services/ServicesUpload.h"

namespace {

// Accent for the tab underlines, the cursor tints and the submit title.
const Color kGreen = Color::rgb(147, 214, 41);

// A tab's title and its analytics event; entry i belongs to the tab tagged 11 + i.
struct ProblemType {
    const char* title;
    const char* event;
};
const ProblemType kTypes[] = {
    { "购票问题", "FBViewEventbuyQuestion" },
    { "会员卡问题", "FBViewEventMemberQuestion" },
    { "APP异常", "FBViewEventExceptionQuestion" },
    { "其它问题", "FBViewEventOtherQuestion" },
};

// Listed pixel modes get fixed heights; any other width derives one, e.g. W = 414 gives (414 - 35)
// / 4 + 4 = 98.75.
double pictureRowHeight(double W)
{
    using account::screenModeIs;
    if (screenModeIs(640, 960) || screenModeIs(640, 1136))
        return 75;
    if (screenModeIs(750, 1334))
        return 87;
    if (screenModeIs(1242, 2208) || screenModeIs(1125, 2001))
        return 98;
    return (W - 35) / 4 + 4; // the slots with their margins
}

} // namespace

// Deletions (empty replacement) always pass. Insertions pass below the limit, or when they replace
// exactly one unit: at length 1000, "a" over an empty range is refused, while "a" over one unit
// goes in.
bool FeedBackViewController::acceptsChange(std::size_t length, std::size_t rangeLength, const std::string& replacement)
{
    if (replacement.empty())
        return true;
    return length < kTextLimit || rangeLength == 1;
}

// Modes not listed get 0, so the form then rises only to top 36.
double FeedBackViewController::emailLift()
{
    using account::screenModeIs;
    if (screenModeIs(640, 960) || screenModeIs(640, 1136))
        return 216;
    if (screenModeIs(750, 1334))
        return 150;
    if (screenModeIs(1242, 2208) || screenModeIs(1125, 2001))
        return 115;
    return 0;
}

void FeedBackViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    showHideButton(true);
    view()->setBackgroundColor(Color::rgb(20, 20, 27));
    initCtrl();
}

void FeedBackViewController::viewWillAppear(bool)
{
    Analytics::beginLogPageView("进入个人中心_设置页_意见反馈页");
}

void FeedBackViewController::viewDidDisappear(bool) { Analytics::endLogPageView("退出个人中心_设置页_意见反馈页"); }

// `me` is handed to the inputs as their delegate; the control handlers capture `weak` so the
// controls do not keep the controller alive.
void FeedBackViewController::initCtrl()
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    auto me = self<FeedBackViewController>();
    std::weak_ptr<FeedBackViewController> weak = me;

    // The form starts at 75, below the 73-high bar; the editing handlers move this frame up and
    // back.
    _wholeScrollView = ScrollView::create(Rect(0, 75, W, H - 75));
    _wholeScrollView->setBackgroundColor(Color::rgb(29, 31, 36));
    view()->addSubview(_wholeScrollView);

    auto typeRow = View::create(Rect(0, 0, W, 38));
    typeRow->setBackgroundColor(Color::white(1, 0.05));
    _wholeScrollView->addSubview(typeRow);
    for (int i = 0; i < 4; ++i) {
        // For W = 375, the tabs start at x = 8, 99.75, 191.5 and 283.25, each 83.75 wide.
        auto b = Button::create(Rect(8 + i * (W - 8) / 4, 5, (W - 40) / 4, 30));
        b->setTitle(kTypes[i].title);
        b->setFont(Font::systemFont(14));
        b->setTitleColor(Color::white(1, 0.6));
        // Tabs are tagged 11 to 14 and their underlines 111 to 114, i.e. tab tag + 100;
        // onButtonChange finds the underline by that offset.
        b->setTag(11 + i);
        b->addTarget(ControlEvent::TouchUpInside, [weak](Control& c) {
            if (auto s = weak.lock())
                s->onButtonChange(static_cast<Button&>(c));
        });
        auto line = View::create(Rect(0, 33, (W - 40) / 4, 2));
        line->setBackgroundColor(kGreen);
        line->setHidden(true);
        line->setTag(111 + i);
        b->addSubview(line);
        typeRow->addSubview(b);
    }

    _textViewContent = TextView::create(Rect(15, 58, W - 30, 275));
    _textViewContent->setFont(Font::systemFont(14));
    _textViewContent->setTextColor(Color::white());
    _textViewContent->setBackgroundColor(Color::white(1, 0.05));
    _textViewContent->setTintColor(kGreen);
    _textViewContent->setCornerRadius(2);
    _textViewContent->setDelegate(std::static_pointer_cast<TextViewDelegate>(me));
    // Sits inside the text view and is shown while it is empty; textViewDidChange toggles it.
    _placeholder = Label::create(Rect(0, 7, W - 30, 16));
    _placeholder->setText(" (必填) 请输入文字");
    _placeholder->setFont(Font::systemFont(14));
    _placeholder->setTextColor(Color::white(1, 0.6));
    _textViewContent->addSubview(_placeholder);
    _wholeScrollView->addSubview(_textViewContent);

    const double rowTop = 58 + 275 + 20;
    const double rowH = pictureRowHeight(W);
    auto row = View::create(Rect(15, rowTop, W - 30, rowH));
    row->setBackgroundColor(Color::white(1, 0.05));
    row->setCornerRadius(2);
    _wholeScrollView->addSubview(row);
    // Slot i starts at i + 1 + i·side, so the four squares and five 1-point gaps fill exactly W -
    // 30: 4·(W-35)/4 + 5.
    const double side = (W - 35) / 4;
    for (int i = 0; i < 4; ++i) {
        const Rect slot(i + 1 + i * side, 2, side, side);
        auto b = Button::create(slot);
        // Tags 0 to 3 are slot indices; tapSelectImage and onButonDeleteImage use them as indices
        // into _arrayImage.
        b->setTag(i);
        b->setCornerRadius(4);
        b->setClipsToBounds(true);
        b->setImage(Image::named("button_addClearImage+.png"));
        b->addTarget(ControlEvent::TouchUpInside, [weak](Control& c) {
            if (auto s = weak.lock())
                s->tapSelectImage(static_cast<Button&>(c));
        });
        row->addSubview(b);
        // The preview lies above the slot button but takes no touches, so taps on a picture still
        // reach the button.
        auto picture = ImageView::create(slot);
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setCornerRadius(4);
        picture->setClipsToBounds(true);
        picture->setHidden(true);
        picture->setUserInteractionEnabled(false);
        row->addSubview(picture);
        // A 20-point delete button, 2 points inside the slot's top right corner.
        auto del = Button::create(Rect(slot.maxX() - 22, slot.minY() + 2, 20, 20));
        del->setBackgroundImage(Image::named("button_delete.png"));
        del->setTag(i);
        del->setHidden(true);
        del->addTarget(ControlEvent::TouchUpInside, [weak](Control& c) {
            if (auto s = weak.lock())
                s->onButonDeleteImage(static_cast<Button&>(c));
        });
        row->addSubview(del);
        _btnSelect[static_cast<std::size_t>(i)] = b;
        _imageviewTop[static_cast<std::size_t>(i)] = picture;
        _btnDelete[static_cast<std::size_t>(i)] = del;
    }

    const double mailTop = rowTop + rowH + 20;
    auto mailBox = View::create(Rect(15, mailTop, W - 30, 34));
    mailBox->setBackgroundColor(Color::white(1, 0.05));
    mailBox->setCornerRadius(2);
    _wholeScrollView->addSubview(mailBox);
    _textViewEmail = TextField::create(Rect(4, 2, W - 30, 34));
    _textViewEmail->setFont(Font::systemFont(14));
    _textViewEmail->setTextColor(Color::white());
    _textViewEmail->setPlaceholder("(必填) 请留下您的邮箱,便于我们及时反馈呦~");
    _textViewEmail->setPlaceholderColor(Color::white(1, 0.6));
    _textViewEmail->setTintColor(kGreen);
    _textViewEmail->setReturnKeyType(ReturnKeyType::Done);
    _textViewEmail->setDelegate(std::static_pointer_cast<TextFieldDelegate>(me));
    mailBox->addSubview(_textViewEmail);
    // The content ends 100 points below the e-mail box, leaving room to scroll it clear.
    _wholeScrollView->setContentSize(Size(W, mailTop + 34 + 100));

    // The top bar, in front of the form.
    auto bar = View::create(Rect(0, 0, W, 73));
    bar->setBackgroundColor(Color::rgb(20, 20, 27));
    // Each bar button goes to onButtonMenu, which tells them apart by tag: 100 closes, 200
    // submits.
    auto barButton = [&](const Rect& frame, const std::string& title, long tag, const Color& color,
                         ControlContentHorizontalAlignment alignment) {
        auto b = Button::create(frame);
        b->setTitle(title);
        b->setTitleColor(color);
        b->setFont(Font::systemFont(14));
        b->setContentHorizontalAlignment(alignment);
        b->setTag(tag);
        b->addTarget(ControlEvent::TouchUpInside, [weak](Control& c) {
            if (auto s = weak.lock())
                s->onButtonMenu(static_cast<Button&>(c));
        });
        bar->addSubview(b);
    };
    barButton(Rect(15, 21, 35, 35), "关闭", 100, Color::white(), ControlContentHorizontalAlignment::Left);
    barButton(Rect(W - 50, 21, 35, 35), "提交", 200, kGreen, ControlContentHorizontalAlignment::Right);
    view()->addSubview(bar);

    // A tap outside the two inputs puts the keyboard away; controls still get their taps.
    auto tap = TapGestureRecognizer::create([weak](GestureRecognizer& g) {
        // The recognizer may outlive the controller; a tap after that does nothing.
        auto s = weak.lock();
        if (!s)
            return;
        // What the finger is on, not where the inputs lie: the bar covers the lifted form.
        auto touched = s->view()->hitTest(g.locationInView(s->view()), nullptr);
        // A touch on either input, or inside one, keeps the keyboard up.
        for (const View* input : { static_cast<const View*>(s->_textViewContent.get()),
                                   static_cast<const View*>(s->_textViewEmail.get()) })
            if (touched && (touched.get() == input || touched->isDescendantOf(input)))
                return;
        s->hidenKeyboard();
    });
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
    // With no pictures, only slot 0 shows, as the add button.
    reloadButton();
}

// Ends editing for touches that reach the controller's view itself.
void FeedBackViewController::touchesBegan(const TouchSet&, const Event&) { view()->endEditing(true); }

void FeedBackViewController::onButtonMenu(Button& sender)
{
    if (sender.tag() == 100) {
        hidenKeyboard();
        Analytics::event("FBViewEventClose");
        if (auto nav = navigationController())
            nav->popViewController(true);
    } else if (sender.tag() == 200) {
        submit();
    }
}

void FeedBackViewController::onButtonChange(Button& sender)
{
    // Marks that a type was chosen; submit refuses until it is set.
    _feedBack = true;
    auto row = sender.superview();
    // The previous tab is found by its tag in the same row. _btnTag starts at 11, so the first
    // other pick greys out the first tab.
    if (sender.tag() != _btnTag && row) {
        if (auto previous = std::dynamic_pointer_cast<Button>(row->viewWithTag(_btnTag))) {
            previous->setTitleColor(Color::gray());
            if (auto line = previous->viewWithTag(_btnTag + 100))
                line->setHidden(true);
        }
        _btnTag = sender.tag();
    }
    sender.setTitleColor(Color::white());
    if (auto line = sender.viewWithTag(sender.tag() + 100))
        line->setHidden(false);
    // The bounds check keeps the kTypes index within its four entries.
    const long i = sender.tag() - 11;
    if (i >= 0 && i < 4)
        Analytics::event(kTypes[i].event);
}

// ---- Text ----

bool FeedBackViewController::textViewShouldChangeTextInRange(TextView& textView, TextRange range,
                                                             const std::string& replacement)
{
    const std::size_t length = ns::length(textView.text());
    // At exactly one unit below the limit, the change goes in with a warning and acceptsChange is
    // skipped.
    if (length == kTextLimit - 1) {
        Tool::showWarningTip("超出文字限制1000字", 1.5);
        return true;
    }
    return acceptsChange(length, static_cast<std::size_t>(range.length), replacement);
}

void FeedBackViewController::textViewDidChange(TextView& textView)
{
    const std::string text = textView.text();
    const std::string filtered = Tool::disableEmoji(text);
    // Compared by byte size: the filtered text is written back only if Tool::disableEmoji removed
    // something.
    if (filtered.size() < text.size()) {
        textView.setText(filtered);
        Tool::showWarningTip("不支持表情", 0.5);
    }
    _placeholder->setHidden(!textView.text().empty());
}

void FeedBackViewController::textViewDidBeginEditing(TextView&)
{
    const Rect f = _wholeScrollView->frame();
    // It acts only while the form is lifted above the top. It restores top 75 and height H - 75,
    // undoing the taller frame from textFieldDidBeginEditing.
    if (f.minY() >= 0)
        return;
    auto form = _wholeScrollView;
    const double H = Device::current().screenHeight();
    View::animate(0.3, [form, f, H] { form->setFrame(Rect(f.minX(), 75, f.width(), H - 75)); });
}

void FeedBackViewController::textViewDidEndEditing(TextView&) { resumeView(); }

void FeedBackViewController::textFieldDidBeginEditing(TextField&)
{
    const double lift = emailLift();
    auto form = _wholeScrollView;
    const Rect f = form->frame();
    // For 750×1334, lift = 150: top 36 - 150 = -114 and the height grows by 150. For H = 667 that
    // is 592 → 742, with the bottom at 628.
    View::animate(0.3, [form, f, lift] { form->setFrame(Rect(f.minX(), 36 - lift, f.width(), f.height() + lift)); });
}

bool FeedBackViewController::textFieldShouldReturn(TextField&)
{
    _textViewEmail->resignFirstResponder();
    resumeView();
    return true;
}

void FeedBackViewController::resumeView()
{
    auto form = _wholeScrollView;
    const Rect f = form->frame();
    // Only the top is restored; the enlarged height stays until textViewDidBeginEditing resets it.
    View::animate(0.3, [form, f] { form->setFrame(Rect(f.minX(), 75, f.width(), f.height())); });
}

void FeedBackViewController::hidenKeyboard()
{
    _textViewContent->resignFirstResponder();
    _textViewEmail->resignFirstResponder();
    resumeView();
}

// ---- Pictures ----

void FeedBackViewController::reloadButton()
{
    // Everything is hidden first, then shown again from the vector. For n = 2, slots 0 and 1 show
    // a picture and a delete button, slot 2 is the add button and slot 3 stays hidden; for n = 4
    // there is no add slot.
    for (std::size_t i = 0; i < kMaxPictures; ++i) {
        _btnSelect[i]->setHidden(true);
        _imageviewTop[i]->setHidden(true);
        _btnDelete[i]->setHidden(true);
    }
    const std::size_t n = _arrayImage.size();
    if (n == 0) {
        _btnSelect[0]->setHidden(false);
        _btnSelect[0]->setImage(Image::named("button_addClearImage.png"));
        return;
    }
    for (std::size_t i = 0; i < n && i < kMaxPictures; ++i) {
        _btnSelect[i]->setHidden(false);
        _imageviewTop[i]->setImage(_arrayImage[i]);
        _imageviewTop[i]->setHidden(false);
        _btnDelete[i]->setHidden(false);
    }
    if (n < kMaxPictures) {
        _btnSelect[n]->setHidden(false);
        _btnSelect[n]->setImage(Image::named("button_addClearImage+.png"));
    }
}

void FeedBackViewController::tapSelectImage(Button& sender)
{
    Analytics::event("FBViewEventAddImage");
    hidenKeyboard();
    const auto slot = static_cast<std::size_t>(sender.tag());
    // The slot just past the last picture is the add button. A lower slot shows its picture, and a
    // higher tag does nothing.
    if (slot == _arrayImage.size())
        selectPicker();
    else if (slot < _arrayImage.size())
        pushToEditImageViewController(slot);
}

void FeedBackViewController::selectPicker()
{
    hidenKeyboard();
    auto picker = PhotoImagePickerController::create();
    picker->setDelegate(std::static_pointer_cast<PhotoImagePickerControllerDelegate>(self<FeedBackViewController>()));
    picker->setShowsCancelButton(true);
    picker->setAllowsMultipleSelection(true);
    picker->setMinimumNumberOfSelection(1);
    picker->setMaximumNumberOfSelection(kMaxPictures);
    // The current count goes to the picker with the cap of four; finish still stops appending at
    // four.
    picker->setSelectedImageCount(_arrayImage.size());
    presentViewController(NavigationController::create(picker), true);
}

void FeedBackViewController::pushToEditImageViewController(std::size_t slot)
{
    auto browser = PhotoBrowser::create(Screen::main().bounds());
    browser->set_image(_arrayImage[slot]);
    browser->show(true);
}

void FeedBackViewController::onButonDeleteImage(Button& sender)
{
    Analytics::endEvent("FBViewEventDeleteImage");
    const auto slot = static_cast<std::size_t>(sender.tag());
    // Erasing shifts later pictures down one slot, and the redraw follows that order.
    if (slot < _arrayImage.size())
        _arrayImage.erase(_arrayImage.begin() + static_cast<long>(slot));
    reloadButton();
}

void FeedBackViewController::dismissPicker(std::function<void()> completion) { dismissPresented(*this, std::move(completion)); }

void FeedBackViewController::imagePickerControllerDidCancel(PhotoImagePickerController&) { dismissPicker(); }

void FeedBackViewController::imagePickerControllerDidSelectAssets(PhotoImagePickerController&,
                                                                  const std::vector<std::shared_ptr<PkAssets>>& assets,
                                                                  bool)
{
    // The HUD stays up across the dismissal and loading; finish hides it.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "处理中...", false, false);
    std::weak_ptr<FeedBackViewController> weak = self<FeedBackViewController>();
    // The assets are loaded only after the picker has closed, and only if the controller still
    // exists.
    dismissPicker([weak, assets] {
        if (auto s = weak.lock())
            s->setAsset(assets);
    });
}

void FeedBackViewController::setAsset(std::vector<std::shared_ptr<PkAssets>> assets)
{
    // State shared by the asynchronous callbacks: inputs, scaled results, a failure flag and the
    // library used for every lookup.
    struct Run {
        std::vector<std::shared_ptr<PkAssets>> assets;
        std::vector<Image> pictures;
        bool missed = false;
        std::shared_ptr<AssetsLibrary> library = AssetsLibrary::create();
    };
    auto run = std::make_shared<Run>();
    run->assets = std::move(assets);
    std::weak_ptr<FeedBackViewController> weak = self<FeedBackViewController>();
    // Each side is divided by 2, or by 3 on the two listed modes: 3000×4000 becomes 1500×2000, or
    // 1000×1333.3.
    const double divisor = account::screenModeIs(1242, 2208) || account::screenModeIs(1125, 2001) ? 3 : 2;
    // Pictures come one by one, in pick order; the slots refresh once, after the last.
    auto finish = [weak, run] {
        auto s = weak.lock();
        if (!s)
            return;
        // Pictures beyond the four-slot cap are dropped.
        for (auto& p : run->pictures)
            if (s->_arrayImage.size() < kMaxPictures)
                s->_arrayImage.push_back(std::move(p));
        s->reloadButton();
        HudOverlayView::hideAlertFromView(s->view(), true);
        if (run->missed)
            Tool::showWarningTip("图片读取失败", 1);
    };
    // The step function holds itself through this shared pointer, so it can run the next index.
    // Clearing it at the end releases the chain.
    auto step = std::make_shared<std::function<void(std::size_t)>>();
    *step = [run, finish, divisor, step](std::size_t i) {
        if (i >= run->assets.size()) {
            finish();
            *step = nullptr; // breaks the cycle
            return;
        }
        auto next = [step, i] {
            // The next step is posted to the main run loop instead of running inside the library's
            // callback.
            RunLoop::main().post([step, i] {
                if (*step)
                    (*step)(i + 1);
            });
        };
        // A null asset yields an empty URL; its lookup then counts as a miss like any failure.
        const std::string url = run->assets[i] ? run->assets[i]->assetPropertyURL : std::string();
        run->library->assetForURL(
            url,
            [run, next, divisor](const std::shared_ptr<Asset>& asset) {
                // A null asset or an empty image marks a miss and the chain goes on.
                Image full = asset ? asset->fullScreenImage() : Image();
                if (full.isNull()) {
                    run->missed = true;
                } else {
                    const Size px = ImageOperation::getImageWidthHeight(full);
                    run->pictures.push_back(
                        ImageOperation::scaleToSizeImage(Size(px.width / divisor, px.height / divisor), full));
                }
                next();
            },
            [run, next](const Error&) {
                // A lookup error also continues, so one failed picture does not stop the rest.
                run->missed = true;
                next();
            });
    };
    (*step)(0);
}

// ---- Sending ----

void FeedBackViewController::submit()
{
    hidenKeyboard();
    const std::string text = _textViewContent->text();
    const std::string email = _textViewEmail->text();
    // Checked in this order, and only the first failure is shown: type, text, length over 1000,
    // e-mail present, e-mail format.
    const char* refusal = !_feedBack                              ? "请选择问题类型"
        : text.empty()                                            ? "请输入问题原因"
        : ns::length(text) > kTextLimit                           ? "超出文字限制1000字"
        : email.empty()                                           ? "请填写邮箱"
        : !Tool::validateEmail(email)                             ? "邮箱格式错误请检查"
                                                                  : nullptr;
    if (refusal) {
        Tool::showWarningTip(refusal, 1);
        return;
    }
    // Without pictures, the feedback is sent directly with no paths and no HUD of its own.
    if (_arrayImage.empty())
        upLoadImageAndContent({});
    else
        uploadImage();
}

void FeedBackViewController::uploadImage()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "正在提交...", false, false);
    std::vector<std::string> pngs;
    // Every picture is sent as PNG data, in slot order.
    for (const auto& image : _arrayImage)
        pngs.push_back(image.pngData());
    auto self = this->self<FeedBackViewController>();
    // Set through the options' granted callback; a failure after a grant shows no tip.
    auto granted = std::make_shared<bool>(false);
    ServicesUpload::upLoadImages(
        pngs, "article",
        [self](ServicesUpload::Items items, ServicesUpload::Answers) {
            std::vector<std::string> paths;
            for (const auto& item : items)
                paths.push_back(item ? item->path.value_or("") : std::string());
            self->upLoadImageAndContent(paths);
        },
        [self, granted](const Error&) {
            HudOverlayView::hideAlertFromView(self->view(), true);
            if (!*granted)
                Tool::showWarningTip("提交失败", 1);
        },
        { .authorization = false, .requireStored = true, .granted = [granted] { *granted = true; } });
}

void FeedBackViewController::upLoadImageAndContent(const std::vector<std::string>& paths)
{
    // Strong captures keep the controller alive until the reply arrives.
    auto self = this->self<FeedBackViewController>();
    // The type goes out as _btnTag - 11, i.e. 0 to 3 in kTypes order; success closes the screen.
    ServiceFeedback::upLoadFeedbackContent(
        _btnTag - 11, _textViewContent->text(), _textViewEmail->text(), paths,
        [self](std::shared_ptr<RequestResult>) {
            HudOverlayView::hideAlertFromView(self->view(), false);
            Tool::showWarningTip("提交成功，我们会尽快处理哒~", 1.5);
            if (auto nav = self->navigationController())
                nav->popViewController(true);
        },
        [self](const Error&) {
            HudOverlayView::hideAlertFromView(self->view(), false);
            Tool::showWarningTip("上传失败", 1);
        });
}
