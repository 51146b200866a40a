// Hit-testing, the responder chain, controls and gesture recognisers, driven through the same
// dispatch as the hosts.
#include "../../support/ui/UiTest.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

using namespace zqtest;

namespace {

// A controller that records the touches reaching it through the responder chain.
class TouchRecordingController : public ViewController {
public:
    // Only begin and end are counted; the tests expect taps on views that do not handle touches to
    // arrive here in pairs.
    void touchesBegan(const TouchSet& t, const Event& e) override { began++; }
    void touchesEnded(const TouchSet& t, const Event& e) override { ended++; }
    int began = 0, ended = 0;
};

// Logs every touch phase it receives by name, so tests can tell a sequence that ended from one
// that was cancelled.
class Recorder : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet& t, const Event&) override { log.push_back("began"); }
    void touchesMoved(const TouchSet& t, const Event&) override { log.push_back("moved"); }
    void touchesEnded(const TouchSet& t, const Event&) override { log.push_back("ended"); }
    void touchesCancelled(const TouchSet& t, const Event&) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

// A shown window whose root is a TouchRecordingController, holding a 100×44 button at (100, 100)
// that counts TouchUpInside in taps; most tests build a fresh one.
struct Scene {
    std::shared_ptr<TouchRecordingController> vc = std::make_shared<TouchRecordingController>();
    // Members are initialised in declaration order, so vc exists before showWindow uses it.
    std::shared_ptr<Window> window = showWindow(vc);
    std::shared_ptr<Button> button = Button::create({100, 100, 100, 44});
    int taps = 0;
    Scene()
    {
        button->setTitle("购票");
        // The lambda captures this, so a Scene must not be copied or moved while its button can
        // still fire.
        button->addTarget(ControlEvent::TouchUpInside, [this](Control&) { ++taps; });
        vc->view()->addSubview(button);
    }
};

} // namespace

TEST(HitTesting, CoveringAndHiddenViewsDecideWhoGetsTheTap)
{
    struct Case {
        const char* name;
        std::function<void(View& overlay)> setup;
        bool buttonFires;
    } cases[] = {
        {"a dimmed overlay swallows taps", [](View& o) { o.setBackgroundColor(Color::white(0, 0.4)); }, false},
        {"a clear overlay still swallows taps", [](View&) {}, false},
        {"a hidden overlay lets the tap through", [](View& o) { o.setHidden(true); }, true},
        {"an almost transparent overlay lets it through", [](View& o) { o.setAlpha(0.005); }, true},
        {"a non-interactive overlay lets it through", [](View& o) { o.setUserInteractionEnabled(false); }, true},
        {"an overlay elsewhere does not matter", [](View& o) { o.setFrame({0, 300, 50, 50}); }, true},
    };
    // A fresh Scene for each case keeps the tap counts apart.
    for (const auto& c : cases) {
        Scene s;
        // The overlay covers the whole window above the controller's view, so it is hit first
        // unless a case takes it out of hit-testing; a colour alone does not do that.
        auto overlay = View::create(s.window->bounds());
        s.window->addSubview(overlay);
        c.setup(*overlay);
        tap(s.button);
        EXPECT_EQ(s.taps, c.buttonFires ? 1 : 0) << c.name;
    }
}

// Hit-testing stops at a superview's bounds, and an overridden pointInside can enlarge a view's
// touch area.
TEST(HitTesting, SubviewsOutsideTheirSuperviewAndCustomPointInside)
{
    Scene s;
    auto box = View::create({0, 300, 50, 50});
    s.vc->view()->addSubview(box);
    auto outside = Recorder::create({60, 0, 20, 20});
    auto rec = std::make_shared<Recorder>(Rect{60, 0, 20, 20});
    // rec spans x 60 to 80, beyond box's 50-point width, so it lies wholly outside its superview.
    box->addSubview(rec);
    // The part of a subview outside its superview's bounds takes no touches.
    tap(Point{70, 310});
    EXPECT_TRUE(rec->log.empty());

    // pointInside can widen a view's touch area.
    class Wide : public Recorder {
    public:
        using Recorder::Recorder;
        // Insetting by -20 grows the area by 20 on every side, so the 10×10 view at (200, 400)
        // takes points from (180, 380) to (230, 430), and the tap at (195, 395) lands.
        bool pointInside(Point p, const Event*) const override { return bounds().insetBy(-20, -20).contains(p); }
    };
    auto wide = std::make_shared<Wide>(Rect{200, 400, 10, 10});
    s.vc->view()->addSubview(wide);
    tap(Point{195, 395});
    EXPECT_EQ(wide->log, (std::vector<std::string>{"began", "ended"}));
}

