// The daily topic in the built app, driven through `zentiq --drive` as a child process against
// the dev server: signed in, the home's topic button opens today's topic; pulls reveal its
// articles one by one down to the green footer counting down to the next issue; the calendar
// lists the past issues; one of them opens in a screen of its own, whose back button returns.
#include "../cinema/AppProcess.h"

using apptest::contains;

namespace {

class TopicRoad : public apptest::AppProcess {
protected:
    bool showsEnding(const Json& seen)
    {
        for (const auto& t : seen)
            if (t.is_string() && t.get<std::string>().find("已经看完") != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST_F(TopicRoad, TheOverlayItsEndTheCalendarAndAPastIssue)
{
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    waitFor("购票  ");
    settle();

    must({ { "tap", { 333, 625 } } });
    waitFor("发布了文章");

    bool ended = false;
    for (int i = 0; i < 12 && !ended; ++i) {
        must({ { "drag", { 187, 560, 187, 160, 0.4 } } });
        settle();
        ended = showsEnding(texts());
    }
    ASSERT_TRUE(ended) << texts();
    must({ { "drag", { 187, 560, 187, 160, 0.4 } } });
    settle();
    Json seen = texts();
    bool counting = false;
    for (const auto& t : seen) {
        const std::string s = t.is_string() ? t.get<std::string>() : "";
        counting = counting || (s.size() == 8 && s[2] == ':' && s[5] == ':');
    }
    EXPECT_TRUE(counting) << seen;
    bool seeYou = false;
    for (const auto& t : seen)
        seeYou = seeYou || (t.is_string() && t.get<std::string>().rfind("亲爱的，我们", 0) == 0);
    EXPECT_TRUE(seeYou) << seen;

    for (int i = 0; i < 8; ++i)
        must({ { "drag", { 187, 150, 187, 650, 0.3 } } });
    settle();
    must({ { "tap", { 338, 48 } } });
    waitFor("往 期");
    waitFor("晨钟");
    seen = texts();
    EXPECT_TRUE(contains(seen, "晨钟")) << seen;
    EXPECT_TRUE(contains(seen, "暮鼓")) << seen;
    settle(); // the calendar slides in: a tap before it holds still lands beside the day

    // A past issue opens above; its back button returns to the calendar.
    must({ { "tap", { 64, 197 } } });
    waitFor("发布了文章");
    settle();
    seen = texts();
    EXPECT_FALSE(contains(seen, "往 期")) << seen;
    must({ { "tap", { 36, 630 } } });
    waitFor("往 期");

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
