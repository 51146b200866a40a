/*
 * Edits one picture's caption and picture text. A picture strip shows the current page, and the
 * texts live in the shared title and content lists at the selected index. Texts are stored on a
 * page change, when the keyboard is hidden, and on OK. Loading a page's texts happens only once
 * the view has appeared, and page changes are ignored until then. Counters show the capacity left
 * under PublishRules. Keyboard notifications move the menu bar, and on small screens they also
 * move the whole view.
 */
#include "PublishEditViewController.h"

#include "PublishRules.h"
#include "core/Tool.h"
#include "core/ZQAppState.h"
#include "platform/foundation/Text.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
const Color kEditPlaceholderColor = Color::rgb(208, 208, 212);
const Color kEditCounterColor = Color::rgb(221, 221, 221);

// Hands the strip's page changes to the editor, which the strip must not keep alive.
class PageForwarder : public EScrollerViewDelegate {
public:
    explicit PageForwarder(std::weak_ptr<PublishEditViewController> editor) : _editor(std::move(editor)) {}
    void EScrollerViewDidClicked(int index) override
    {
        if (auto e = _editor.lock())
            e->EScrollerViewDidClicked(index);
    }

private:
    std::weak_ptr<PublishEditViewController> _editor;
};

std::string at(const std::vector<std::string>& list, int i)
{
    // A negative or out-of-range index gives "".
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string();
}

std::optional<PixelSize> mode() { return Device::current().currentMode(); }

} // namespace

void PublishEditViewController::viewDidLoad()
{
    view()->setBackgroundColor(Color::rgb(245, 238, 231));
    initCtrl();
}

void PublishEditViewController::initCtrl()
{
    const Rect b = Screen::main().bounds();
    const double W = b.size.width, H = b.size.height;
    // The same 688:425 shape as the preview's pictures, with 12 margins.
    const Rect P { 12, 12, W - 24, (W - 24) * 425 / 688 };
    auto weak = std::weak_ptr<PublishEditViewController>(
        std::static_pointer_cast<PublishEditViewController>(shared_from_this()));

    imageViewBlack = View::create(P);
    imageViewBlack->setBackgroundColor(Color::black());
    view()->addSubview(imageViewBlack);

    // The strip opens on the selected picture.
    _scrollview = ExScrollview::create(P, _arrImage, _nSelectImage);
    _scrollview->setDelegate(std::make_shared<PageForwarder>(weak));
    // Tapping the picture stores the texts and closes the keyboard.
    auto tap = TapGestureRecognizer::create([weak](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->hideKeyBoard();
    });
    _scrollview->addGestureRecognizer(tap);
    view()->addSubview(_scrollview);

    // Mirrors the caption over the picture, 35 above its bottom.
    _labelStills = Label::create({ 0, P.size.height - 35, W, 20 });
    _labelStills->setBackgroundColor(Color::clear());
    _labelStills->setTextColor(Color::white());
    _labelStills->setFont(Font::systemFont(12));
    _labelStills->setTextAlignment(TextAlignment::Center);
    _scrollview->addSubview(_labelStills);

    const double pBottom = P.origin.y + P.size.height;
    auto band = View::create({ 0, pBottom + 8, W, 40 });
    band->setBackgroundColor(Color::white());
    view()->addSubview(band);

    _textTextAside = TextView::create({ 15, pBottom + 13, W - 30, 35 });
    _textTextAside->setBackgroundColor(Color::white());
    _textTextAside->setFont(Font::systemFont(14));
    _textTextAside->setDelegate(std::shared_ptr<TextViewDelegate>(std::static_pointer_cast<PublishEditViewController>(shared_from_this())));
    _labelAsidePlace = Label::create({ 0, 0, W - 30, 30 });
    _labelAsidePlace->setText("  我是台词，显示在图片上");
    _labelAsidePlace->setFont(Font::systemFont(14));
    _labelAsidePlace->setTextColor(kEditPlaceholderColor);
    _labelAsidePlace->setBackgroundColor(Color::clear());
    _textTextAside->addSubview(_labelAsidePlace);
    view()->addSubview(_textTextAside);

    const double asideBottom = pBottom + 13 + 35;
    // The content area takes the screen height less the picture and 35.
    const Rect area { 0, asideBottom + 7, W, H - P.size.height - 35 };
    auto white = View::create(area);
    white->setBackgroundColor(Color::white());
    view()->addSubview(white);
    _textViewContent = TextView::create({ 15, area.origin.y, W - 30, area.size.height });
    _textViewContent->setBackgroundColor(Color::white());
    _textViewContent->setFont(Font::systemFont(14));
    _textViewContent->setDelegate(std::shared_ptr<TextViewDelegate>(std::static_pointer_cast<PublishEditViewController>(shared_from_this())));
    _labelContentPlace = Label::create({ 0, 6, W - 30, 20 });
    _labelContentPlace->setText("  我是图片正文，追随在图片下");
    _labelContentPlace->setFont(Font::systemFont(14));
    _labelContentPlace->setTextColor(kEditPlaceholderColor);
    _labelContentPlace->setBackgroundColor(Color::clear());
    _textViewContent->addSubview(_labelContentPlace);
    view()->addSubview(_textViewContent);

    _viewMenu = View::create({ 0, H - 53, W, 58 });
    _labelTextCount = Label::create({ 20, 10, 40, 20 });
    _labelTextCount->setTextAlignment(TextAlignment::Left);
    _labelTextCount->setFont(Font::systemFont(14));
    _labelTextCount->setTextColor(kEditCounterColor);
    _labelTextCount->setBackgroundColor(Color::clear());
    // Starts at the full caption capacity for this screen mode.
    _labelTextCount->setText(std::to_string(PublishRules::captionCapacity(mode())));
    _viewMenu->addSubview(_labelTextCount);
    _btnOK = Button::create({ W - 58, 0, 53, 53 });
    _btnOK->setBackgroundImage(Image::named("btn_ok.png"));
    _btnOK->setBackgroundImage(Image::named("btn_ok_selected.png"), ControlState::Highlighted);
    _btnOK->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonOK();
    });
    _viewMenu->addSubview(_btnOK);
    view()->addSubview(_viewMenu);

    auto self = std::static_pointer_cast<PublishEditViewController>(shared_from_this());
    // Weak captures, so the observers do not keep the editor alive.
    NotificationCenter::defaultCenter().addObserver(self, Keyboard::WillShowNotification, [weak](const Notification& n) {
        if (auto s = weak.lock())
            s->PublishshowKeyboard(n);
    });
    NotificationCenter::defaultCenter().addObserver(self, Keyboard::WillHideNotification, [weak](const Notification& n) {
        if (auto s = weak.lock())
            s->PublishHideKeyboard(n);
    });
}

