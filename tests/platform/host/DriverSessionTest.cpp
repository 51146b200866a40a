// The scripted driver's commands on a small screen: taps by text and by point through the real
// hit-testing, overlays that hide or swallow, typing and keys, waits on the run loop, the tree
// and the texts in reading order, answers in input order.
#include "../../support/TestEnvironment.h"
#include "../../support/ui/UiTest.h"

#include "platform/foundation/RunLoop.h"
#include "platform/host/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/extras/SegmentedControl.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace zqtest;

namespace {

// One screen shown in a window, together with a DriverSession whose answer callback parses each
// line into answers. Tests read the replies in the order they arrived.
struct DrivenScreen {
    std::shared_ptr<ViewController> vc = ViewController::create();
    std::shared_ptr<Window> window;
    std::vector<Json> answers;
    // Every answer must be one line of JSON. The ASSERT returns from the lambda only, so a bad
    // line fails the test but is not stored.
    DriverSession session{[this](const std::string& line) {
        auto j = json::parse(line);
        ASSERT_TRUE(j) << line;
        answers.push_back(*j);
    }};

    // Keeping the window as a member makes the shown window live as long as the screen.
    DrivenScreen() { window = showWindow(vc); }
    View& root() { return *vc->view(); }

    std::shared_ptr<Label> label(const std::string& text, Rect frame)
    {
        auto l = Label::create(frame);
        l->setText(text);
        root().addSubview(l);
        return l;
    }
    std::shared_ptr<Button> button(const std::string& title, Rect frame, int* taps)
    {
        auto b = Button::create(frame);
        b->setTitle(title);
        // Counts taps through the caller's int, which must outlive the button.
        b->addTarget(ControlEvent::TouchUpInside, [taps](Control&) { ++*taps; });
        root().addSubview(b);
        return b;
    }
    // Feeds one command and returns its answer when it comes at once.
    Json run(const Json& command)
    {
        // Commands that take run-loop time answer later; then this returns null Json, and the
        // answer is read from answers after advancing.
        size_t before = answers.size();
        session.feed(json::dump(command));
        return answers.size() > before ? answers.back() : Json();
    }
};

std::vector<std::string> strings(const Json& a)
{
    std::vector<std::string> out;
    for (auto& s : a)
        out.push_back(s.get<std::string>());
    return out;
}

// The first node of the tree with the given class.
Json nodeOfClass(const Json& tree, const std::string& cls)
{
    // Depth first, with each node checked before its children, so the first match in tree order
    // wins; the result is null when no node has the class.
    for (auto& j : tree) {
        if (j.value("class", "") == cls)
            return j;
        if (Json found = nodeOfClass(j.value("subviews", Json::array()), cls); !found.is_null())
            return found;
    }
    return nullptr;
}

} // namespace

TEST(DriverSession, TapByTextPointAndOverlays)
{
    DrivenScreen s;
    int buyTaps = 0, frontTaps = 0, backTaps = 0;
    s.button("购票", {20, 100, 120, 44}, &buyTaps);
    // Two views with one text: the frontmost gets the tap.
    s.button("选座", {20, 200, 120, 44}, &backTaps);
    // Added later and overlapping the first 选座 button, so it is in front and must be the only one
    // tapped.
    s.button("选座", {40, 210, 120, 44}, &frontTaps);

    Json a = s.run({{"tap", "购票"}});
    EXPECT_EQ(a["ok"], true) << a;
    EXPECT_EQ(buyTaps, 1);
    EXPECT_EQ(a["view"]["class"], "Button");
    EXPECT_EQ(a["view"]["text"], "购票");
    EXPECT_EQ(a["reached"], true);
    // The tap lands at the button's centre: 20 + 120 / 2 = 80 and 100 + 44 / 2 = 122.
    EXPECT_EQ(a["point"], Json::array({80.0, 122.0}));

    a = s.run({{"tap", "选座"}});
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(frontTaps, 1);
    EXPECT_EQ(backTaps, 0);

    // A tap at a point hit-tests there with no text lookup, so the answer carries no separate
    // target.
    a = s.run({{"tap", Json::array({80, 122})}});
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(buyTaps, 2);
    EXPECT_EQ(a["view"]["text"], "购票");
    EXPECT_FALSE(a.contains("target"));

    // A clear overlay that takes touches swallows the tap; the answer says who got it.
    auto veil = View::create({0, 90, 375, 60});
    // With no background the veil leaves the button visible, so the text is still found and ok is
    // true. The touch itself lands on the veil, which is reported as view, with the button as
    // target and reached false.
    s.root().addSubview(veil);
    a = s.run({{"tap", "购票"}});
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["reached"], false);
    EXPECT_EQ(a["view"]["class"], "View");
    EXPECT_EQ(a["target"]["text"], "购票");
    EXPECT_EQ(buyTaps, 2);

    // An opaque one hides the button from the user: it is no longer found.
    veil->setBackgroundColor(Color::white(1, 1));
    // Once the veil has an opaque background it hides the button, and finding by text fails.
    a = s.run({{"tap", "购票"}});
    EXPECT_EQ(a["ok"], false);
    veil->removeFromSuperview();

    // Inside a container that takes no touches, a view is not touchable.
    auto dead = View::create({0, 400, 375, 60});
    // The label sits inside a container that takes no touches, so it is not offered as a place to
    // tap.
    dead->setUserInteractionEnabled(false);
    auto lb = Label::create({10, 10, 100, 30});
    lb->setText("不可点");
    dead->addSubview(lb);
    s.root().addSubview(dead);
    a = s.run({{"tap", "不可点"}});
    EXPECT_EQ(a["ok"], false);
}