// A label, a plain view and the empty background do not handle touches, so all three taps climb to
// the controller: three begins and three ends.
TEST(ResponderChain, UnhandledTouchesReachTheController)
{
    Scene s;
    auto label = Label::create({10, 400, 200, 30});
    label->setText("说明");
    s.vc->view()->addSubview(label);
    auto plain = View::create({10, 450, 100, 40});
    s.vc->view()->addSubview(plain);
    tap(label);
    tap(plain);
    tap(Point{300, 600});
    EXPECT_EQ(s.vc->began, 3);
    EXPECT_EQ(s.vc->ended, 3);
    // A control takes its touches: nothing goes further.
    tap(s.button);
    EXPECT_EQ(s.vc->began, 3);
    EXPECT_EQ(s.taps, 1);
}

// TouchDown highlights the button; leaving its bounds removes the highlight, and only a release
// inside counts as TouchUpInside.
TEST(Controls, TrackTouchesAndFireOnlyWhenReleasedInside)
{
    Scene s;
    std::vector<std::string> events;
    s.button->addTarget(ControlEvent::TouchDown, [&](Control& c) {
        events.push_back("down");
        EXPECT_TRUE(c.isHighlighted());
    });
    s.button->addTarget(ControlEvent::TouchUpOutside, [&](Control&) { events.push_back("up-outside"); });
    s.button->addTarget(ControlEvent::TouchDragExit, [&](Control& c) {
        events.push_back("exit");
        EXPECT_FALSE(c.isHighlighted());
    });
    // Dragged out and released outside: no action.
    drag({150, 120}, {150, 300});
    EXPECT_EQ(s.taps, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "up-outside"}));
    EXPECT_FALSE(s.button->isHighlighted());
    // Dragged out and back in: fires.
    touchDown({150, 120}, 7);
    touchMove({150, 300}, 7);
    touchMove({160, 125}, 7);
    touchUp({160, 125}, 7);
    EXPECT_EQ(s.taps, 1);
    // Disabled: no action, and the touch goes on up the chain.
    s.button->setEnabled(false);
    // A disabled button is passed over and the touch reaches the controller, whose began count
    // goes from 0 to 1.
    tap(s.button);
    EXPECT_EQ(s.taps, 1);
    EXPECT_EQ(s.vc->began, 1);
    // A handler that removes the button from the screen is safe.
    s.button->setEnabled(true);
    // Once the Scene's reference is dropped, the view tree is the button's last owner, so this
    // target's removal destroys it during dispatch; the test expects the tap to still be counted
    // and the button gone afterwards.
    s.button->addTarget(ControlEvent::TouchUpInside, [&](Control& c) { c.removeFromSuperview(); });
    std::weak_ptr<Button> weak = s.button;
    s.button.reset();
    tap(Point{150, 120});
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(s.taps, 2);
}

// While finger 1 holds an exclusive-touch button, finger 2's tap on the other button is ignored;
// with exclusivity off, the other button fires.
TEST(Controls, ExclusiveTouchKeepsASecondFingerOffOtherButtons)
{
    Scene s;
    auto other = Button::create({100, 200, 100, 44});
    int otherTaps = 0;
    other->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++otherTaps; });
    s.vc->view()->addSubview(other);
    s.button->setExclusiveTouch(true);
    touchDown({150, 120}, 1);
    touchDown({150, 220}, 2); // while the exclusive button is held
    touchUp({150, 220}, 2);
    touchUp({150, 120}, 1);
    EXPECT_EQ(s.taps, 1);
    EXPECT_EQ(otherTaps, 0);
    s.button->setExclusiveTouch(false);
    touchDown({150, 120}, 1);
    touchDown({150, 220}, 2);
    touchUp({150, 220}, 2);
    touchUp({150, 120}, 1);
    EXPECT_EQ(otherTaps, 1);
}

