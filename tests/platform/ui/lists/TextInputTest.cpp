/*
 * Drives text fields and a text view through the keyboard and test helpers to check editing as
 * delegates and targets see it. It covers marked-text composition, paste and delete as single
 * asked changes with refusals, the return key, keyboard notifications and focus order, text view
 * growth, and caret placement by tap. FieldDelegate logs every change it is asked about and
 * refuses when its optional predicate says so. Tests compare that log with what EditingChanged
 * targets record. Lengths and ranges count UTF-16 units: a CJK character counts one and an emoji
 * two.
 */
#include "ListsTestSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "../../../support/ui/UiTest.h"

using namespace lists;

namespace {

// One asked change: the range being replaced and the text replacing it, which is empty for a
// delete.
struct Change {
    TextRange range;
    std::string replacement;
};

// Records what a field's delegate is asked; refuses what `refuse` says.
struct FieldDelegate : TextFieldDelegate {
    std::vector<Change> asked;
    // When empty, every change is allowed; otherwise a true result refuses the change.
    std::function<bool(TextField&, TextRange, const std::string&)> refuse;
    int returns = 0;
    // Each request is recorded before the decision, so refused changes also appear in asked.
    bool textFieldShouldChangeCharactersInRange(TextField& f, TextRange r, const std::string& s) override
    {
        asked.push_back({r, s});
        return !(refuse && refuse(f, r, s));
    }
    // Counts the return presses that reach the delegate, and always agrees to them.
    bool textFieldShouldReturn(TextField&) override
    {
        ++returns;
        return true;
    }
};

class TextInputTest : public ListsTest {
protected:
    // Fields are 300 by 40 at x 20, so a tap at y + 20 hits the middle of a field made at y.
    std::shared_ptr<TextField> field(double y = 100)
    {
        auto f = TextField::create({20, y, 300, 40});
        window->addSubview(f);
        return f;
    }
};

} // namespace

TEST_F(TextInputTest, CompositionIsMarkedTextReportedAtEveryStepAndAtCommit)
{
    auto f = field();
    auto d = std::make_shared<FieldDelegate>();
    f->setDelegate(d);
    struct Seen {
        std::string text;
        bool composing;
        std::string language;
    };
    std::vector<Seen> seen;
    // Each EditingChanged snapshot keeps the text, whether a marked range is open and the input
    // language, so intermediate composition states can be checked later.
    f->addTarget(ControlEvent::EditingChanged, [&](Control& c) {
        auto& tf = static_cast<TextField&>(c);
        seen.push_back({tf.text(), tf.markedTextRange().has_value(), tf.textInputPrimaryLanguage()});
    });
    ASSERT_TRUE(f->becomeFirstResponder());
    f->insertText("1");
    // Each setMarkedText replaces the current marked range, so "n", "ni" and "ni h" each swap out
    // the previous composition instead of adding to it.
    f->setMarkedText("n", 1);
    f->setMarkedText("ni", 2);
    EXPECT_EQ(f->markedTextRange(), (TextRange{1, 2}));
    f->setMarkedText("ni h", 4);
    // Inserting while a composition is open commits it: the marked "ni h" at {1, 4} is replaced by
    // the chosen characters and the marked range closes.
    f->insertText("你好"); // the candidate chosen
    f->insertText("!");

    std::vector<std::string> texts;
    for (auto& s : seen)
        texts.push_back(s.text);
    // One EditingChanged per step: six inserts or marked-text changes give six snapshots.
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "1n", "1ni", "1ni h", "1你好", "1你好!"}));
    EXPECT_EQ(seen[2].composing, true);
    EXPECT_EQ(seen[4].composing, false);
    EXPECT_EQ(seen[4].language, "zh-Hans");
    EXPECT_FALSE(f->markedTextRange());
    // "1你好!" is four units long, and the caret sits after the "!".
    EXPECT_EQ(f->selectedRange(), (TextRange{4, 0}));
    // Each composition step replaces the marked range.
    ASSERT_EQ(d->asked.size(), 6u);
    EXPECT_EQ(d->asked[2].range, (TextRange{1, 1}));
    EXPECT_EQ(d->asked[4].range, (TextRange{1, 4}));
    EXPECT_EQ(d->asked[4].replacement, "你好");

    // A composition left open when editing ends is kept as typed.
    f->setMarkedText("zai", 3);
    // Resigning with marked text open commits it as typed: "zai" stays in the text and the marked
    // range closes.
    f->resignFirstResponder();
    EXPECT_EQ(f->text(), "1你好!zai");
    EXPECT_FALSE(f->markedTextRange());
}

