/*
 * Builds the sheet in one pass: create copies the title, the cancel title and each choice's
 * "name", adds a dimming background that hides the sheet on tap, and lays out the content below
 * the bottom edge. initContentView stacks the title row, the choices and the cancel button. Each
 * init step takes the running height and returns it grown. show puts the sheet into the first
 * window and slides the content up; hide slides it down and removes the sheet once the animation
 * ends. A tap on a choice or on cancel tells the delegate, then hides the sheet.
 */
#include "SlideUpActionSheet.h"

#include "core/ImageOperation.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// Title colours for the normal and highlighted states, shared by the choices and the cancel
// button; kPressedBackground fills their highlighted background image.
const Color kTitleColor = Color::rgb(26, 29, 36, 0.8);
const Color kHighlightedTitleColor = Color::white(1, 0.8);
const Color kPressedBackground = Color::rgb(178, 178, 178);

// The application's first window, or null when there is none, in which case show does nothing.
std::shared_ptr<Window> firstWindow()
{
    auto windows = Application::shared().windows();
    return windows.empty() ? nullptr : windows.front();
}

} // namespace

SlideUpActionSheet::SlideUpActionSheet(const Rect& frame) : View(frame) {}

std::shared_ptr<SlideUpActionSheet> SlideUpActionSheet::create(const std::optional<std::string>& title,
                                                               std::weak_ptr<SlideUpActionSheetDelegate> delegate,
                                                               const std::optional<std::string>& cancelButtonTitle,
                                                               const Json& otherButtonTitles)
{
    auto sheet = std::make_shared<SlideUpActionSheet>(Screen::main().bounds());
    sheet->setBackgroundColor(Color::clear());
    // Every sheet reports this page, whatever it is used for.
    Analytics::beginLogPageView("进入评论举报页");
    sheet->_title = title;
    sheet->_delegate = std::move(delegate);
    sheet->_cancelButtonTitle = cancelButtonTitle;
    // Each array element gives one button, so button i always matches element i. An element
    // without a string "name" still gets a button, with an empty title; a value that is not an
    // array gives no choices.
    if (otherButtonTitles.is_array())
        for (const auto& item : otherButtonTitles) {
            std::string name;
            if (item.is_object() && item.contains("name") && item["name"].is_string())
                name = item["name"].get<std::string>();
            sheet->_buttonTitleArray.push_back(name);
        }

    // The dimming layer covers the whole sheet and starts fully transparent; show raises it to 0.7
    // and hide takes it back to 0.
    sheet->_backgroundView = View::create(sheet->frame());
    sheet->_backgroundView->setBackgroundColor(Color::black());
    sheet->_backgroundView->setAlpha(0);
    // The tap handler holds the sheet weakly, so a gesture on its own subview does not keep the
    // sheet alive.
    std::weak_ptr<SlideUpActionSheet> weak = sheet;
    sheet->_backgroundView->addGestureRecognizer(TapGestureRecognizer::create([weak](GestureRecognizer&) {
        if (auto s = weak.lock())
            s->hide();
    }));
    sheet->addSubview(sheet->_backgroundView);
    sheet->initContentView();
    return sheet;
}

void SlideUpActionSheet::initContentView()
{
    // setTitle calls this again, so the old content and every control made from it are dropped
    // first; any restyling done through the setters is lost by a rebuild.
    if (_contentView)
        _contentView->removeFromSuperview();
    _buttonArray.clear();
    _titleLabel.reset();
    _cancelButton.reset();

    _contentView = View::create();
    _contentView->setBackgroundColor(Color::clear());
    _buttonView = View::create();
    _buttonView->setBackgroundColor(Color::white());
    // Running height, e.g. with a title, two choices and a cancel button: 50, 94.8, 139.6, then
    // 188.6.
    double h = 0;
    h = initTitle(h);
    h = initButtons(h);
    h = initCancelButton(h);
    // The content starts just below the bottom edge (its top at the sheet's height), the hidden
    // position that show animates from; a rebuild while shown also puts it back there.
    _contentView->setFrame(Rect(0, height(), width(), h));
    // Shows in the 5-point gap above the cancel button.
    _contentView->setBackgroundColor(Color::rgb(229, 229, 229));
    addSubview(_contentView);
}

double SlideUpActionSheet::initTitle(double h)
{
    if (!_title || _title->empty())
        return h;
    // The title row is 50 points high and sits inside _buttonView, which is added to the content
    // only in initButtons, that is, only when there is at least one choice.
    _titleLabel = Label::create(Rect(0, 0, width(), 50));
    _titleLabel->setText(*_title);
    _titleLabel->setTextAlignment(TextAlignment::Center);
    _titleLabel->setTextColor(Color::black());
    _titleLabel->setFont(Font::systemFont(15));
    _titleLabel->setBackgroundColor(Color::white());
    _buttonView->addSubview(_titleLabel);
    return h + 50;
}

