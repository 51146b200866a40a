/*
 * Exercises the settings store. UserDefaults keeps typed values in a JSON file located by Paths,
 * and all changes made in one turn share a single write queued on the main RunLoop. synchronize
 * writes at once, and so does destroying a store that still holds changes. The tests check what
 * reached disk by reopening the store, either through resetStandard or through a new UserDefaults
 * on the same path. The crash cases use a leftover temp file, a forked child killed mid-write, and
 * a child process that exits before the loop turns.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads the whole file as bytes; a missing file gives an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists regular files only, so the test can count what sits in a case's folder.
QStringList filesIn(const std::string& dir)
{
    return QDir(QString::fromStdString(dir)).entryList(QDir::Files);
}

} // namespace

TEST(UserDefaults, ValuesOfEachKindSurviveARestart)
{
    auto& d = UserDefaults::standard();
    d.setString("credential", "abc");
    d.setInteger("count", 42);
    d.setDouble("ratio", 0.5);
    d.setBool("flag", true);
    d.setObject("user", Json { { "id", 7 }, { "name", "小明" } });
    d.setString("gone", "x");
    // Setting and then removing a key must leave no trace of it after reopening.
    d.removeObject("gone");
    // Lets the queued write run before the store is reopened.
    RunLoop::main().runUntilIdle();

    UserDefaults::resetStandard();
    auto& r = UserDefaults::standard();
    EXPECT_EQ(r.stringForKey("credential"), "abc");
    EXPECT_EQ(r.integerForKey("count"), 42);
    EXPECT_DOUBLE_EQ(r.doubleForKey("ratio"), 0.5);
    EXPECT_TRUE(r.boolForKey("flag"));
    EXPECT_EQ(r.objectForKey("user")["name"], "小明");
    EXPECT_FALSE(r.hasKey("gone"));
    // A missing key reads back as JSON null.
    EXPECT_TRUE(r.objectForKey("gone").is_null());
}

TEST(UserDefaults, ReadsAcrossKindsAsThePlatformDoes)
{
    auto& d = UserDefaults::standard();
    d.setInteger("n", 12);
    d.setString("s", "34");
    d.setString("word", "abc");
    d.setDouble("f", 2.5);
    // Numbers read as strings in plain decimal form. Strings of digits read as integers, while
    // other strings and missing keys read as 0.
    EXPECT_EQ(d.stringForKey("n"), "12");
    EXPECT_EQ(d.stringForKey("f"), "2.5");
    EXPECT_EQ(d.integerForKey("s"), 34);
    EXPECT_EQ(d.integerForKey("word"), 0);
    EXPECT_EQ(d.integerForKey("missing"), 0);
    EXPECT_FALSE(d.stringForKey("missing").has_value());
    EXPECT_FALSE(d.boolForKey("missing"));
    // A nonzero integer reads as true.
    EXPECT_TRUE(d.boolForKey("n"));
}

TEST(UserDefaults, ChangesInOneTurnAreWrittenOnceSoonAfterAndOwnerOnly)
{
    auto& d = UserDefaults::standard();
    auto path = Paths::settingsFile();
    d.setString("a", "1");
    d.setString("b", "2");
    // Both sets only queued a write, so the file must not exist yet.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "written before the run loop turned";
    // The two sets leave a single queued call on the loop.
    EXPECT_EQ(RunLoop::main().pendingCount(), 1u) << "changes in one turn must share one write";
    RunLoop::main().runUntilIdle();

    auto stored = json::parse(readFile(path));
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["a"], "1");
    EXPECT_EQ((*stored)["b"], "2");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mode bits show the file is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(UserDefaults, WhatTheFileAlreadyHoldsIsNotWrittenAgain)
{
    auto& d = UserDefaults::standard();
    auto path = QString::fromStdString(Paths::settingsFile());
    d.setString("cinema", "101");
    RunLoop::main().runUntilIdle();
    // Deleting the file makes any further write visible, because it would bring the file back.
    ASSERT_TRUE(QFile::remove(path)); // any later write would bring it back

    d.setString("cinema", "101");
    d.removeObject("never-set");
    // Setting the stored value again, or removing an absent key, queues nothing.
    EXPECT_EQ(RunLoop::main().pendingCount(), 0u) << "the same value, or removing what is not there, changes nothing";
    // With nothing unsaved, synchronize still reports success, and the file stays absent.
    EXPECT_TRUE(d.synchronize());
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(QFile::exists(path));

    // A change saved at once is not written a second time by the write it had queued.
    d.setString("cinema", "102");
    // synchronize writes 102 at once. The write queued by the set then has nothing to save, so the
    // deleted file stays gone.
    EXPECT_TRUE(d.synchronize());
    EXPECT_EQ((*json::parse(readFile(path.toStdString())))["cinema"], "102");
    ASSERT_TRUE(QFile::remove(path));
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(d.hasUnsavedChanges());
}

TEST(UserDefaults, SynchronizeWritesAtOnceAndAPendingWriteStillHappensAfterTheLoopIsReset)
{
    auto& d = UserDefaults::standard();
    d.setString("token", "t1");
    EXPECT_TRUE(d.synchronize());
    EXPECT_EQ((*json::parse(readFile(Paths::settingsFile())))["token"], "t1");

    // A test harness (or driver switch) dropping queued calls must not stop later writes.
    d.setString("token", "t2");
    // Switching the driver drops the write queued for t2, so the next set must queue a new write
    // that still carries t2.
    RunLoop::useVirtualDriver();
    d.setString("other", "x");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ((*json::parse(readFile(Paths::settingsFile())))["token"], "t2");
}

TEST(UserDefaults, AStoreGoingAwayWritesWhatItHolds)
{
    auto path = Paths::dataHome() + "/other.json";
    {
        // A store on a path of its own, apart from the standard one.
        UserDefaults d(path);
        d.setString("login", "kept");
    } // closed before the run loop turned, as at exit
    RunLoop::main().runUntilIdle();
    // A fresh store reads the value back, showing that the store being destroyed wrote it.
    UserDefaults again(path);
    EXPECT_EQ(again.stringForKey("login"), "kept");
}

TEST(UserDefaults, ABrokenFileIsSetAsideAndTheStoreStartsEmpty)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "truncated JSON", "{\"credential\": \"ab" },
        { "not an object", "[1, 2, 3]" },
        { "binary noise", std::string("\x00\xff\xfe{", 4) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the file count sees only that case's files.
        auto dir = Paths::dataHome() + "/" + c.name;
        QDir().mkpath(QString::fromStdString(dir));
        auto path = dir + "/settings.json";
        writeFile(path, c.bytes);

        std::vector<std::string> lines;
        // Captures log lines so the test can check that opening the broken file logs exactly once.
        Log::setSink([&](const std::string& l) { lines.push_back(l); });
        UserDefaults d(path);
        Log::resetSink();

        EXPECT_FALSE(d.hasKey("credential"));
        EXPECT_EQ(lines.size(), 1u);
        auto files = filesIn(dir);
        ASSERT_EQ(files.size(), 1) << files.join(",").toStdString();
        // The broken file has been renamed with a suffix after "settings.json.", so no
        // settings.json remains until the next write.
        EXPECT_TRUE(files[0].startsWith("settings.json.")) << files[0].toStdString();
        EXPECT_EQ(readFile(dir + "/" + files[0].toStdString()), c.bytes) << "the broken file is kept for inspection";

        d.setString("credential", "new");
        RunLoop::main().runUntilIdle();
        // The next write puts a readable file back at the original path.
        EXPECT_EQ(UserDefaults(path).stringForKey("credential"), "new");
    }
}

TEST(UserDefaults, APartialTempFileLeftByACrashIsIgnored)
{
    auto path = Paths::settingsFile();
    {
        UserDefaults d(path);
        d.setString("credential", "before");
        d.synchronize();
    }
    // A torn temp file next to the settings file.
    writeFile(path + ".tmp", "{\"credential\": \"aft");
    UserDefaults::resetStandard();
    // Opening keeps the last complete value and deletes the leftover temp file.
    EXPECT_EQ(UserDefaults::standard().stringForKey("credential"), "before");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".tmp")));
}

TEST(UserDefaults, AProcessKilledWhileWritingLeavesTheLastCompleteFile)
{
    auto path = Paths::dataHome() + "/killed.json";
    {
        UserDefaults d(path);
        d.setString("credential", "old");
        d.synchronize();
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Rewrite a large store in a loop until killed; tell the parent after the first write.
        ::close(ready[0]);
        UserDefaults d(path);
        // 2 << 20 = 2097152 bytes of padding, making each write long enough for the kill to have a
        // chance to land inside one.
        std::string big(2 << 20, 'x');
        bool told = false;
        // The child never leaves this loop; only the parent's SIGKILL ends it.
        for (long i = 0;; ++i) {
            d.setString("credential", "new" + std::to_string(i));
            d.setString("padding", big);
            d.synchronize();
            // One byte on the pipe tells the parent that a complete file holding a new value is on
            // disk.
            if (!told) {
                (void)!::write(ready[1], "r", 1);
                told = true;
            }
        }
    }
    ::close(ready[1]);
    char c;
    // Blocks until the child has written once, so the file already holds a new value when the kill
    // comes.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    auto stored = json::parse(readFile(path));
    ASSERT_TRUE(stored) << "settings file torn by the kill";
    UserDefaults after(path);
    auto credential = after.stringForKey("credential");
    ASSERT_TRUE(credential);
    // Whichever write survived, the credential starts with "new" and the padding is whole, so the
    // file was never left half written.
    EXPECT_EQ(credential->rfind("new", 0), 0u);
    EXPECT_EQ(after.stringForKey("padding")->size(), std::size_t(2 << 20));
}

// Run in a child process by the test below: changes the store and exits at once, before the
// run loop turns, as a window closed right after a login would.
TEST(UserDefaultsExitChild, SetAndExit)
{
    // Empty when the test is run directly, so it skips unless the parent test started it with this
    // variable set.
    auto home = qEnvironmentVariable("ZQ_EXIT_CHILD_HOME").toStdString();
    if (home.empty())
        GTEST_SKIP() << "only as a child of UserDefaults.AChangeMadeJustBeforeExitIsWritten";
    Paths::setDataHomeForTesting(home);
    UserDefaults::resetStandard();
    UserDefaults::standard().setString("userCredential", "written-at-exit");
    // std::exit ends the process before the loop turns, so the queued write never runs from the
    // loop; the value must still reach disk on the way out.
    std::exit(0);
}

TEST(UserDefaults, AChangeMadeJustBeforeExitIsWritten)
{
    auto home = Paths::dataHome() + "/child";
    QDir().mkpath(QString::fromStdString(home));
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ZQ_EXIT_CHILD_HOME", QString::fromStdString(home));
    child.setProcessEnvironment(env);
    // Runs this same test binary, filtered to the child test alone.
    child.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=UserDefaultsExitChild.SetAndExit" });
    ASSERT_TRUE(child.waitForFinished(60000));
    // The child's stderr is attached to explain a failing exit code.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    // The child used this folder as its data home, so its settings file is here.
    UserDefaults after(home + "/settings.json");
    EXPECT_EQ(after.stringForKey("userCredential"), "written-at-exit");
}