TEST_F(TextInputTest, PasteIsOneChangeAndRefusalsLeaveTheTextAlone)
{
    auto f = field();
    auto d = std::make_shared<FieldDelegate>();
    f->setDelegate(d);
    int changedEvents = 0;
    f->addTarget(ControlEvent::EditingChanged, [&](Control&) { ++changedEvents; });
    ASSERT_TRUE(f->becomeFirstResponder());

    // The whole paste is asked about once, as an insertion at {0, 0}, and fires a single
    // EditingChanged.
    ASSERT_TRUE(zqtest::pasteText("138001380001234"));
    ASSERT_EQ(d->asked.size(), 1u);
    EXPECT_EQ(d->asked[0].range, (TextRange{0, 0}));
    EXPECT_EQ(d->asked[0].replacement, "138001380001234");
    EXPECT_EQ(f->text(), "138001380001234"); // the field does not cut: caps are the screen's
    EXPECT_EQ(changedEvents, 1);

    // A delegate capping at 15 refuses the next character, typed or pasted.
    d->refuse = [](TextField& tf, TextRange r, const std::string& s) {
        return !s.empty() && tf.length() - r.length + long(s.size()) > 15;
    };
    zqtest::typeText("5");
    zqtest::pasteText("678");
    EXPECT_EQ(f->text(), "138001380001234");
    // Refused changes fire no EditingChanged, so the count stays at 1.
    EXPECT_EQ(changedEvents, 1);
    // Deleting is asked too, as an empty replacement of the last character.
    zqtest::deleteBackward();
    // The caret is at the end, so backspace asks to replace {14, 1}, the last of the 15 digits.
    EXPECT_EQ(d->asked.back().range, (TextRange{14, 1}));
    EXPECT_EQ(d->asked.back().replacement, "");
    EXPECT_EQ(f->text(), "13800138000123");
    // A refused delete keeps the text.
    d->refuse = [](TextField&, TextRange, const std::string& s) { return s.empty(); };
    zqtest::deleteBackward();
    EXPECT_EQ(f->text(), "13800138000123");
    // An emoji is one character to delete but two units of text.
    d->refuse = {};
    f->setText("a😀");
    EXPECT_EQ(f->length(), 3);
    // The caret goes after the emoji, at unit 3, and one backspace removes both of its units.
    f->setSelectedRange({3, 0});
    zqtest::deleteBackward();
    EXPECT_EQ(f->text(), "a");
}

