// The built app, run headless as its own process against the dev server's HTTP front door on a
// loopback address of its own, draws the home screen of the cinema stored in its settings: its
// name as the title over the cinema's films. The stored cinema is a guest's pick, so the home
// shows it (after the cinema's intro) instead of asking for a sign-in. Its "--help" stops before
// anything starts.
#include "../support/DevServerProcess.h"
#include "../support/app/ProcessBinaries.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Bright pixels (the white label text) in a band of the screenshot, in pixels.
struct Ink {
    int count = 0;
    int minX = 1 << 30;
    int maxX = -1;
};

Ink inkIn(const QImage& img, int top, int bottom, int left = 0, int right = 1 << 30)
{
    Ink ink;
    for (int y = std::max(0, top); y < std::min(img.height(), bottom); ++y)
        for (int x = std::max(0, left); x < std::min(img.width(), right); ++x) {
            QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
            }
        }
    return ink;
}

} // namespace

TEST(HeadlessApp, DrawsTheStoredCinemaAgainstTheDevServer)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    {
        QFile settings(home.filePath("settings.json"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"userCinema": "101", "userCinemaName": "星光影城（东直门店）", "notloginCinemaid": "101"})");
        settings.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    zqtest::DevServerProcess server;
    std::string why;
    ASSERT_TRUE(server.start(zentiqDevserverBinary(), { "--quiet" }, &why)) << why;
    const QString host = QString::fromStdString(server.host());

    const QString shot = home.filePath("home.png");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTIQ_HOME", home.path());
    env.insert("ZENTIQ_TICKET_HOST", host);
    env.insert("ZENTIQ_CONTENT_HOST", host);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The picture is taken a given time after the start; a busy machine may not have reached the
    // home by then, so a picture without the title is taken again, later.
    std::string output;
    QImage img;
    Ink ink;
    for (const char* after : { "4.5", "15", "45" }) {
        QProcess app;
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.setProcessEnvironment(env);
        app.start(zentiqAppBinary(), { "--screenshot", shot, "--after", after });
        ASSERT_TRUE(app.waitForFinished(120000));
        output = app.readAll().toStdString();
        ASSERT_EQ(app.exitStatus(), QProcess::NormalExit) << output;
        ASSERT_EQ(app.exitCode(), 0) << output;
        img = QImage(shot);
        ASSERT_FALSE(img.isNull());
        // Past the intro's count-down, the cinema's name as the home's title, drawn centred across
        // the top (50 points down, between the corner buttons).
        ink = inkIn(img, 96, 140, 140, 610);
        if (ink.count > 500)
            break;
    }
    // It talked to this server: the version check was answered.
    EXPECT_NE(output.find("\"available\""), std::string::npos) << output;
    ASSERT_EQ(img.size(), QSize(750, 1334));
    EXPECT_GT(ink.count, 500);
    EXPECT_GT(ink.maxX - ink.minX, 2 * 120);
    EXPECT_LT(std::abs((ink.minX + ink.maxX) / 2 - img.width() / 2), 20);
}

// "--help" prints the options and the environment the app reads and exits at once: no app
// starts, no data folder is made or written (neither ZENTIQ_HOME nor the default one).
TEST(HeadlessApp, HelpPrintsTheOptionsAndTouchesNoSettings)
{
    QTemporaryDir home, xdg;
    ASSERT_TRUE(home.isValid() && xdg.isValid());
    for (const char* flag : { "--help", "-h" }) {
        SCOPED_TRACE(flag);
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTIQ_HOME", home.path());
        env.insert("XDG_DATA_HOME", xdg.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        app.setProcessEnvironment(env);
        app.start(zentiqAppBinary(), { flag });
        const bool finished = app.waitForFinished(30000);
        if (!finished) {
            app.kill();
            app.waitForFinished(5000);
        }
        ASSERT_TRUE(finished) << "the app started instead of printing its help";
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
        const std::string out = app.readAllStandardOutput().toStdString();
        for (const char* listed : { "--screenshot FILE", "--after SECONDS", "--size WxH", "--drive", "--window", "--help",
                                    "ZENTIQ_HOME", "ZENTIQ_TICKET_HOST", "ZENTIQ_CONTENT_HOST", "ZENTIQ_PHOTOS",
                                    "ZENTIQ_SIMULATE_APPS", "ZENTIQ_KEY_" })
            EXPECT_NE(out.find(listed), std::string::npos) << listed << " missing from:\n" << out;
        EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        EXPECT_TRUE(QDir(xdg.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}