double SlideUpActionSheet::initButtons(double h)
{
    if (_buttonTitleArray.empty())
        return h;
    const double w = width();
    std::weak_ptr<SlideUpActionSheet> weak = self<SlideUpActionSheet>();
    for (std::size_t i = 0; i < _buttonTitleArray.size(); ++i) {
        // Each row is a 0.8-point separator followed by a 44-point button, 44.8 in all; the first
        // button starts at its separator's own top and is 45 high, covering it.
        auto line = View::create(Rect(0, h, w, 0.8));
        line->setBackgroundColor(Color::rgb(230, 230, 230));
        _buttonView->addSubview(line);

        auto button = Button::create(i == 0 ? Rect(0, h, w, 45) : Rect(0, h + 0.8, w, 44));
        button->setTitle(_buttonTitleArray[i]);
        button->setFont(Font::systemFont(16));
        button->setTitleColor(kTitleColor);
        button->setTitleColor(kHighlightedTitleColor, ControlState::Highlighted);
        // One background image per control state gives the grey pressed look.
        button->setBackgroundImage(ImageOperation::imageWithColor(Color::white(), Size(w, 46)));
        button->setBackgroundImage(ImageOperation::imageWithColor(kPressedBackground, Size(w, 46)),
                                   ControlState::Highlighted);
        // buttonPressed matches the sender against _buttonArray by identity to find the choice's
        // index.
        button->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
            if (auto s = weak.lock())
                s->buttonPressed(sender);
        });
        _buttonArray.push_back(button);
        _buttonView->addSubview(button);
        h += 44.8;
    }
    // _buttonView spans from the top of the content through the last choice, title row included.
    _buttonView->setFrame(Rect(0, 0, w, h));
    _contentView->addSubview(_buttonView);
    return h;
}

double SlideUpActionSheet::initCancelButton(double h)
{
    if (!_cancelButtonTitle)
        return h;
    const double w = width();
    // The 5-point gap above the cancel button lets the content's grey background show; 5 + 44
    // gives the 49 returned.
    _cancelButton = Button::create(Rect(0, h + 5, w, 44));
    _cancelButton->setBackgroundColor(Color::white());
    _cancelButton->setFont(Font::systemFont(16));
    _cancelButton->setTitle(*_cancelButtonTitle);
    _cancelButton->setTitleColor(kTitleColor);
    _cancelButton->setTitleColor(kHighlightedTitleColor, ControlState::Highlighted);
    _cancelButton->setBackgroundImage(ImageOperation::imageWithColor(Color::white(), Size(w, 44)));
    _cancelButton->setBackgroundImage(ImageOperation::imageWithColor(kPressedBackground, Size(w, 44)),
                                      ControlState::Highlighted);
    std::weak_ptr<SlideUpActionSheet> weak = self<SlideUpActionSheet>();
    _cancelButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->cancelButtonPressed();
    });
    _contentView->addSubview(_cancelButton);
    return h + 49;
}

void SlideUpActionSheet::show()
{
    auto window = firstWindow();
    if (!window)
        return;
    window->addSubview(self());
    auto content = _contentView;
    auto background = _backgroundView;
    // The final top puts the content's bottom on the sheet's bottom edge, e.g. 568 − 188.6 =
    // 379.4.
    const double top = height() - content->height();
    View::animate(0.2, 0, AnimationOptions::easeOut(), [content, background, top] {
        content->setTop(top);
        background->setAlpha(0.7);
    });
}

void SlideUpActionSheet::hide()
{
    Analytics::endLogPageView("退出评论举报页");
    // The completion holds a strong reference, so the sheet lives until it is removed from its
    // window even if nothing else keeps it.
    auto me = self<SlideUpActionSheet>();
    auto content = _contentView;
    auto background = _backgroundView;
    const double bottom = height();
    View::animate(
        0.3, 0, AnimationOptions::easeOut(),
        [content, background, bottom] {
            content->setTop(bottom);
            background->setAlpha(0);
        },
        [me](bool) { me->removeFromSuperview(); });
}

void SlideUpActionSheet::buttonPressed(Control& sender)
{
    auto me = self<SlideUpActionSheet>(); // the delegate may let go of the sheet
    if (auto d = delegate()) {
        // A sender not found in _buttonArray sends nothing, and a delegate that is gone is
        // skipped; the sheet hides either way.
        for (std::size_t i = 0; i < _buttonArray.size(); ++i)
            if (_buttonArray[i].get() == &sender) {
                d->actionSheetClickedButtonIndex(*this, static_cast<long>(i));
                break;
            }
    }
    hide();
}

void SlideUpActionSheet::cancelButtonPressed()
{
    auto me = self<SlideUpActionSheet>();
    if (auto d = delegate())
        d->actionSheetCancel(*this);
    hide();
}

void SlideUpActionSheet::setButtonTitleColor(std::optional<Color> titleColor, std::optional<Color> bgColor,
                                             double fontSize, int index)
{
    // The index is the choice's position in the titles given to create; an index out of range is
    // ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= _buttonArray.size())
        return;
    auto& button = _buttonArray[static_cast<std::size_t>(index)];
    if (titleColor)
        button->setTitleColor(*titleColor);
    if (bgColor)
        button->setBackgroundColor(*bgColor);
    if (fontSize > 0)
        button->setFont(Font::systemFont(fontSize));
}

void SlideUpActionSheet::setTitleColor(std::optional<Color> color, double fontSize)
{
    if (!_titleLabel)
        return;
    if (color)
        _titleLabel->setTextColor(*color);
    if (fontSize > 0)
        _titleLabel->setFont(Font::systemFont(fontSize));
}

void SlideUpActionSheet::setCancelButtonTitleColor(std::optional<Color> titleColor, std::optional<Color> bgColor,
                                                   double fontSize)
{
    if (!_cancelButton)
        return;
    if (titleColor)
        _cancelButton->setTitleColor(*titleColor);
    if (bgColor)
        _cancelButton->setBackgroundColor(*bgColor);
    if (fontSize > 0)
        _cancelButton->setFont(Font::systemFont(fontSize));
}

void SlideUpActionSheet::setTitle(const std::optional<std::string>& title)
{
    // A title change can add or remove the title row, so the whole content is rebuilt rather than
    // edited.
    _title = title;
    initContentView();
}

void SlideUpActionSheet::setCancelButtonTitle(const std::optional<std::string>& title)
{
    _cancelButtonTitle = title;
    // This only updates an existing button; a sheet made without a cancel title gets no button
    // here.
    if (_cancelButton)
        _cancelButton->setTitle(title);
}
