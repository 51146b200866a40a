// The profile road in the built app, driven through `zentiq --drive` as a child process against
// the dev server: the personal centre from the home's user button, the settings, the signature
// edited and saved, the panel showing it after the way back, and logout onto the sign-in screen.
#include "../cinema/AppProcess.h"

using apptest::contains;

namespace {

class ProfileProcess : public apptest::AppProcess {
protected:
    void must(const Json& command)
    {
        const Json a = ask(command);
        ASSERT_EQ(a["ok"], true) << command.dump() << " → " << a.dump() << "\n" << texts().dump();
    }
};

const Json kUserButton = Json::array({ 41.5, 625.5 });     // the home's round user button
const Json kBackButton = Json::array({ 36.5, 640.5 });     // back and close, bottom left
const Json kSignatureField = Json::array({ 187, 239 });    // the editor's second field
const Json kAboveTheForm = Json::array({ 187, 160 });      // between the avatar and the fields

} // namespace

TEST_F(ProfileProcess, EditTheSignatureThenLogOut)
{
    seedSignedIn();
    startApp();
    must({ { "waitFor", "购票  " }, { "timeout", 30 } });
    // The cinema's welcome notice slides in over the home for a while.
    must({ { "waitFor", "欢迎来到星光影城" }, { "timeout", 20 } });
    for (int i = 0; i < 30 && contains(texts(), "欢迎来到星光影城"); ++i)
        must({ { "wait", 0.5 } });

    must({ { "tap", kUserButton } });
    must({ { "waitFor", "影迷小张" }, { "timeout", 10 } });
    EXPECT_TRUE(contains(texts(), "一年看一百部电影"));
    must({ { "tap", "设置" } });
    must({ { "waitFor", "退出登录" }, { "timeout", 5 } });

    must({ { "tap", "修改信息" } });
    must({ { "waitFor", "一年看一百部电影" }, { "timeout", 10 } });
    must({ { "tap", kSignatureField } });
    must({ { "type", "，午夜场" } });
    must({ { "tap", kAboveTheForm } }); // puts the keyboard away
    must({ { "tap", "确认" } });
    must({ { "waitFor", "保存成功" }, { "timeout", 10 } });
    must({ { "waitFor", "退出登录" }, { "timeout", 5 } }); // back in the settings
    must({ { "wait", 0.5 } });

    must({ { "tap", kBackButton } });
    must({ { "waitFor", "一年看一百部电影，午夜场" }, { "timeout", 10 } }); // the panel reloaded
    must({ { "tap", "设置" } });
    must({ { "waitFor", "退出登录" }, { "timeout", 5 } });
    must({ { "tap", "退出登录" } });
    must({ { "waitFor", "找回密码" }, { "timeout", 10 } });
    const Json seen = texts();
    EXPECT_FALSE(contains(seen, "退出登录"));
}