void PublishEditViewController::viewWillAppear(bool)
{
    setNeedsStatusBarAppearanceUpdate();
    Analytics::beginLogPageView("进入文章发表图片编辑页");
}

void PublishEditViewController::viewDidAppear(bool)
{
    // Edge-swipe back is off while editing; viewWillDisappear turns it back on.
    setEdgeSwipe(false);
    setCtrlText(_nSelectImage);
    _textsShown = true;
}

void PublishEditViewController::viewWillDisappear(bool)
{
    Analytics::endLogPageView("退出文章发表图片编辑页");
    setEdgeSwipe(true);
}

void PublishEditViewController::setEdgeSwipe(bool enabled)
{
    if (auto nav = navigationController())
        if (auto& pan = nav->interactivePopGestureRecognizer())
            pan->setEnabled(enabled);
}

void PublishEditViewController::setCtrlText(int i)
{
    auto& state = ZQAppState::shared();
    const std::string caption = at(state._arrayTitle, i);
    const std::string text = at(state._arrayContent, i);
    _textTextAside->setText(caption);
    _labelAsidePlace->setHidden(!caption.empty());
    _textViewContent->setText(text);
    _labelContentPlace->setHidden(!text.empty());
    _labelStills->setText(caption);
}

void PublishEditViewController::writeFileToArray()
{
    // An index outside 0..5 stores nothing. resize keeps the existing entries and pads to six, so
    // lists of 2 with index 4 end up with entries 2, 3 and 5 empty.
    if (_nSelectImage < 0 || _nSelectImage >= 6)
        return;
    auto& state = ZQAppState::shared();
    state._arrayTitle.resize(6);
    state._arrayContent.resize(6);
    state._arrayTitle[static_cast<std::size_t>(_nSelectImage)] = _textTextAside->text();
    state._arrayContent[static_cast<std::size_t>(_nSelectImage)] = _textViewContent->text();
}

bool PublishEditViewController::inputContentLength()
{
    // When there is a problem, the tip is shown and false is returned, which blocks OK and
    // dismissal.
    auto problem = PublishRules::pictureProblem(_textTextAside->text(), _textViewContent->text());
    if (problem)
        Tool::showWarningTip(*problem, 1.0);
    return !problem;
}

void PublishEditViewController::EScrollerViewDidClicked(int page)
{
    // The strip's opening scroll to the chosen page passes the pages before it while the inputs
    // are still empty: storing then would wipe those pictures' texts.
    if (!_textsShown || page == _nSelectImage)
        return;
    // The inputs are resigned before their texts are stored.
    _textTextAside->resignFirstResponder();
    _textViewContent->resignFirstResponder();
    writeFileToArray();
    _nSelectImage = page;
    setCtrlText(page);
    // Reset to full capacity. textViewShouldBeginEditing sets the real remainder when editing
    // starts.
    _labelTextCount->setText(std::to_string(PublishRules::captionCapacity(mode())));
    _labelTextCount->setTextColor(kEditCounterColor);
}