TEST(DriverSession, RefusalsNameWhatIsOnScreen)
{
    DrivenScreen s;
    int taps = 0;
    s.button("立即购票", {20, 100, 120, 44}, &taps);
    s.label("影院", {20, 20, 100, 20});
    // Each malformed or impossible command gets exactly one failing answer whose error contains
    // the given fragment. In the nothing-alike case the texts are listed in reading order, so the
    // label above the button comes first.
    struct Case {
        std::string line;
        std::string errorHas;
    } cases[] = {
        {R"({"tap": "购票"})", "similar: \"立即购票\""},             // only a partial match
        {R"({"tap": "没有"})", "on screen: \"影院\", \"立即购票\""}, // nothing alike: everything seen
        {R"({"tap": [1]})", "a tap takes"},
        {R"({"tap": ""})", "a tap takes"},
        {R"({"longPress": "影院", "seconds": "long"})", "seconds"},
        {R"({"drag": [1, 2, 3]})", "drag"},
        {R"({"drag": [1, 2, 3, 4, -1]})", "drag"},
        {R"({"type": "abc"})", "keyboard focus"},
        {R"({"type": 5})", "takes a text"},
        {R"({"key": "escape"})", "\"return\" or \"backspace\""},
        {R"({"key": "return"})", "keyboard focus"},
        {R"({"wait": -1})", "seconds"},
        {R"({"waitFor": ""})", "takes a text"},
        {R"({"waitFor": "x", "timeout": "soon"})", "timeout"},
        {R"({"screenshot": ""})", "file path"},
        {R"({"screenshot": "/no/such/folder/a.png"})", "cannot write"},
        {R"({"jump": 1})", "unknown command"},
        {R"({})", "not a JSON object"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"tap": "影院")", "not a JSON object"},
    };
    // The refused command is also the last answer, because a failing answer is given at once.
    for (const auto& c : cases) {
        size_t before = s.answers.size();
        s.session.feed(c.line);
        ASSERT_EQ(s.answers.size(), before + 1) << c.line;
        const Json& a = s.answers.back();
        EXPECT_EQ(a["ok"], false) << c.line;
        EXPECT_NE(a.value("error", "").find(c.errorHas), std::string::npos) << c.line << " → " << a;
    }
    // No refused command may tap anything, not even a partial match.
    EXPECT_EQ(taps, 0);
    // Blank lines are not commands.
    s.session.feed("   ");
    // A blank line produces no answer and leaves nothing pending.
    EXPECT_FALSE(s.session.isBusy());
}

TEST(DriverSession, TypingAndKeysGoToTheFirstResponder)
{
    DrivenScreen s;
    auto field = TextField::create({20, 100, 200, 40});
    field->setPlaceholder("请输入手机号");
    s.root().addSubview(field);

    // The empty field is found by its placeholder, and tapping it gives it the keyboard focus.
    EXPECT_EQ(s.run({{"tap", "请输入手机号"}})["ok"], true);
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_EQ(s.run({{"type", "1380013800😀9"}})["ok"], true);
    EXPECT_EQ(field->text(), "1380013800😀9");
    EXPECT_EQ(s.run({{"key", "backspace"}})["ok"], true);
    // Two backspaces remove the 9 and then the whole emoji, as one character rather than half a
    // surrogate pair.
    EXPECT_EQ(s.run({{"key", "backspace"}})["ok"], true);
    EXPECT_EQ(field->text(), "1380013800");
    // Once it holds text, the field is found by its text.
    EXPECT_EQ(s.run({{"tap", "1380013800"}})["ok"], true);
    // texts now lists the typed text in place of the placeholder.
    EXPECT_EQ(s.run({{"texts", true}})["texts"], Json::array({"1380013800"}));
    // return is accepted while the field holds the focus.
    EXPECT_EQ(s.run({{"key", "return"}})["ok"], true);
}

