// My cinemas in the built app, driven through `zentiq --drive` as a child process against the
// dev server: the information panel from the home's title, "常去影院", a switch of the current
// cinema, and a cinema found nearby and followed from the search.
#include "AppProcess.h"

using apptest::contains;

namespace {

class CinemasProcess : public apptest::AppProcess {};

} // namespace

TEST_F(CinemasProcess, PanelMyCinemasSwitchAndFollowFromTheSearch)
{
    seedSignedIn();
    startApp({ { "ZENTIQ_LOCATION", "39.942760,116.434780" } });
    waitFor("购票  ");
    settle();

    must({ { "tap", "星光影城（东直门店）" } });
    waitFor("常去影院");
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "010-64170101 ; 010-64170102")) << seen;
    EXPECT_TRUE(contains(seen, "影院特色")) << seen;

    must({ { "tap", "常去影院" } });
    waitFor("我常去的影院");
    waitFor("星光影城（徐家汇店）");
    EXPECT_TRUE(contains(texts(), "周围有 2316 人常去这个影院"));

    must({ { "tap", "切换" } });
    waitFor("周围有 3120 人常去这个影院");

    settle();
    must({ { "tap", "搜索影院" } });
    waitFor("星光影城（五道口店）");
    must({ { "tap", "星光影城（五道口店）" } });
    must({ { "tap", "下一步" } });
    waitFor("我常去的影院");
    waitFor("星光影城（五道口店）");
}
