/*
 * Draws an on-screen keyboard in its own high-level window, shared by the whole process. Focus
 * changes reported by text inputs slide the window between a frame just below the screen and a
 * strip of Height points along its bottom edge. Will-show and will-hide notifications are posted
 * at once, and did-show and did-hide after AnimationDuration, each carrying frames as JSON rects.
 * KeyboardView lays out key rects from its bounds and the input traits, and on touch release sends
 * the key to the focused text input through the Keyboard's press methods. While any HandOver
 * object exists, resigning does not hide the keyboard.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <vector>

namespace {
// Above the app's windows and the status bar, below system alerts.
constexpr double kKeyboardWindowLevel = 1500;

// This shape is read back by rectFrom.
Json rectJson(const Rect& r)
{
    return Json{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

Rect rectFrom(const Json& j)
{
    if (!j.is_object())
        return {};
    // A missing or non-numeric field reads as 0, and a non-object gives an empty Rect.
    auto num = [&](const char* k) { return j.contains(k) && j[k].is_number() ? j[k].get<double>() : 0.0; };
    return {num("x"), num("y"), num("width"), num("height")};
}

std::string returnKeyTitle(ReturnKeyType t)
{
    // Google, Yahoo and Search share one title; Default falls through to the title after the
    // switch.
    switch (t) {
    case ReturnKeyType::Go: return "前往";
    case ReturnKeyType::Google:
    case ReturnKeyType::Yahoo:
    case ReturnKeyType::Search: return "搜索";
    case ReturnKeyType::Join: return "加入";
    case ReturnKeyType::Next: return "下一项";
    case ReturnKeyType::Route: return "路线";
    case ReturnKeyType::Send: return "发送";
    case ReturnKeyType::Done: return "完成";
    case ReturnKeyType::EmergencyCall: return "紧急呼叫";
    case ReturnKeyType::Default: break;
    }
    return "换行";
}

bool isNumberPad(KeyboardType t)
{
    // These three types get the digit grid instead of letters.
    return t == KeyboardType::NumberPad || t == KeyboardType::PhonePad || t == KeyboardType::DecimalPad;
}
} // namespace

// The drawn keyboard: letter keys (or the number pad), space, delete and the return key.
class KeyboardView : public View {
public:
    struct Key {
        Rect rect;
        std::string text; // what the key types; "\b" deletes, "\n" is the return key
        std::string label;
    };

    explicit KeyboardView(const Rect& frame) : View(frame)
    {
        setBackgroundColor(Color::rgb(209, 213, 219));
        setDrawsContent(true);
    }

    void setTraits(const TextInputTraits& traits)
    {
        _traits = traits;
        buildKeys();
        setNeedsDisplay();
    }
    void refresh() { setNeedsDisplay(); }

    void layoutSubviews() override { buildKeys(); }

    void draw(Canvas& canvas, const Rect&) override
    {
        // The return key is tinted blue only when it is enabled and its type is not Default; when
        // disabled, its label is grey.
        bool returnEnabled = Keyboard::shared().isReturnKeyEnabled();
        for (const Key& k : _keys) {
            bool special = k.text == "\b" || k.text == "\n";
            Color face = special ? Color::rgb(172, 179, 188) : Color::white();
            if (k.text == "\n" && returnEnabled && _traits.returnKeyType != ReturnKeyType::Default)
                face = Color::rgb(0, 122, 255);
            canvas.fillRoundedRect(k.rect, 5, face);
            Color ink = Color::black();
            if (k.text == "\n" && !returnEnabled)
                ink = Color::rgb(140, 140, 140);
            else if (k.text == "\n" && _traits.returnKeyType != ReturnKeyType::Default)
                ink = Color::white();
            // size() counts UTF-8 bytes, so the two-character titles (6 bytes) get 15 points,
            // while letters and the 3-byte delete glyph get 20.
            Font font = Font::systemFont(k.label.size() > 3 ? 15 : 20);
            double lh = font.lineHeight();
            canvas.drawText(k.label, {k.rect.x(), k.rect.midY() - lh / 2, k.rect.width(), lh}, font, ink,
                            TextAlignment::Center, LineBreakMode::Clip, 1);
        }
    }

    void touchesEnded(const TouchSet& touches, const Event&) override
    {
        if (touches.empty())
            return;
        // The key is chosen by where the first touch ends, so a press acts only on release and
        // only inside a key's rect.
        Point p = touches.front()->locationInView(this);
        for (const Key& k : _keys)
            if (k.rect.contains(p)) {
                if (k.text == "\n")
                    Keyboard::shared().pressReturnKey();
                else if (k.text == "\b")
                    Keyboard::shared().pressDeleteKey();
                else
                    Keyboard::shared().typeOnKeys(k.text);
                return;
            }
    }
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}

private:
    void buildKeys()
    {
        _keys.clear();
        double w = bounds().width(), h = bounds().height();
        if (isNumberPad(_traits.keyboardType)) {
            // The keys form a 3×4 grid; the empty slot left of 0 is skipped, leaving a gap. For
            // example, 375×216 bounds give 125×54 cells, each inset 3 points on every side.
            const char* labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "\b"};
            double kw = w / 3, kh = h / 4;
            for (int i = 0; i < 12; ++i) {
                std::string t = labels[i];
                if (t.empty())
                    continue;
                Rect r{(i % 3) * kw + 3, (i / 3) * kh + 3, kw - 6, kh - 6};
                _keys.push_back({r, t, t == "\b" ? "⌫" : t});
            }
            return;
        }
        const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
        double kh = h / 4;
        double kw = w / 10;
        for (int row = 0; row < 3; ++row) {
            std::string letters = rows[row];
            // The row is centred. For example, 9 letters at 37.5 points each in a width of 375
            // start at x = 18.75.
            double x0 = (w - kw * double(letters.size())) / 2;
            for (std::size_t i = 0; i < letters.size(); ++i) {
                std::string t(1, letters[i]);
                _keys.push_back({{x0 + double(i) * kw + 3, row * kh + 5, kw - 6, kh - 10}, t, t});
            }
        }
        // Delete is 1.4 key widths wide at the right of the third row. At a width of 375 it starts
        // at 322.5, after the 7 centred letters end at 318.75.
        _keys.push_back({{w - kw * 1.4 + 3, 2 * kh + 5, kw * 1.4 - 6, kh - 10}, "\b", "⌫"});
        // On the bottom row, space runs from 20% of the width up to the return key, which takes
        // the last 25%.
        double ret = w * 0.25;
        _keys.push_back({{w * 0.2 + 3, 3 * kh + 5, w - ret - w * 0.2 - 6, kh - 10}, " ", "空格"});
        _keys.push_back({{w - ret + 3, 3 * kh + 5, ret - 6, kh - 10}, "\n", returnKeyTitle(_traits.returnKeyType)});
    }

    TextInputTraits _traits;
    std::vector<Key> _keys;
};

Keyboard& Keyboard::shared()
{
    static Keyboard* keyboard = new Keyboard; // lives to the end of the process, with its window
    return *keyboard;
}

Rect Keyboard::frameBegin(const Notification& n)
{
    // A missing key or a non-object userInfo gives an empty Rect, so observers must handle a zero
    // frame.
    return n.userInfo.is_object() && n.userInfo.contains(FrameBeginUserInfoKey) ? rectFrom(n.userInfo[FrameBeginUserInfoKey])
                                                                                 : Rect{};
}

Rect Keyboard::frameEnd(const Notification& n)
{
    return n.userInfo.is_object() && n.userInfo.contains(FrameEndUserInfoKey) ? rectFrom(n.userInfo[FrameEndUserInfoKey])
                                                                               : Rect{};
}

double Keyboard::animationDuration(const Notification& n)
{
    // A missing or non-numeric value yields 0.
    if (n.userInfo.is_object() && n.userInfo.contains(AnimationDurationUserInfoKey) &&
        n.userInfo[AnimationDurationUserInfoKey].is_number())
        return n.userInfo[AnimationDurationUserInfoKey].get<double>();
    return 0;
}

int Keyboard::animationCurve(const Notification& n)
{
    if (n.userInfo.is_object() && n.userInfo.contains(AnimationCurveUserInfoKey) &&
        n.userInfo[AnimationCurveUserInfoKey].is_number())
        return n.userInfo[AnimationCurveUserInfoKey].get<int>();
    return 0;
}

Rect Keyboard::shownFrame() const
{
    Rect s = Screen::main().bounds();
    // The hidden frame has the same size and sits just below the screen, so sliding only changes
    // y.
    return {0, s.height() - Height, s.width(), Height};
}

Rect Keyboard::hiddenFrame() const
{
    Rect s = Screen::main().bounds();
    return {0, s.height(), s.width(), Height};
}

Rect Keyboard::frame() const
{
    return _visible ? shownFrame() : hiddenFrame();
}

void Keyboard::ensureWindow()
{
    if (_window)
        return;
    // The window is created once, on first focus, and starts hidden off-screen; the view fills it
    // at the shown width.
    _window = Window::create(hiddenFrame());
    _window->setWindowLevel(kKeyboardWindowLevel);
    _window->setBackgroundColor(Color::clear());
    _view = std::make_shared<KeyboardView>(Rect{0, 0, shownFrame().width(), Height});
    _window->addSubview(_view);
    _window->setHidden(true);
}

void Keyboard::post(const char* name, Rect begin, Rect end)
{
    Json info = Json::object();
    info[FrameBeginUserInfoKey] = rectJson(begin);
    info[FrameEndUserInfoKey] = rectJson(end);
    // The will-notifications also carry the keyboard's own duration and curve, so observers can
    // animate alongside.
    info[AnimationDurationUserInfoKey] = AnimationDuration;
    info[AnimationCurveUserInfoKey] = AnimationCurve;
    NotificationCenter::defaultCenter().post(name, {}, info);
}

void Keyboard::inputDidBecomeFirstResponder(const TextInputTraits& traits)
{
    ensureWindow();
    _traits = traits;
    _view->setTraits(traits);
    // When the keyboard is already visible, begin equals end and no slide runs; the traits are
    // still updated so the keys rebuild for the new input.
    Rect begin = _visible ? shownFrame() : hiddenFrame();
    Rect end = shownFrame();
    bool wasVisible = _visible;
    _visible = true;
    _window->setHidden(false);
    post(WillShowNotification, begin, end);
    if (!wasVisible) {
        // The window starts from just below the screen before sliding up to end.
        _window->setFrame(hiddenFrame());
        auto window = _window;
        View::animate(AnimationDuration, [window, end] { window->setFrame(end); });
    }
    // Did-show fires only if no resign happened during the slide. Capturing this relies on the
    // shared instance never being freed.
    RunLoop::main().after(AnimationDuration, [this] {
        if (_visible)
            NotificationCenter::defaultCenter().post(DidShowNotification, {},
                                                     Json{{FrameEndUserInfoKey, rectJson(shownFrame())}});
    });
}

void Keyboard::inputDidResignFirstResponder()
{
    // A live HandOver or an already hidden keyboard makes this a no-op, so moving focus between
    // fields does not slide the keyboard out and back.
    if (_handOver > 0 || !_visible)
        return;
    _visible = false;
    Rect begin = shownFrame(), end = hiddenFrame();
    post(WillHideNotification, begin, end);
    auto window = _window;
    if (window)
        View::animate(AnimationDuration, [window, end] { window->setFrame(end); },
                      [this, window](bool) {
                          // The window is hidden only if no new focus arrived while it was sliding
                          // out.
                          if (!_visible)
                              window->setHidden(true);
                      });
    RunLoop::main().after(AnimationDuration, [this] {
        if (!_visible)
            NotificationCenter::defaultCenter().post(DidHideNotification, {},
                                                     Json{{FrameEndUserInfoKey, rectJson(hiddenFrame())}});
    });
}

Keyboard::HandOver::HandOver()
{
    ++Keyboard::shared()._handOver;
}

Keyboard::HandOver::~HandOver()
{
    --Keyboard::shared()._handOver;
}

bool Keyboard::isReturnKeyEnabled() const
{
    TextInputClient* input = Responder::focusedTextInput();
    // With no focused input the key is disabled. With enablesReturnKeyAutomatically it is enabled
    // only when the input has text; otherwise it is always enabled.
    if (!input)
        return false;
    if (auto* p = dynamic_cast<TextInputTraitsProvider*>(input))
        if (p->textInputTraits().enablesReturnKeyAutomatically)
            return input->hasText();
    return true;
}

void Keyboard::pressReturnKey()
{
    TextInputClient* input = Responder::focusedTextInput();
    if (!input || !isReturnKeyEnabled())
        return;
    // The return key types a newline into the input; the redraw updates the key's enabled tint.
    input->insertText("\n");
    if (_view)
        _view->refresh();
}

void Keyboard::typeOnKeys(const std::string& text)
{
    if (TextInputClient* input = Responder::focusedTextInput())
        input->insertText(text);
    if (_view)
        _view->refresh();
}

void Keyboard::pressDeleteKey()
{
    if (TextInputClient* input = Responder::focusedTextInput())
        input->deleteBackward();
    if (_view)
        _view->refresh();
}

void Keyboard::inputTextDidChange()
{
    // Redraws so the return key's enabled state follows the input's text.
    if (_view)
        _view->refresh();
}

void Keyboard::reset()
{
    // Returns to hidden defaults without destroying the window or view, posting nothing and
    // animating nothing.
    _visible = false;
    _handOver = 0;
    _traits = {};
    _language = "zh-Hans";
    if (_window)
        _window->setHidden(true);
}
