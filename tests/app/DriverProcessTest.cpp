// `zentiq --drive` as a child process against the dev server on a loopback address of its own:
// the version switch offers an update, the script reads and photographs the dialog, dismisses
// it with a tap and waits for the home. Standard output carries nothing but answers, and the end
// of the input ends the app with status 0.
#include "../cinema/AppProcess.h"

#include <QImage>

namespace {

const std::string kCinemaName = "星光影城（东直门店）";

using apptest::contains;

class DriverProcess : public apptest::AppProcess {
protected:
    // The version switch offers an update.
    QStringList serverOptions() const override { return {"--offer-version", "99.0.0"}; }
    void SetUp() override
    {
        AppProcess::SetUp();
        // The current cinema as a user who picked it before would have it.
        writeSettings({{"userCinema", "101"}, {"userCinemaName", kCinemaName}});
        startApp();
    }
};

} // namespace

TEST_F(DriverProcess, DismissTheOfferedUpdateAndReachTheHome)
{
    // The dialog the version switch offers.
    Json a = waitFor("暂不更新");
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_EQ(a["view"]["text"], "暂不更新");

    a = ask({{"texts", true}});
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_TRUE(contains(a["texts"], "立即更新")) << a;
    EXPECT_TRUE(contains(a["texts"], "暂不更新")) << a;
    // The home lies under the dialog's blur, out of sight.
    EXPECT_FALSE(contains(a["texts"], kCinemaName)) << a;

    std::string dialogShot = home.filePath("update.png").toStdString();
    a = ask({{"screenshot", dialogShot}});
    EXPECT_EQ(a["ok"], true) << a;
    QImage shot(QString::fromStdString(dialogShot));
    EXPECT_EQ(shot.size(), QSize(750, 1334)); // 375 × 667 points at 2×

    // While the home's film carousel places itself on its first film, a cover takes every
    // touch: let it settle first.
    settle();
    a = must({{"tap", "暂不更新"}});
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_EQ(a["reached"], true) << a;
    EXPECT_EQ(a["view"]["text"], "暂不更新") << a;

    a = waitFor(kCinemaName);
    ASSERT_EQ(a["ok"], true) << a;
    a = ask({{"texts", true}});
    EXPECT_TRUE(contains(a["texts"], kCinemaName)) << a;
    EXPECT_FALSE(contains(a["texts"], "暂不更新")) << a;

    std::string homeShot = home.filePath("home.png").toStdString();
    EXPECT_EQ(ask({{"screenshot", homeShot}})["ok"], true);
    EXPECT_FALSE(QImage(QString::fromStdString(homeShot)).isNull());

    // A text nobody shows: refused, naming what is there.
    a = ask({{"tap", "立即更新"}});
    EXPECT_EQ(a["ok"], false) << a;
    EXPECT_NE(a.value("error", "").find(kCinemaName), std::string::npos) << a;

    // The end of the input quits with 0, and nothing but answers reached standard output.
    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs)) << app.readAllStandardError().toStdString();
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(app.readAllStandardOutput().toStdString(), "");
}