TEST(DriverSession, WaitsRunOnTheLoopAndAnswersKeepTheirOrder)
{
    DrivenScreen s;
    auto late = s.label("加载完成", {20, 100, 200, 30});
    late->setHidden(true);
    // The label appears at 1s of virtual time.
    RunLoop::main().after(1.0, [late] { late->setHidden(false); });

    // Commands queue: each one waits for the previous answer, so nothing answers before time
    // moves.
    s.session.feed(R"({"wait": 0.5})");
    s.session.feed(R"({"waitFor": "加载完成", "timeout": 5})");
    s.session.feed(R"({"texts": true})");
    bool done = false;
    // finish runs its callback after the last queued command has answered.
    s.session.finish([&] { done = true; });
    EXPECT_TRUE(s.answers.empty());
    EXPECT_TRUE(s.session.isBusy());

    // After 0.5s only the plain wait has answered.
    advance(0.5);
    ASSERT_EQ(s.answers.size(), 1u);
    EXPECT_EQ(s.answers[0], Json({{"ok", true}}));
    EXPECT_FALSE(done);

    // At 1.1s the label has been visible since 1.0, so waitFor answers with it and texts answers
    // in the same step, which lets finish run.
    advance(0.6);
    ASSERT_EQ(s.answers.size(), 3u);
    EXPECT_EQ(s.answers[1]["ok"], true);
    EXPECT_EQ(s.answers[1]["view"]["text"], "加载完成");
    EXPECT_EQ(s.answers[2]["texts"], Json::array({"加载完成"}));
    EXPECT_TRUE(done);

    // A text that never shows: the answer comes at the time-out and lists what is there.
    s.session.feed(R"({"waitFor": "支付成功", "timeout": 2})");
    // The timeout counts from the command's start: no answer at 1.9s, and at 2.1s a failure that
    // lists what is on screen.
    advance(1.9);
    EXPECT_EQ(s.answers.size(), 3u);
    advance(0.2);
    ASSERT_EQ(s.answers.size(), 4u);
    EXPECT_EQ(s.answers[3]["ok"], false);
    EXPECT_NE(s.answers[3]["error"].get<std::string>().find("on screen: \"加载完成\""), std::string::npos);
}

TEST(DriverSession, DragAndLongPressSpreadOverTime)
{
    DrivenScreen s;
    auto scroll = ScrollView::create({0, 0, 375, 600});
    scroll->setContentSize({375, 3000});
    s.root().addSubview(scroll);
    // A drag from (180, 500) to (180, 200) over 0.3 s; moving the finger up 300 points scrolls the
    // content by more than 100.
    s.session.feed(R"({"drag": [180, 500, 180, 200, 0.3]})");
    EXPECT_TRUE(s.answers.empty());
    // The answer comes only after the drag's duration has passed.
    advance(0.35);
    ASSERT_EQ(s.answers.size(), 1u);
    EXPECT_EQ(s.answers[0]["ok"], true);
    EXPECT_GT(scroll->contentOffset().y, 100);
    advance(5); // let the scroll settle

    int presses = 0;
    auto held = s.label("长按删除", {20, 100, 200, 40});
    // Interaction is turned on so the recognizer on the label can receive the touch.
    held->setUserInteractionEnabled(true);
    held->addGestureRecognizer(LongPressGestureRecognizer::create([&](GestureRecognizer& g) {
        if (g.state() == GestureRecognizerState::Began)
            ++presses;
    }));
    // The scroll view covers the label's frame, so it is removed before the label is pressed.
    scroll->removeFromSuperview();
    s.session.feed(R"({"longPress": "长按删除", "seconds": 0.8})");
    // The press lasts 0.8 s: no answer at 0.7, then at 0.9 the answer and exactly one Began.
    advance(0.7);
    EXPECT_EQ(s.answers.size(), 1u);
    advance(0.2);
    ASSERT_EQ(s.answers.size(), 2u);
    EXPECT_EQ(s.answers[1]["ok"], true);
    EXPECT_EQ(presses, 1);
}

