/*
 * Holds the shared helpers of the account forms and the per-form field rules. The free functions
 * build the form buttons, hairlines, background layers and the SMS count-down button.
 * AccountFormRules keeps a list of fields with their length caps, and each added field reports its
 * editing-began and editing-changed events to it. On those events the rules refresh every field's
 * clear button and, on a change, cut the edited field to its cap before calling onChanged. The
 * rules must live in a shared_ptr, as create makes them, because addField hands out weak and
 * shared references to the rules themselves.
 */
#include "AccountForm.h"

#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ImageView.h"
#include "services/ServicesSystem.h"

#include <cstdio>

namespace account {

Color green() { return Color::rgb(147, 214, 41); }

bool screenModeIs(int width, int height)
{
    // No current mode counts as no match, so isSmallScreen returns false in that case.
    auto mode = Device::current().currentMode();
    return mode && mode->width == width && mode->height == height;
}

bool isSmallScreen() { return screenModeIs(320, 640) || screenModeIs(640, 960); }

std::shared_ptr<RippleButton> makeFormButton(const Rect& frame, const std::string& title, const Color& background)
{
    auto button = RippleButton::create(frame);
    button->setBackgroundColor(background);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->setFont(Font::boldSystemFont(17));
    button->setCornerRadius(3);
    button->setRippleColor(green());
    button->setRippleDiameter(0); // the ripple grows until it covers the whole button
    return button;
}

std::shared_ptr<View> makeHairline(const Rect& frame)
{
    auto line = View::create(frame);
    line->setBackgroundColor(Color::white(1, 0.1));
    return line;
}

void addBackground(const std::shared_ptr<View>& view, const std::string& configKey, std::function<void()> answered)
{
    const Rect full = view->bounds();
    auto remote = ImageView::create(full);
    view->addSubview(remote);
    // The remote layer was added first, so it lies beneath this fixed local picture.
    auto local = ImageView::create(full);
    local->setBackgroundColor(Color::clear());
    local->setImage(Image::named("imageLoginbackground.png"));
    view->addSubview(local);

    // Held weakly, so a late configuration reply does not keep the picture view alive; if the view
    // is gone, the reply only runs `answered`.
    std::weak_ptr<ImageView> weak = remote;
    ServicesSystem::getSystemConfig(
        Config::getDeviceToken(), Config::getGeTuiId(),
        [weak, configKey, answered](std::vector<std::shared_ptr<SystemConfigModel>> entries) {
            // Every entry with the matching key and a value starts a load into the same view, in
            // list order; entries without a value are skipped.
            for (const auto& entry : entries)
                if (entry && entry->key == configKey && entry->value)
                    if (auto picture = weak.lock())
                        picture->setImageWithURL(*entry->value);
            if (answered)
                answered();
        },
        [answered](const Error& error) {
            Log::line("getSystemConfig Error: " + error.message());
            if (answered)
                answered();
        });
}

std::shared_ptr<CountdownButton> makeCountdownButton(const Rect& frame, const Color& idle, bool boldTitle)
{
    auto button = CountdownButton::create(frame);
    button->setBackgroundColor(idle);
    button->setTitle("获取验证码");
    button->setTitleColor(Color::white());
    button->setTitleColor(Color::white(), ControlState::Disabled);
    button->setFont(boldTitle ? Font::boldSystemFont(12) : Font::systemFont(12));
    button->setCornerRadius(2.5);
    return button;
}

void startCountdown(CountdownButton& button)
{
    // A second tap while counting changes nothing, so the 60 seconds are not restarted.
    if (button.isCounting())
        return;
    button.setBackgroundColor(Color::rgb(204, 204, 204));
    button.setTitle("60秒后重发", ControlState::Normal);
    button.setTitle("60秒后重发", ControlState::Disabled);
    // Each tick rebuilds the title from the seconds left: 42 gives "42秒后重发".
    button.setTickTitle([](CountdownButton&, int left) {
        char text[32];
        std::snprintf(text, sizeof text, "%d秒后重发", left);
        return std::string(text);
    });
    button.setFinished([](CountdownButton& b, int) {
        b.setBackgroundColor(green());
        return std::string("获取验证码");
    });
    button.startCountdown(60);
}

std::shared_ptr<ExUITextView> AccountFormRules::makeField(const Rect& frame, const std::string& placeholder,
                                                         KeyboardType keyboard, bool secure)
{
    auto field = ExUITextView::create(frame);
    auto& text = field->myTextField();
    text->setBackgroundColor(Color::clear());
    text->setBorderStyle(TextBorderStyle::None);
    text->setTextColor(Color::white());
    text->setFont(Font::systemFont(14));
    text->setPlaceholder(placeholder);
    text->setPlaceholderColor(Color::white(1, 0.5));
    text->setKeyboardType(keyboard);
    text->setSecureTextEntry(secure);
    text->setReturnKeyType(ReturnKeyType::Default);
    // The clear button starts hidden; updateClearButtons decides later when it shows.
    field->btnDelete()->setHidden(true);
    return field;
}

void AccountFormRules::addField(const std::shared_ptr<ExUITextView>& field, long cap, const std::string& capTip,
                                bool returnDismisses)
{
    // Fields are kept in the order added; a field added twice gets two entries, and only the first
    // entry's cap is ever applied.
    _fields.push_back({ field, cap, capTip });
    // weak_from_this and shared_from_this need the rules to be owned by a shared_ptr already;
    // otherwise the weak reference is empty and shared_from_this throws.
    field->setTfDelegate(weak_from_this());
    auto& text = field->myTextField();
    if (returnDismisses)
        text->setDelegate(std::static_pointer_cast<TextFieldDelegate>(shared_from_this()));
    std::weak_ptr<AccountFormRules> weak = weak_from_this();
    // The targets hold the rules weakly, so fields that outlive the form do not keep its rules
    // alive.
    text->addTarget(ControlEvent::EditingDidBegin, [weak](Control& c) {
        if (auto rules = weak.lock())
            rules->textFiledDidBegin(static_cast<TextField&>(c));
    });
    text->addTarget(ControlEvent::EditingChanged, [weak](Control& c) {
        if (auto rules = weak.lock())
            rules->textFiledValueChange(static_cast<TextField&>(c));
    });
}

void AccountFormRules::updateClearButtons()
{
    for (const auto& f : _fields) {
        const auto& text = f.view->myTextField();
        // Every field is recomputed on each event, so a field that has just lost focus hides its
        // button too.
        f.view->btnDelete()->setHidden(!(text->isEditing() && !text->text().empty()));
    }
}

void AccountFormRules::textFiledDidBegin(TextField&) { updateClearButtons(); }

void AccountFormRules::textFiledValueChange(TextField& field)
{
    updateClearButtons();
    // While a zh-Hans composition is open, onChanged is not called either.
    if (field.textInputPrimaryLanguage() == "zh-Hans" && field.markedTextRange())
        return; // the cap applies once the composition is committed
    for (const auto& f : _fields) {
        if (f.view->myTextField().get() != &field)
            continue;
        const std::string text = field.text();
        // A cap of 0 or less means no limit. With cap 11, a 12-character entry shows capTip for
        // 0.5 s and is cut to its first 11 characters.
        if (f.cap > 0 && static_cast<long>(ns::length(text)) > f.cap) {
            Tool::showWarningTip(f.capTip, 0.5);
            field.setText(ns::substringTo(text, static_cast<std::size_t>(f.cap)));
        }
        break;
    }
    // onChanged sees the field's text after any cut.
    if (onChanged)
        onChanged(field);
}

void AccountFormRules::showHide(ExUITextView& view)
{
    // The button is hidden directly as well, since an empty field no longer qualifies for it.
    view.myTextField()->setText("");
    view.btnDelete()->setHidden(true);
}

void AccountFormRules::HideKeyboard()
{
    // Every field resigns, so the caller need not know which one is editing.
    for (const auto& f : _fields)
        f.view->myTextField()->resignFirstResponder();
}

bool AccountFormRules::textFieldShouldReturn(TextField&)
{
    HideKeyboard();
    return true;
}

} // namespace account