// The single-tap recogniser waits for the double-tap one to fail, so a lone tap fires only after
// the double-tap window has passed.
TEST(Gestures, TapCountsTouchesAndMovement)
{
    Scene s;
    auto area = View::create({0, 300, 375, 200});
    s.vc->view()->addSubview(area);
    int single = 0, twice = 0;
    auto one = TapGestureRecognizer::create([&](GestureRecognizer& g) {
        ++single;
        EXPECT_EQ(g.state(), GestureRecognizerState::Ended);
        // Locations are in the area's own coordinates: window y 350 minus the area's top at 300
        // gives 50.
        EXPECT_NEAR(g.locationInView(area).y, 50, 0.01);
    });
    auto two = TapGestureRecognizer::create([&](GestureRecognizer&) { ++twice; });
    two->setNumberOfTapsRequired(2);
    one->requireGestureRecognizerToFail(two);
    area->addGestureRecognizer(one);
    area->addGestureRecognizer(two);

    // One tap: the single tap waits for the double tap to fail.
    tap(Point{100, 350});
    EXPECT_EQ(single, 0);
    // Within 0.4 s the double tap gives up, which releases the single tap.
    advance(0.4);
    EXPECT_EQ(single, 1);
    // Two quick taps: only the double tap.
    tap(Point{100, 350});
    advance(0.1);
    tap(Point{102, 351});
    advance(0.5);
    EXPECT_EQ(twice, 1);
    EXPECT_EQ(single, 1);
    // A finger that wanders is not a tap.
    drag({100, 350}, {100, 420});
    advance(0.5);
    EXPECT_EQ(single, 1);
}

// A tap recogniser on the controller's view leaves taps on the button to the button, but takes
// those on empty background.
TEST(Gestures, ControlsKeepTheirTapsFromASuperviewRecogniser)
{
    Scene s;
    int background = 0;
    s.vc->view()->addGestureRecognizer(TapGestureRecognizer::create([&](GestureRecognizer&) { ++background; }));
    tap(s.button);
    EXPECT_EQ(s.taps, 1);
    EXPECT_EQ(background, 0);
    tap(Point{300, 600});
    EXPECT_EQ(background, 1);
}

// Once the pan is recognised, the Recorder's touch sequence ends in cancelled instead of ended.
TEST(Gestures, RecognitionCancelsTouchesInTheView)
{
    Scene s;
    auto rec = std::make_shared<Recorder>(Rect{0, 300, 375, 300});
    s.vc->view()->addSubview(rec);
    std::vector<Point> translations;
    auto pan = PanGestureRecognizer::create([&](GestureRecognizer& g) {
        auto& p = static_cast<PanGestureRecognizer&>(g);
        translations.push_back(p.translationInView(rec.get()));
    });
    rec->addGestureRecognizer(pan);
    // The drag moves 100 points down in 10 steps over 0.2 s, so the last translation from the
    // start is (0, 100).
    drag({100, 400}, {100, 500}, 10, 0.2);
    EXPECT_EQ(rec->log.front(), "began");
    EXPECT_EQ(rec->log.back(), "cancelled");
    ASSERT_GE(translations.size(), 3u);
    EXPECT_NEAR(translations.back().y, 100, 0.01);
    EXPECT_NEAR(translations.back().x, 0, 0.01);
    EXPECT_EQ(pan->state(), GestureRecognizerState::Possible); // reset after the sequence

    // With cancelsTouchesInView off the view sees the whole sequence.
    rec->log.clear();
    // Turned off, the view is left its normal end of the sequence.
    pan->setCancelsTouchesInView(false);
    drag({100, 400}, {100, 500});
    EXPECT_EQ(rec->log.back(), "ended");
}