TEST_F(TextInputTest, ReturnKeyEnablesItselfOnlyWithText)
{
    auto f = field();
    auto d = std::make_shared<FieldDelegate>();
    f->setDelegate(d);
    f->setReturnKeyType(ReturnKeyType::Done);
    // With automatic enabling, the return key stays disabled while the field is empty, and a press
    // reaches no delegate.
    f->setEnablesReturnKeyAutomatically(true);
    int endedOnExit = 0;
    f->addTarget(ControlEvent::EditingDidEndOnExit, [&](Control&) { ++endedOnExit; });
    ASSERT_TRUE(f->becomeFirstResponder());
    EXPECT_EQ(Keyboard::shared().traits().returnKeyType, ReturnKeyType::Done);

    EXPECT_FALSE(Keyboard::shared().isReturnKeyEnabled());
    Keyboard::shared().pressReturnKey();
    EXPECT_EQ(d->returns, 0);
    zqtest::typeText("ab");
    EXPECT_TRUE(Keyboard::shared().isReturnKeyEnabled());
    Keyboard::shared().pressReturnKey();
    EXPECT_EQ(d->returns, 1);
    // With a target for the return key's event the field gives up focus.
    EXPECT_EQ(endedOnExit, 1);
    EXPECT_FALSE(f->isFirstResponder());

    // Without the automatic enabling the return key always works.
    auto g = field(200);
    auto d2 = std::make_shared<FieldDelegate>();
    g->setDelegate(d2);
    ASSERT_TRUE(g->becomeFirstResponder());
    Keyboard::shared().pressReturnKey();
    EXPECT_EQ(d2->returns, 1);
    EXPECT_TRUE(g->isFirstResponder());
}

TEST_F(TextInputTest, KeyboardNotificationsCarryTheFramesAndTiming)
{
    struct Posted {
        std::string name;
        Rect begin, end;
        double duration;
        int curve;
    };
    std::vector<Posted> posted;
    // A token passed as the observer's owner. The handler captures posted by reference.
    auto owner = std::make_shared<int>(0);
    for (const char* name : {Keyboard::WillShowNotification, Keyboard::WillHideNotification})
        NotificationCenter::defaultCenter().addObserver(owner, name, [&](const Notification& n) {
            posted.push_back({n.name, Keyboard::frameBegin(n), Keyboard::frameEnd(n), Keyboard::animationDuration(n),
                              Keyboard::animationCurve(n)});
        });
    auto a = field(100), b = field(200);
    std::vector<std::string> order;
    a->addTarget(ControlEvent::EditingDidBegin, [&](Control&) { order.push_back("a begins"); });
    a->addTarget(ControlEvent::EditingDidEnd, [&](Control&) { order.push_back("a ends"); });
    b->addTarget(ControlEvent::EditingDidBegin, [&](Control&) { order.push_back("b begins"); });

    zqtest::tap(a);
    ASSERT_TRUE(a->isFirstResponder());
    // Moving focus straight from a to b posts a second will-show whose begin frame is already the
    // raised one, with no hide in between.
    b->becomeFirstResponder(); // focus moves: the keyboard stays up
    b->resignFirstResponder();

    // The keyboard is 216 points tall and 375 wide on a 667-point-high screen: raised it starts at
    // y 451, lowered at 667.
    Rect up{0, 667 - 216, 375, 216}, down{0, 667, 375, 216};
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].name, Keyboard::WillShowNotification);
    EXPECT_EQ(posted[0].begin, down);
    EXPECT_EQ(posted[0].end, up);
    EXPECT_EQ(posted[0].duration, 0.25);
    EXPECT_EQ(posted[0].curve, 7);
    EXPECT_EQ(posted[1].name, Keyboard::WillShowNotification);
    EXPECT_EQ(posted[1].begin, up);
    EXPECT_EQ(posted[2].name, Keyboard::WillHideNotification);
    EXPECT_EQ(posted[2].begin, up);
    EXPECT_EQ(posted[2].end, down);
    // a ends editing before b begins, as focus moves from one to the other.
    EXPECT_EQ(order, (std::vector<std::string>{"a begins", "a ends", "b begins"}));
    EXPECT_FALSE(Keyboard::shared().isVisible());

    // The drawn keyboard types into the focused field and its return key answers.
    auto d = std::make_shared<FieldDelegate>();
    a->setDelegate(d);
    a->setKeyboardType(KeyboardType::NumberPad);
    zqtest::tap(a);
    // Advancing 0.3 s lets the 0.25 s show animation end, so the keyboard window reports the
    // raised frame.
    RunLoop::main().advance(0.3);
    auto kb = Keyboard::shared().window();
    ASSERT_TRUE(kb);
    EXPECT_EQ(kb->frame(), up);
    // x = 375 / 6 = 62.5, the centre of the left third of the keyboard's width, 27 points below
    // its top.
    kb->sendTouch(1, TouchPhase::Began, {375.0 / 6, 27}); // the "1" key, in the keyboard's window
    kb->sendTouch(1, TouchPhase::Ended, {375.0 / 6, 27});
    EXPECT_EQ(a->text(), "1");
    a->removeTargets(); // the handlers capture this test's locals
}

