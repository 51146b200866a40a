// My cinemas in the built app, driven through `zentiq --drive` as a child process against the
// dev server: the information panel from the home's title, "常去影院", a switch of the current
// cinema, and a cinema found nearby and followed from the search.
#include "AppProcess.h"

using apptest::contains;

namespace {

class CinemasProcess : public apptest::AppProcess {
protected:
    void must(const Json& command)
    {
        const Json a = ask(command);
        ASSERT_EQ(a["ok"], true) << command.dump() << " → " << a.dump() << "\n" << texts().dump();
    }
};

} // namespace

TEST_F(CinemasProcess, PanelMyCinemasSwitchAndFollowFromTheSearch)
{
    seedSignedIn();
    startApp({ { "ZENTIQ_LOCATION", "39.942760,116.434780" } });
    must({ { "waitFor", "购票  " }, { "timeout", 30 } });
    must({ { "wait", 1 } });

    must({ { "tap", "星光影城（东直门店）" } });
    must({ { "waitFor", "常去影院" }, { "timeout", 5 } });
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "010-64170101 ; 010-64170102")) << seen;
    EXPECT_TRUE(contains(seen, "影院特色")) << seen;

    must({ { "tap", "常去影院" } });
    must({ { "waitFor", "我常去的影院" }, { "timeout", 5 } });
    must({ { "waitFor", "星光影城（徐家汇店）" }, { "timeout", 10 } });
    EXPECT_TRUE(contains(texts(), "周围有 2316 人常去这个影院"));

    must({ { "tap", "切换" } });
    must({ { "waitFor", "周围有 3120 人常去这个影院" }, { "timeout", 10 } });

    must({ { "wait", 1.5 } });
    must({ { "tap", "搜索影院" } });
    must({ { "waitFor", "星光影城（五道口店）" }, { "timeout", 10 } });
    must({ { "tap", "星光影城（五道口店）" } });
    must({ { "tap", "下一步" } });
    must({ { "waitFor", "我常去的影院" }, { "timeout", 10 } });
    must({ { "waitFor", "星光影城（五道口店）" }, { "timeout", 10 } });
}