// The target reads the translation on each change and then sets it back to zero, so each reading
// is only the distance since the previous step.
TEST(Gestures, PanVelocityAndSetTranslation)
{
    Scene s;
    Point velocity;
    double lastX = 0;
    auto pan = PanGestureRecognizer::create();
    pan->addTarget([&](GestureRecognizer& g) {
        auto& p = static_cast<PanGestureRecognizer&>(g);
        if (p.state() == GestureRecognizerState::Changed) {
            lastX = p.translationInView(nullptr).x;
            p.setTranslation({0, 0}, nullptr); // incremental use, as apps do
        }
        if (p.state() == GestureRecognizerState::Ended)
            velocity = p.velocityInView(nullptr);
    });
    s.vc->view()->addGestureRecognizer(pan);
    // 200 points in 10 steps over 0.2 s makes 20 points per step.
    drag({50, 400}, {250, 400}, 10, 0.2); // 1000 points per second
    EXPECT_NEAR(velocity.x, 1000, 50);
    EXPECT_NEAR(lastX, 20, 0.5); // one step's worth after each reset
}

// Each case sets the inner pan's delegate answers and drags across area, which sits inside the
// view carrying the outer pan; the counts show which recognisers began.
TEST(Gestures, DelegateHooksDecide)
{
    struct Delegate : GestureRecognizerDelegate {
        bool begin = true, receive = true, together = false;
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
        bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override { return receive; }
        bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override
        {
            return together;
        }
    };
    struct Case {
        const char* name;
        bool begin, receive, together;
        int outer, inner;
    } cases[] = {
        {"default: the inner one wins", true, true, false, 0, 1},
        {"should-begin false fails it", false, true, false, 1, 0},
        {"should-receive false never sees it", true, false, false, 1, 0},
        {"simultaneous: both", true, true, true, 1, 1},
    };
    for (const auto& c : cases) {
        Scene s;
        auto area = View::create({0, 300, 375, 300});
        s.vc->view()->addSubview(area);
        int outer = 0, inner = 0;
        auto outerPan = PanGestureRecognizer::create([&](GestureRecognizer& g) {
            if (g.state() == GestureRecognizerState::Began)
                ++outer;
        });
        auto innerPan = PanGestureRecognizer::create([&](GestureRecognizer& g) {
            if (g.state() == GestureRecognizerState::Began)
                ++inner;
        });
        auto d = std::make_shared<Delegate>();
        // Only the inner recogniser gets the delegate; the outer one keeps its default behaviour.
        d->begin = c.begin, d->receive = c.receive, d->together = c.together;
        innerPan->setDelegate(d);
        s.vc->view()->addGestureRecognizer(outerPan);
        area->addGestureRecognizer(innerPan);
        drag({100, 400}, {200, 400});
        EXPECT_EQ(outer, c.outer) << c.name;
        EXPECT_EQ(inner, c.inner) << c.name;
    }
}