TEST(DriverSession, TreeTextsAndScreenshotShowWhatAUserSees)
{
    DrivenScreen s;
    int taps = 0;
    // Placed out of reading order on purpose.
    s.label("右下", {200, 300, 100, 20});
    // At nearly the same height (302 against 300) this reads before 右下 because it is further left,
    // although it was added after.
    s.label("左下", {20, 302, 100, 16});
    s.label("标题", {20, 40, 200, 30});
    auto off = s.button("不可用", {20, 150, 100, 40}, &taps);
    off->setEnabled(false);
    off->setTag(7);
    s.label("隐藏", {20, 500, 100, 20})->setHidden(true);
    auto clipped = View::create({20, 600, 100, 20});
    clipped->setClipsToBounds(true);
    auto outside = Label::create({0, 40, 100, 20});
    outside->setText("裁掉");
    clipped->addSubview(outside);
    s.root().addSubview(clipped);
    // A label of its own inside a button reads apart from the button's title.
    auto want = s.button("", {200, 150, 100, 40}, &taps);
    auto wantText = Label::create({0, 10, 100, 20});
    wantText->setText("想看");
    want->addSubview(wantText);

    // Reading order runs top to bottom and then left to right. The hidden label and the one
    // clipped fully outside its parent are left out, while the disabled button's title stays.
    EXPECT_EQ(strings(s.run({{"texts", true}})["texts"]),
              (std::vector<std::string>{"标题", "不可用", "想看", "左下", "右下"}));

    Json tree = s.run({{"tree", true}})["tree"];
    ASSERT_EQ(tree.size(), 1u);
    // A single window sits at the root, and it is the key window.
    EXPECT_EQ(tree[0]["class"], "Window");
    EXPECT_EQ(tree[0]["key"], true);
    std::vector<Json> flat;
    // Flattens the tree depth first so that lookups can search by field.
    std::function<void(const Json&)> walk = [&](const Json& j) {
        flat.push_back(j);
        for (auto& c : j.value("subviews", Json::array()))
            walk(c);
    };
    walk(tree[0]);
    auto find = [&](const std::string& key, const std::string& value) -> Json {
        for (auto& j : flat)
            if (j.value(key, "") == value)
                return j;
        return nullptr;
    };
    Json button = find("title", "不可用");
    ASSERT_FALSE(button.is_null());
    EXPECT_EQ(button["class"], "Button");
    EXPECT_EQ(button["enabled"], false);
    EXPECT_EQ(button["selected"], false);
    EXPECT_EQ(button["tag"], 7);
    // A frame comes as x, y, width, height.
    EXPECT_EQ(button["frame"], Json::array({20.0, 150.0, 100.0, 40.0}));
    Json hidden = find("text", "隐藏");
    ASSERT_FALSE(hidden.is_null());
    // Hidden views stay in the tree, marked hidden, even though texts leaves them out.
    EXPECT_EQ(hidden["hidden"], true);
    EXPECT_EQ(find("text", "标题")["alpha"], 1.0);

    std::string path = dataHome() + "/shot.png";
    Json a = s.run({{"screenshot", path}});
    EXPECT_EQ(a["ok"], true);
    // The written file must load as an image.
    QImage img(QString::fromStdString(path));
    EXPECT_FALSE(img.isNull());
}

TEST(DriverSession, TreeNamesNamedPictures)
{
    DrivenScreen s;
    auto named = ImageView::create(Image::named("btn_close"));
    named->setTag(1);
    auto drawn = ImageView::create(Image::filled({10, 10}, Qt::red));
    drawn->setTag(2);
    auto b = Button::create({0, 300, 44, 44});
    b->setImage(Image::named("btn_left"));
    b->setTag(3);
    for (auto v : std::vector<std::shared_ptr<View>>{named, drawn, b})
        s.root().addSubview(v);
    std::map<long, Json> byTag;
    std::function<void(const Json&)> walk = [&](const Json& j) {
        // Untagged views have tag 0 and are skipped, so byTag ends up with the three views tagged
        // here.
        if (j.value("tag", 0) != 0)
            byTag[j["tag"].get<long>()] = j;
        for (auto& c : j.value("subviews", Json::array()))
            walk(c);
    };
    Json tree = s.run({{"tree", true}})["tree"];
    for (auto& w : tree)
        walk(w);
    ASSERT_EQ(byTag.size(), 3u) << tree;
    EXPECT_EQ(byTag[1].value("image", ""), "btn_close");
    EXPECT_FALSE(byTag[2].contains("image")); // not loaded by name: no name to show
    EXPECT_EQ(byTag[3].value("image", ""), "btn_left");
}

