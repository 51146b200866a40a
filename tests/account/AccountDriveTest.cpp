// The account road as a user takes it in the built app, run under `zentiq --drive` as a child
// process against the dev server on a loopback address of its own: a guest is asked to sign
// in, looks at registration with its count-down running, goes back and signs in as the demo
// user; the login is stored when the app ends.
#include "../cinema/AppProcess.h"

namespace {

class AccountDrive : public apptest::AppProcess {
protected:
    void SetUp() override
    {
        AppProcess::SetUp();
        startApp();
    }
};

} // namespace

TEST_F(AccountDrive, GuestLooksAtRegistrationThenSignsInAsTheDemoUser)
{
    waitFor("找回密码");
    must({ { "tap", "注册" } });
    waitFor("注册后意味着你同意《使用协议》");
    // The loading box covers the form until the background configuration has answered.
    ASSERT_TRUE(waitGone("加载中..."));
    settle(); // and fades
    must({ { "tap", "输入手机号码" } });
    must({ { "type", "13712345678" } });
    must({ { "tap", "获取验证码" } });
    waitFor("59秒后重发");
    must({ { "tap", "登录" } });

    waitFor("找回密码");
    settle();
    must({ { "tap", " 输入手机号码" } });
    must({ { "type", "13800138000" } });
    must({ { "tap", " 请输入6-12位密码" } });
    must({ { "type", "123456" } });
    must({ { "tap", "登录" } });
    // Signed in, the screen goes back to the home (its brief "登录成功" tip is easy to miss on a
    // busy machine).
    EXPECT_TRUE(waitGone("找回密码")) << "the sign-in screen stayed";

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0);
    const Json stored = storedSettings();
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("username", ""), "13800138000");
    EXPECT_FALSE(stored.value("userCredential", "").empty());
    EXPECT_EQ(stored.value("userId", 0), 10001);
}