// A long press needs more than 0.3 s of holding, and 0.6 s is enough; it reports Began then Ended.
// Each recogniser is removed before the next is added, so they do not compete.
TEST(Gestures, LongPressPinchAndSwipe)
{
    Scene s;
    auto area = View::create({0, 300, 375, 300});
    s.vc->view()->addSubview(area);
    std::vector<GestureRecognizerState> press;
    auto lp = LongPressGestureRecognizer::create([&](GestureRecognizer& g) { press.push_back(g.state()); });
    area->addGestureRecognizer(lp);
    longPress({100, 400}, 0.3);
    EXPECT_TRUE(press.empty()); // too short
    longPress({100, 400}, 0.6);
    EXPECT_EQ(press, (std::vector<GestureRecognizerState>{GestureRecognizerState::Began, GestureRecognizerState::Ended}));
    area->removeGestureRecognizer(lp);

    double scale = 0;
    auto pinchRec = PinchGestureRecognizer::create([&](GestureRecognizer& g) {
        scale = static_cast<PinchGestureRecognizer&>(g).scale();
    });
    area->addGestureRecognizer(pinchRec);
    // The expected scale follows from the two spans: 150 / 50 = 3.
    pinch({187, 450}, 50, 150);
    EXPECT_NEAR(scale, 3.0, 0.01);
    area->removeGestureRecognizer(pinchRec);

    int left = 0, right = 0;
    auto swipeLeft = SwipeGestureRecognizer::create([&](GestureRecognizer&) { ++left; });
    swipeLeft->setDirection(SwipeDirectionLeft);
    auto swipeRight = SwipeGestureRecognizer::create([&](GestureRecognizer&) { ++right; });
    swipeRight->setDirection(SwipeDirectionRight);
    area->addGestureRecognizer(swipeLeft);
    area->addGestureRecognizer(swipeRight);
    // A 200-point leftward move in 5 steps over 0.1 s fires only the left swipe.
    drag({300, 400}, {100, 400}, 5, 0.1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    drag({100, 400}, {300, 400}, 20, 4.0); // too slow for a swipe
    EXPECT_EQ(right, 0);
}

// Disabling the pan mid-gesture sends Cancelled to its target, and that is the last state it
// reports, even though the finger keeps moving.
TEST(Gestures, DisablingCancelsAGestureInProgress)
{
    Scene s;
    std::vector<GestureRecognizerState> states;
    auto pan = PanGestureRecognizer::create([&](GestureRecognizer& g) { states.push_back(g.state()); });
    s.vc->view()->addGestureRecognizer(pan);
    touchDown({100, 400}, 3);
    touchMove({100, 450}, 3);
    pan->setEnabled(false);
    touchMove({100, 480}, 3);
    touchUp({100, 480}, 3);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front(), GestureRecognizerState::Began);
    EXPECT_EQ(states.back(), GestureRecognizerState::Cancelled);
}