void PublishEditViewController::onButtonOK()
{
    // OK is refused while the texts break the rules. Otherwise it stores and goes back.
    if (!inputContentLength())
        return;
    Analytics::endEvent("contentEvent52");
    writeFileToArray();
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void PublishEditViewController::touchesEnded(const TouchSet&, const Event&)
{
    // Touches outside the inputs close the keyboard only when the texts are valid.
    if (!inputContentLength())
        return;
    hideKeyBoard();
}

void PublishEditViewController::hideKeyBoard()
{
    // Storing comes first, then the caption is mirrored onto the picture.
    writeFileToArray();
    _labelStills->setText(_textTextAside->text());
    _textTextAside->resignFirstResponder();
    _textViewContent->resignFirstResponder();
}

void PublishEditViewController::showCounter(long remaining)
{
    _labelTextCount->setText(std::to_string(remaining));
    // A negative remainder turns red. For example, a capacity of 20 with 23 characters shows "-3".
    _labelTextCount->setTextColor(remaining < 0 ? Color::rgb(255, 0, 0) : kEditCounterColor);
}

bool PublishEditViewController::textViewShouldBeginEditing(TextView& textView)
{
    if (&textView == _textTextAside.get())
        showCounter(PublishRules::captionCapacity(mode()) - static_cast<long>(ns::length(textView.text())));
    else
        showCounter(static_cast<long>(PublishRules::kPictureTextLimit) - static_cast<long>(ns::length(textView.text())));
    return true;
}

bool PublishEditViewController::textViewShouldChangeTextInRange(TextView& textView, TextRange range,
                                                                const std::string& replacement)
{
    // Deletions are always accepted and never checked against the capacity.
    if (replacement.empty())
        return true;
    const bool caption = &textView == _textTextAside.get();
    Analytics::endEvent(caption ? "contentEvent50" : "contentEvent51");
    // On small screens, once the edited text is non-empty, the bar moves under the content input.
    if (PublishRules::isSmallScreen(mode()) && !textView.text().empty()) {
        const Rect b = Screen::main().bounds();
        const Rect tf = _textViewContent->frame();
        _viewMenu->setFrame({ 0, tf.origin.y + tf.size.height - 30, b.size.width, 50 });
    }
    const long capacity = caption ? PublishRules::captionCapacity(mode()) : static_cast<long>(PublishRules::kPictureTextLimit);
    // The decision is based on the current text, the capacity, the length being replaced, and the
    // replacement.
    return PublishRules::acceptsTyping(textView.text(), capacity, range.length, replacement);
}

void PublishEditViewController::textViewDidChange(TextView& textView)
{
    const std::string text = textView.text();
    const std::string stripped = Tool::disableEmoji(text);
    // A shorter result means emoji were removed. The input gets the stripped text, and the
    // counters below use it.
    if (stripped.size() < text.size()) {
        textView.setText(stripped);
        Tool::showWarningTip("不支持表情", 0.5);
    }
    if (&textView == _textTextAside.get()) {
        _labelStills->setText(textView.text());
        _labelAsidePlace->setHidden(!textView.text().empty());
        showCounter(PublishRules::captionCapacity(mode()) - static_cast<long>(ns::length(textView.text())));
    } else {
        _labelContentPlace->setHidden(!textView.text().empty());
        showCounter(static_cast<long>(PublishRules::kPictureTextLimit) - static_cast<long>(ns::length(textView.text())));
    }
}

void PublishEditViewController::PublishshowKeyboard(const Notification& n)
{
    const Rect b = Screen::main().bounds();
    const double W = b.size.width, H = b.size.height;
    auto root = view();
    auto bar = _viewMenu;
    // Small screens shift the whole view so the caption input sits 20 from the top: asideTop 237
    // gives y -217. The bar goes under the content input.
    if (PublishRules::isSmallScreen(mode())) {
        const double asideTop = _textTextAside->frame().origin.y;
        const Rect tf = _textViewContent->frame();
        View::animate(0.25, [root, bar, W, H, asideTop, tf] {
            root->setFrame({ 0, 20 - asideTop, W, H });
            bar->setFrame({ 0, tf.origin.y + tf.size.height + 5, W, 50 });
        });
        return;
    }
    // Elsewhere the bar sits just above the keyboard: H 667 with a 260 keyboard gives y 357.
    const double keyboard = Keyboard::frameEnd(n).size.height;
    View::animate(0.25, [bar, W, H, keyboard] { bar->setFrame({ 0, H - keyboard - 50, W, 50 }); });
}

void PublishEditViewController::PublishHideKeyboard(const Notification&)
{
    const Rect b = Screen::main().bounds();
    const double W = b.size.width, H = b.size.height;
    auto root = view();
    auto bar = _viewMenu;
    View::animate(0.25, [root, bar, W, H] {
        // Restores the bar and root frames that initCtrl built.
        bar->setFrame({ 0, H - 53, W, 58 });
        root->setFrame({ 0, 0, W, H });
    });
}