TEST_F(TextInputTest, TextViewReportsReturnAsNewlineAndGrowsItsContent)
{
    auto tv = TextView::create({20, 100, 200, 60});
    window->addSubview(tv);
    struct Rec : TextViewDelegate {
        std::vector<std::string> asked;
        int changes = 0;
        bool textViewShouldChangeTextInRange(TextView&, TextRange, const std::string& s) override
        {
            asked.push_back(s);
            return s != "\n"; // this screen sends on return instead of breaking the line
        }
        void textViewDidChange(TextView&) override { ++changes; }
    };
    auto rec = std::make_shared<Rec>();
    tv->setDelegate(rec);
    tv->setFont(Font::systemFont(14));
    ASSERT_TRUE(tv->becomeFirstResponder());
    zqtest::typeText("ab");
    Keyboard::shared().pressReturnKey();
    // All three changes are asked about, but the refused newline leaves the text at "ab".
    // textViewDidChange fires only for the two accepted letters.
    EXPECT_EQ(rec->asked, (std::vector<std::string>{"a", "b", "\n"}));
    EXPECT_EQ(tv->text(), "ab");
    EXPECT_EQ(rec->changes, 2);
    double oneLine = tv->contentSize().height;
    tv->setMarkedText("hao", 3);
    // Opening a composition counts as a change, and the marked range covers the three units after
    // "ab".
    EXPECT_EQ(rec->changes, 3);
    EXPECT_EQ(tv->markedTextRange(), (TextRange{2, 3}));
    tv->insertText("好");
    EXPECT_EQ(tv->text(), "ab好");

    // Longer text wraps and makes the content taller; the caret stays in view.
    rec->asked.clear();
    // Thirty CJK characters in one paste make a single asked change, and they wrap inside the
    // 200-point width.
    zqtest::pasteText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    EXPECT_EQ(rec->asked.size(), 1u);
    // More than 30 points above one line's height means the text spans several lines, so the view
    // must scroll to keep the caret shown.
    EXPECT_GT(tv->contentSize().height, oneLine + 30);
    EXPECT_GT(tv->contentOffset().y, 0);
    Rect caret = tv->caretRectForIndex(tv->length());
    // The caret's bottom must lie within the visible part of the content, with half a point of
    // slack.
    EXPECT_LE(caret.maxY(), tv->contentOffset().y + tv->bounds().height() + 0.5);

    // A view that is not editable takes no focus and no text.
    tv->resignFirstResponder();
    tv->setEditable(false);
    EXPECT_FALSE(tv->becomeFirstResponder());
    // insertText on a non-editable, unfocused view must leave the text unchanged.
    tv->insertText("x");
    EXPECT_EQ(tv->text().find('x'), std::string::npos);
}

TEST_F(TextInputTest, TapPlacesTheCaretAndFocuses)
{
    auto f = field();
    f->setFont(Font::systemFont(17));
    f->setText("abcdef");
    // The tap lands one point past the width of "abc" from the field's left edge at x 20, at y 120
    // in the field's middle, so the caret goes to index 3.
    double third = Font::systemFont(17).widthOf("abc");
    tapAt(*window, {20 + third + 1, 120});
    EXPECT_TRUE(f->isFirstResponder());
    EXPECT_EQ(f->selectedRange(), (TextRange{3, 0}));
    EXPECT_TRUE(Keyboard::shared().isVisible());
}