// Field keeps its text and its marked text as std::string. The test types, deletes, composes and
// pastes, then checks the text and who has focus.
TEST(TextInput, KeyboardTextGoesToTheFocusedInput)
{
    // A minimal text input standing in for the text fields.
    class Field : public View, public TextInputClient {
    public:
        using View::View;
        bool canBecomeFirstResponder() const override { return true; }
        TextInputClient* textInputClient() override { return this; }
        bool hasText() const override { return !text.empty(); }
        void insertText(const std::string& t) override
        {
            text += t;
            ++changes;
        }
        void deleteBackward() override
        {
            // The chop goes through QString, so one backspace removes the last character of "ab中"
            // rather than one byte of it.
            QString q = QString::fromStdString(text);
            q.chop(1);
            text = q.toStdString();
            ++changes;
        }
        // Marked text is kept apart from text and is only inserted by unmarkText, so setting "ni"
        // and then the next marked string leaves no trace of "ni".
        void setMarkedText(const std::string& t, long) override { marked = t; }
        void unmarkText() override
        {
            insertText(marked);
            marked.clear();
        }
        std::string text, marked;
        int changes = 0;
    };
    Scene s;
    auto field = std::make_shared<Field>(Rect{10, 10, 200, 30});
    EXPECT_FALSE(typeText("x")); // nothing focused
    EXPECT_FALSE(field->becomeFirstResponder()); // not in a window yet
    s.vc->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // Trace: "ab中", backspace gives "ab", the marked text ends as the last value set, and
    // unmarking appends it.
    typeText("ab中");
    deleteBackward();
    setMarkedText("ni");
    setMarkedText("你");
    unmarkText();
    EXPECT_EQ(field->text, "ab你");
    int before = field->changes;
    pasteText("粘贴的文字");
    EXPECT_EQ(field->changes, before + 1); // one insertion
    // endEditing on an ancestor resigns it; removing it from the window does too.
    EXPECT_TRUE(s.vc->view()->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
    field->becomeFirstResponder();
    field->removeFromSuperview();
    // Removing the focused field from the window leaves no first responder.
    EXPECT_EQ(Responder::firstResponder(), nullptr);
}

// A title, colour or image set only for Normal serves every state that has no value of its own,
// and Selected takes precedence over Highlighted.
TEST(Buttons, PerStateContentFallsBackToNormalAndFollowsTheState)
{
    auto b = Button::create(Rect{0, 0, 120, 40});
    Image normal = Image::filled({10, 10}, Qt::red, 1), chosen = Image::filled({12, 12}, Qt::blue, 1);
    b->setTitle("关注");
    b->setTitle("已关注", ControlState::Selected);
    b->setTitleColor(Color::black());
    b->setTitleColor(Color::gray(), ControlState::Disabled);
    b->setImage(normal);
    b->setImage(chosen, ControlState::Selected);
    struct Case {
        bool selected, highlighted, enabled;
        std::string title;
        Color color;
        Size image;
    } cases[] = {
        {false, false, true, "关注", Color::black(), {10, 10}},
        {true, false, true, "已关注", Color::black(), {12, 12}},
        {true, true, true, "已关注", Color::black(), {12, 12}}, // selected + highlighted uses selected
        {false, true, true, "关注", Color::black(), {10, 10}},
        {false, false, false, "关注", Color::gray(), {10, 10}},
    };
    // All three flags are set on every pass, so no case depends on the one before it.
    for (const auto& c : cases) {
        b->setSelected(c.selected);
        b->setEnabled(c.enabled);
        b->setHighlighted(c.highlighted);
        EXPECT_EQ(b->currentTitle(), c.title);
        EXPECT_EQ(b->titleColorForState(b->state()), c.color);
        EXPECT_EQ(b->currentImage().size(), c.image);
        // After layout, the title label shows the same title as currentTitle.
        b->layoutIfNeeded();
        EXPECT_EQ(b->titleLabel()->text(), c.title);
    }
    // Image left of the title, the pair centred; sizeToFit wraps both plus the content insets.
    b->setSelected(false);
    b->setEnabled(true);
    b->setHighlighted(false);
    // With 5 points of inset on each side, the fitted width is 5 + a 10-point image + the title
    // width + 5, that is 10 + title + 10.
    b->setContentEdgeInsets({0, 5, 0, 5});
    b->sizeToFit();
    b->layoutIfNeeded();
    EXPECT_NEAR(b->width(), 10 + std::ceil(b->titleLabel()->sizeThatFits({}).width) + 10, 1);
    EXPECT_LT(b->imageView()->right(), b->titleLabel()->left() + 0.5);
    // Centring check: the space left of the image, less its 5-point inset, matches the space right
    // of the title, less its inset, to within 1 point.
    EXPECT_NEAR(b->imageView()->left() - 5, b->width() - 5 - b->titleLabel()->right(), 1);
}

namespace {

// A list of ten rows that counts the rows chosen.
class RowCounter : public TableViewDataSource, public TableViewDelegate {
public:
    // There are ten rows in every section and each cell is a new Default-style cell; only
    // selections are counted.
    long tableViewNumberOfRowsInSection(TableView&, long) override { return 10; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        return TableViewCell::create(TableViewCellStyle::Default, "row");
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath&) override { ++selected; }
    int selected = 0;
};

// A page holding a list, and over it a full-screen pop-up with a button.
struct ListUnderPopup {
    std::shared_ptr<ViewController> page = std::make_shared<ViewController>();
    std::shared_ptr<RowCounter> rows = std::make_shared<RowCounter>();
    std::shared_ptr<View> popup = View::create(Screen::main().bounds());
    std::shared_ptr<Button> button = Button::create({100, 300, 120, 30});
    int fires = 0;
    // The table goes in first and the pop-up second, so the pop-up and its button at (100, 300,
    // 120, 30) lie above the list.
    ListUnderPopup()
    {
        auto table = TableView::create(Screen::main().bounds());
        table->setDataSource(rows);
        table->setDelegate(rows);
        page->view()->addSubview(table);
        button->setTitle("朕知道了");
        button->addTarget(ControlEvent::TouchUpInside, [this](Control&) { ++fires; });
        popup->addSubview(button);
        page->view()->addSubview(popup);
    }
};

} // namespace

// One touch acts once, on what it began on: a page leaving mid-touch takes the touch with it, and a
// touch while pages or presented screens slide is refused rather than landing where they will be.
TEST(Touches, ATouchNeverActsOnAViewThatLeftOrOnOneComingInUnderIt)
{
    {
        // The pop-up is removed while the finger is down on its button: the button gets
        // TouchCancel instead of TouchUpInside, and the list under the finger is not selected by
        // that same touch.
        SCOPED_TRACE("the pop-up leaves while the finger is down");
        ListUnderPopup s;
        std::vector<std::string> events;
        s.button->addTarget(ControlEvent::TouchCancel, [&](Control&) { events.push_back("cancel"); });
        auto window = showWindow(s.page);
        layout();
        // (160, 315) lies inside the button at (100, 300, 120, 30).
        touchDown({160, 315});
        s.popup->removeFromSuperview();
        touchMove({161, 316});
        touchUp({161, 316});
        advance(1);
        EXPECT_EQ(s.fires, 0);
        EXPECT_EQ(events, std::vector<std::string>{"cancel"});
        EXPECT_FALSE(s.button->isHighlighted());
        EXPECT_EQ(s.rows->selected, 0);
        // A new tap at the same point now hits the table, since the pop-up is gone.
        tap(Point{160, 315});
        EXPECT_EQ(s.rows->selected, 1) << "the list takes the next tap";
    }
    {
        // next's page is pushed over first with animation; a tap 0.05 s in, where first's button
        // still shows, must reach neither page.
        SCOPED_TRACE("the list's page is pushed over the pop-up's");
        auto first = std::make_shared<ViewController>();
        auto firstButton = Button::create({100, 300, 120, 30});
        firstButton->setTitle("朕知道了");
        int firstFires = 0;
        firstButton->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++firstFires; });
        first->view()->addSubview(firstButton);
        auto nav = NavigationController::create(first);
        auto window = showWindow(nav);
        layout();
        ListUnderPopup next;
        // With the pop-up taken out, next's page shows only the list.
        next.popup->removeFromSuperview();
        nav->pushViewController(next.page, true);
        advance(0.05);
        // Where the button is still seen; the incoming list already lies there.
        tap(firstButton->convertPointTo({60, 15}, nullptr));
        advance(1);
        EXPECT_EQ(next.rows->selected, 0) << "a tap during the push reached the incoming list";
        EXPECT_EQ(firstFires, 0);
        tap(Point{160, 315});
        EXPECT_EQ(next.rows->selected, 1) << "the list takes taps once it is in place";
        // A finger already down when a pop starts is followed to its end: the page it touched
        // is gone by then, so nothing acts.
        touchDown({160, 315});
        nav->popViewController(true);
        advance(1);
        touchUp({160, 315});
        EXPECT_EQ(next.rows->selected, 1);
        EXPECT_EQ(firstFires, 0);
        // After the pop, first's button takes taps again.
        EXPECT_TRUE(tap(firstButton));
        EXPECT_EQ(firstFires, 1);
    }
    {
        // A sheet presented over the list closes itself from its button with an animated
        // dismissal.
        SCOPED_TRACE("a presented screen over the list closes on its button");
        ListUnderPopup host;
        host.popup->removeFromSuperview();
        auto window = showWindow(host.page);
        auto sheet = std::make_shared<ViewController>();
        auto close = Button::create({100, 300, 120, 30});
        close->setTitle("朕知道了");
        int closes = 0;
        close->addTarget(ControlEvent::TouchUpInside, [&](Control&) {
            ++closes;
            sheet->dismissViewController(true);
        });
        sheet->view()->addSubview(close);
        host.page->presentViewController(sheet, true);
        advance(0.05);
        // 0.05 s into the slide-up, (160, 315) is where the close button will end up, and the tap
        // must not reach it.
        tap(Point{160, 315});
        EXPECT_EQ(closes, 0) << "a tap while the screen slid up reached its final place";
        advance(1);
        EXPECT_TRUE(tap(close));
        advance(0.05);
        // Still seen sliding away; the list beneath must not take the second tap.
        tap(Point{160, 315});
        advance(1);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(host.rows->selected, 0);
        tap(Point{160, 315});
        // Once the sheet is gone, the list takes the tap.
        EXPECT_EQ(host.rows->selected, 1);
    }
}
