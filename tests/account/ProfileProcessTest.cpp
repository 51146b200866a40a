// The profile road in the built app, driven through `zentiq --drive` as a child process against
// the dev server: the personal centre from the home's user button, the settings, the signature
// edited and saved, the panel showing it after the way back, and logout onto the sign-in screen.
#include "../cinema/AppProcess.h"

using apptest::contains;

namespace {

class ProfileProcess : public apptest::AppProcess {};

const Json kUserButton = Json::array({ 41.5, 625.5 });     // the home's round user button
const Json kBackButton = Json::array({ 36.5, 640.5 });     // back and close, bottom left
const Json kSignatureField = Json::array({ 187, 239 });    // the editor's second field
const Json kAboveTheForm = Json::array({ 187, 160 });      // between the avatar and the fields

} // namespace

TEST_F(ProfileProcess, EditTheSignatureThenLogOut)
{
    seedSignedIn();
    startApp();
    waitFor("购票  ");
    // The cinema's welcome notice slides in over the home for a while.
    waitFor("欢迎来到星光影城");
    ASSERT_TRUE(waitGone("欢迎来到星光影城"));

    must({ { "tap", kUserButton } });
    waitFor("影迷小张");
    EXPECT_TRUE(contains(texts(), "一年看一百部电影"));
    must({ { "tap", "设置" } });
    waitFor("退出登录");

    must({ { "tap", "修改信息" } });
    waitFor("一年看一百部电影");
    must({ { "tap", kSignatureField } });
    must({ { "type", "，午夜场" } });
    must({ { "tap", kAboveTheForm } }); // puts the keyboard away
    must({ { "tap", "确认" } });
    waitFor("保存成功");
    waitFor("退出登录"); // back in the settings
    settle();

    must({ { "tap", kBackButton } });
    waitFor("一年看一百部电影，午夜场"); // the panel reloaded
    must({ { "tap", "设置" } });
    waitFor("退出登录");
    must({ { "tap", "退出登录" } });
    waitFor("找回密码");
    const Json seen = texts();
    EXPECT_FALSE(contains(seen, "退出登录"));
}
