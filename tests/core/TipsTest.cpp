// The timed tips and ErrorCodeTip through a recording presenter, on the virtual run loop.
#include "core/TipPresenter.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

namespace {

// Keeps what each target (null = key window) shows.
class RecordingPresenter : public TipPresenter {
public:
    // One shown box: its kind, its text and the fresh View returned from show, which the timed
    // dismiss later hands back to find this box.
    struct Box {
        Kind kind;
        std::string text;
        std::shared_ptr<View> handle; // what show answered
    };
    // Keyed by the target view's address, null for the key window; an empty optional means the box
    // on that target was hidden or dismissed.
    std::map<View*, std::optional<Box>> shown;
    std::vector<std::string> events;

    // A new show on a target replaces its earlier box, so at most one box per target is recorded.
    std::shared_ptr<View> show(Kind kind, const std::string& text, const std::shared_ptr<View>& view) override
    {
        shown[view.get()] = Box { kind, text, std::make_shared<View>() };
        events.push_back("show " + text);
        return shown[view.get()]->handle;
    }
    void hide(const std::shared_ptr<View>& view) override
    {
        shown[view.get()].reset();
        events.push_back("hide");
    }
    // Clears only the box whose handle matches, so dismissing an older box leaves a newer one on
    // the same target in place; EachTimedHideTakesOnlyItsOwnBox relies on that.
    void dismiss(const std::shared_ptr<View>& box) override
    {
        for (auto& [target, current] : shown)
            if (current && current->handle == box)
                current.reset();
        events.push_back("dismiss");
    }
    // Null when the target never showed a box or its box is gone.
    std::optional<std::string> textOn(View* v)
    {
        auto it = shown.find(v);
        if (it == shown.end() || !it->second)
            return std::nullopt;
        return it->second->text;
    }
};

class Tips : public testing::Test {
protected:
    // Installed before each test and removed after, so tests outside this fixture run with no
    // presenter.
    void SetUp() override { TipPresenter::install(presenter); }
    void TearDown() override { TipPresenter::install(nullptr); }
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
};

TEST_F(Tips, WarningTextsAndTiming)
{
    // This server message is shown on the key window as a different, fixed text; the box must
    // survive 1.9 s of its 2 s and be gone after 2.1 s.
    Tool::showWarningTip("未能找到使用指定主机名的服务器。", 2);
    EXPECT_EQ(presenter->textOn(nullptr), "似乎已断开与互联网的连接");
    RunLoop::main().advance(1.9);
    EXPECT_TRUE(presenter->textOn(nullptr));
    RunLoop::main().advance(0.2);
    EXPECT_FALSE(presenter->textOn(nullptr));

    presenter->events.clear();
    // This text is dropped as a warning for the key window: neither show nor hide reaches the
    // presenter.
    Tool::showWarningTip("NSURLErrorDomain", 2);
    EXPECT_TRUE(presenter->events.empty());
}

TEST_F(Tips, EachTimedHideTakesOnlyItsOwnBox)
{
    Tool::showWarningTip("first", 2);
    RunLoop::main().advance(1);
    Tool::showWarningTip("second", 2);
    EXPECT_EQ(presenter->textOn(nullptr), "second");
    // At 2.01 s the first call's timed dismiss fires, but its handle no longer matches the second
    // box, so that box stays until its own end at 3.01 s.
    RunLoop::main().advance(1.01); // 2 s after the first call: its box is gone already
    EXPECT_EQ(presenter->textOn(nullptr), "second");
    RunLoop::main().advance(1);
    EXPECT_FALSE(presenter->textOn(nullptr));
}

TEST_F(Tips, ViewTipsAndSuccessBoxes)
{
    auto view = std::make_shared<View>();
    Tool::showSuccessTip("已保存", 1, view);
    EXPECT_EQ(presenter->shown[view.get()]->kind, TipPresenter::Kind::Success);
    // On a view, the same text that was dropped for the key window is shown unchanged.
    Tool::showWarningTipForView("NSURLErrorDomain", 1, view); // shown as given on a view
    EXPECT_EQ(presenter->textOn(view.get()), "NSURLErrorDomain");
    Tool::showSuccessTip("好", 1);
    EXPECT_EQ(presenter->shown[nullptr]->kind, TipPresenter::Kind::Success);
    RunLoop::main().advance(1.01);
    EXPECT_FALSE(presenter->textOn(view.get()));
    EXPECT_FALSE(presenter->textOn(nullptr));
}

TEST_F(Tips, ErrorCodeTip)
{
    // Code -1004 replaces the server's message with a fixed text, while -5 shows the message it
    // was given.
    ErrorCodeTip::showErrorCodeTip(-1004, "未能连接到服务器。", 2);
    EXPECT_EQ(presenter->textOn(nullptr), "世界上最遥远的距离就是没网");
    ErrorCodeTip::showErrorCodeTip(-5, "座位已售", 1);
    EXPECT_EQ(presenter->textOn(nullptr), "座位已售");
    RunLoop::main().advance(1.01);
    EXPECT_FALSE(presenter->textOn(nullptr));
}

// With no presenter, showing and the timed hide must do nothing and must not crash.
TEST(TipsWithoutPresenter, ShowNothingAndDoNotCrash)
{
    TipPresenter::install(nullptr);
    Tool::showWarningTip("x", 1);
    RunLoop::main().advance(2);
}

} // namespace