TEST(DriverSession, LabelsInsideButtonsAreReadAndTapped)
{
    DrivenScreen s;
    // A heart without a title and its count under it; a titled menu entry with a line of its own.
    int heartTaps = 0, menuTaps = 0;
    auto heart = s.button("", {20, 100, 60, 60}, &heartTaps);
    auto count = Label::create({0, 40, 60, 20});
    count->setText("12");
    heart->addSubview(count);
    auto menu = s.button("收藏", {100, 300, 200, 44}, &menuTaps);
    auto detail = Label::create({0, 30, 200, 14});
    detail->setText("3部影片");
    menu->addSubview(detail);

    // The menu's title once (its own title label gives nothing more), the labels each once.
    EXPECT_EQ(strings(s.run({{"texts", true}})["texts"]), (std::vector<std::string>{"12", "收藏", "3部影片"}));

    // A tap on a label inside a button reaches the button: view is the button, and target is the
    // label that holds the text.
    Json a = s.run({{"tap", "12"}});
    EXPECT_EQ(a["ok"], true) << a;
    EXPECT_EQ(a["reached"], true);
    EXPECT_EQ(a["view"]["class"], "Button");
    EXPECT_EQ(a["target"]["class"], "Label");
    EXPECT_EQ(heartTaps, 1);

    EXPECT_EQ(s.run({{"tap", "3部影片"}})["ok"], true);
    EXPECT_EQ(menuTaps, 1);
    // waitFor reports the label that holds the text, not the button around it.
    EXPECT_EQ(s.run({{"waitFor", "3部影片"}})["view"]["class"], "Label");

    // The test helpers read and tap the same way.
    EXPECT_EQ(findText("12"), count);
    // The test-support helpers must find and tap the same view that the driver does.
    EXPECT_TRUE(tapText("12"));
    EXPECT_EQ(heartTaps, 2);
    auto seen = visibleTexts(s.window);
    // The title is counted once even though the button's own title label also holds it.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "收藏"), 1);
}

TEST(DriverSession, TextsAControlDrawsAreReadAndTapped)
{
    DrivenScreen s;
    // Narrower than its segments: "周一" starts beyond the right edge.
    auto days = SegmentedControl::create({0, 100, 200, 40}, {"周四", "周五", "周六", "周日", "周一"});
    int changes = 0;
    days->addTarget(ControlEvent::ValueChanged, [&](Control&) { ++changes; });
    // Five segments in a strip 200 points wide; the fifth starts beyond the visible width.
    s.root().addSubview(days);
    AttributedString price("¥45");
    // The attributed text reads as its plain characters joined together, struck-through part
    // included.
    price.append(" ¥80", TextAttributes{.strikethrough = true});
    auto old = s.label("", {20, 300, 200, 20});
    old->setAttributedText(price);

    // The off-screen fifth segment is left out, and the price comes through as one text.
    EXPECT_EQ(strings(s.run({{"texts", true}})["texts"]),
              (std::vector<std::string>{"周四", "周五", "周六", "周日", "¥45 ¥80"}));

    // Each call asks the driver for a fresh tree and takes the segmented control's per-segment
    // entries.
    auto segments = [&] { return nodeOfClass(s.run({{"tree", true}})["tree"], "SegmentedControl")["texts"]; };
    Json texts = segments();
    ASSERT_EQ(texts.size(), 5u) << texts;
    Rect third = days->segmentRect(2);
    EXPECT_EQ(texts[2]["text"], "周六");
    EXPECT_EQ(texts[2]["selected"], false);
    EXPECT_EQ(texts[0]["selected"], true);
    // The control sits at x 0, so segmentRect's x and width hold in the window as well, with y and
    // height taken from the control's frame.
    std::vector<double> expected{third.x(), 100, third.width(), 40};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(texts[2]["frame"][i].get<double>(), expected[i], 0.01) << texts[2];

    // Tapping a segment's text reaches the control itself, selects index 2 and sends one
    // ValueChanged.
    Json a = s.run({{"tap", "周六"}});
    EXPECT_EQ(a["ok"], true) << a;
    EXPECT_EQ(a["reached"], true);
    EXPECT_EQ(a["target"]["class"], "SegmentedControl");
    EXPECT_EQ(days->selectedSegmentIndex(), 2);
    EXPECT_EQ(changes, 1);
    texts = segments();
    EXPECT_EQ(texts[0]["selected"], false);
    EXPECT_EQ(texts[2]["selected"], true);

    // The strip scrolled the choice towards the middle: the texts follow it.
    advance(1);
    // After a second the strip has scrolled so that 周一 is in view, and tapping it selects the last
    // index.
    auto seen = strings(s.run({{"texts", true}})["texts"]);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "周一"), seen.end()) << s.run({{"texts", true}});
    EXPECT_TRUE(tapText("周一"));
    EXPECT_EQ(days->selectedSegmentIndex(), 4);
    EXPECT_EQ(changes, 2);
}
