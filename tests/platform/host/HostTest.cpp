// The hosts: argument reading, and the desktop window turning mouse, wheel, keys and input
// method events into touches, scrolls and text.
#include "../../support/TestEnvironment.h"
#include "../../support/ui/UiTest.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/host/Host.h"
#include "platform/host/HostWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace zqtest;

// Each case passes argv, led by a program name, to Host::parseArguments. A flag with no value, a
// non-numeric --after, a size with no x, or a 0x0 size must give no options and a non-empty error.
// An unknown flag with its value parses fine. When a flag is absent, the defaults are no
// screenshot path, after 3.0 and no size.
TEST(HostArguments, ScreenshotAfterAndSize)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::optional<std::string> shot;
        double after;
        std::optional<Size> size;
    } cases[] = {
        {{}, true, std::nullopt, 3.0, std::nullopt},
        {{"--screenshot", "a.png"}, true, "a.png", 3.0, std::nullopt},
        {{"--screenshot", "a.png", "--after", "1.5", "--size", "320x568"}, true, "a.png", 1.5, Size{320, 568}},
        {{"--other", "x"}, true, std::nullopt, 3.0, std::nullopt}, // left for the app
        {{"--screenshot"}, false, std::nullopt, 0, std::nullopt},
        {{"--after", "soon"}, false, std::nullopt, 0, std::nullopt},
        {{"--size", "320"}, false, std::nullopt, 0, std::nullopt},
        {{"--size", "0x0"}, false, std::nullopt, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // The first entry stands for the program name. The pointers come from c.args, which stays
        // alive for the whole loop body, so they stay valid during the parse call.
        std::vector<char*> argv{const_cast<char*>("zentiq")};
        for (auto& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        std::string error;
        auto o = Host::parseArguments(int(argv.size()), argv.data(), &error);
        // The first argument is streamed into the failure message so a failing assertion shows
        // which case it was.
        ASSERT_EQ(o.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0]);
        if (!o) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o->screenshotPath, c.shot);
        EXPECT_EQ(o->after, c.after);
        EXPECT_EQ(o->size, c.size);
    }
}

// A press, move and release inside the button must count as exactly one tap. A press that is
// dragged out and released outside must count as none. A wheel whose last argument is true, over
// the pinch area, must drive the pinch recognizer. A wheel whose last argument is false must
// scroll the view under the pointer.
TEST(DesktopHost, MouseWheelAndPinchBecomeTouches)
{
    auto vc = ViewController::create();
    auto w = showWindow(vc);
    auto button = Button::create({100, 100, 100, 44});
    int taps = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    vc->view()->addSubview(button);
    double scale = 0;
    auto area = View::create({0, 300, 375, 300});
    area->addGestureRecognizer(PinchGestureRecognizer::create([&](GestureRecognizer& g) {
        scale = static_cast<PinchGestureRecognizer&>(g).scale();
    }));
    vc->view()->addSubview(area);
    // A view that adds up every scroll delta it receives, so the test can read what the host
    // delivered.
    class Wheel : public View {
    public:
        using View::View;
        void scrollWheel(Point delta, Point) override { total = total + delta; }
        Point total;
    };
    auto wheelTarget = std::make_shared<Wheel>(Rect{0, 0, 375, 60});
    vc->view()->addSubview(wheelTarget);

    HostWindow host;
    // The point (150,120) lies inside the button's rect, which spans x 100..200 and y 100..144. So
    // a release at (155,122) is a touch up inside.
    host.mouse(QEvent::MouseButtonPress, {150, 120});
    host.mouse(QEvent::MouseMove, {155, 122});
    host.mouse(QEvent::MouseButtonRelease, {155, 122});
    EXPECT_EQ(taps, 1);
    host.mouse(QEvent::MouseButtonPress, {150, 120});
    host.mouse(QEvent::MouseMove, {150, 400});
    // y 400 is below the button's bottom edge at 144, so TouchUpInside must not fire and taps
    // stays 1.
    host.mouse(QEvent::MouseButtonRelease, {150, 400}); // released outside
    EXPECT_EQ(taps, 1);

    // The point (100,400) falls in the pinch area, which spans y 300..600. A 120-unit step is
    // expected to give a scale of about 1.1.
    host.wheel({100, 400}, {0, 120}, true);
    EXPECT_NEAR(scale, 1.1, 0.01);
    host.wheel({100, 30}, {0, -120}, false);
    // The wheel target spans y 0..60, so (100,30) reaches it. The expected total means a delta of
    // -120 arrives as +40, a factor of -1/3.
    EXPECT_EQ(wheelTarget->total, (Point{0, 40}));
}

TEST(DesktopHost, KeysInputMethodPasteAndMinimise)
{
    // A minimal text field that records the committed text, the current marked text and how many
    // insertText calls it received.
    class Field : public View, public TextInputClient {
    public:
        using View::View;
        bool canBecomeFirstResponder() const override { return true; }
        TextInputClient* textInputClient() override { return this; }
        bool hasText() const override { return !text.empty(); }
        void insertText(const std::string& t) override { text += t, ++inserts; }
        void deleteBackward() override
        {
            // Chopping through QString removes the last UTF-16 unit rather than the last byte, so
            // a character such as 你 is not cut in the middle of its three-byte UTF-8 form.
            QString q = QString::fromStdString(text);
            q.chop(1);
            text = q.toStdString();
        }
        void setMarkedText(const std::string& t, long) override { marked = t; }
        void unmarkText() override {}
        std::string text, marked;
        int inserts = 0;
    };
    auto w = showWindow();
    auto field = std::make_shared<Field>(Rect{0, 0, 100, 30});
    w->addSubview(field);
    // The key and input method events below are expected to reach this field, so it has to take
    // first-responder status first.
    ASSERT_TRUE(field->becomeFirstResponder());
    HostWindow host;
    host.key(Qt::Key_A, Qt::NoModifier, "a");
    host.key(Qt::Key_B, Qt::NoModifier, "b");
    host.key(Qt::Key_Backspace, Qt::NoModifier, "\b");
    // After "a", "b" and a backspace, the text is "a". The Ctrl+C event, with its control
    // character, must add nothing.
    host.key(Qt::Key_C, Qt::ControlModifier, "\x03"); // shortcuts type nothing
    // A preedit of "ni" with an empty commit only sets the marked text.
    host.inputMethod("ni", 2, "");
    EXPECT_EQ(field->marked, "ni");
    // An empty preedit with a commit of "你" clears the marked text and appends the committed text,
    // which gives "a你".
    host.inputMethod("", 0, "你");
    EXPECT_EQ(field->marked, "");
    EXPECT_EQ(field->text, "a你");
    QGuiApplication::clipboard()->setText("粘贴");
    int before = field->inserts;
    host.key(Qt::Key_V, Qt::ControlModifier, "\x16");
    // The paste check runs only when the clipboard actually held the text, since a test platform
    // may not keep clipboard contents.
    if (QGuiApplication::clipboard()->text() == "粘贴") {
        EXPECT_EQ(field->text, "a你粘贴");
        // The whole clipboard text arrives as a single insertText call, not one call per
        // character.
        EXPECT_EQ(field->inserts, before + 1);
    }
    host.key(Qt::Key_Return, Qt::NoModifier, "\r");
    // Return arrives in the field as a newline, not as the "\r" carried by the key event.
    EXPECT_EQ(field->text.back(), '\n');

    std::vector<std::string> posted;
    // Both observers are registered under this owner object.
    auto owner = std::make_shared<int>();
    for (const char* n : {Application::WillResignActiveNotification, Application::DidBecomeActiveNotification})
        NotificationCenter::defaultCenter().addObserver(owner, n, [&](const Notification& note) {
            posted.push_back(note.name);
        });
    // The launch happens before the clear, so any notifications that launch itself posts are not
    // counted.
    Application::shared().launch(nullptr);
    posted.clear();
    host.minimised(true);
    host.minimised(false);
    // Minimising must post resign-active and restoring must post become-active, once each and in
    // that order.
    EXPECT_EQ(posted, (std::vector<std::string>{Application::WillResignActiveNotification,
                                                Application::DidBecomeActiveNotification}));
}

TEST(HeadlessHost, WritesTheScreenAsPng)
{
    Application::shared().setStatusBarHidden(true);
    auto w = showWindow();
    w->rootViewController()->view()->setBackgroundColor(Color::rgb(10, 200, 30));
    std::string path = zqtest::dataHome() + "/screen.png";
    ASSERT_TRUE(Host::writeScreenshot(path));
    QImage img(QString::fromStdString(path));
    // The image is expected at 750 by 1334 pixels, so the pixel (375,667) is the centre and lies
    // inside the root view's green background.
    ASSERT_EQ(img.size(), QSize(750, 1334));
    EXPECT_EQ(img.pixelColor(375, 667), QColor(10, 200, 30));
    // A path inside a folder that does not exist must make the write report failure.
    EXPECT_FALSE(Host::writeScreenshot("/nonexistent-folder/x.png"));
}
