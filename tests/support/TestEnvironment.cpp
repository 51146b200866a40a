/*
 * Puts the run loop on its virtual driver for the whole run and gives each test a new temporary
 * data folder and reset singletons. currentDir owns the folder and currentPath holds its path,
 * which dataHome returns. Replacing currentDir at the next test's start, or resetting it at
 * teardown, deletes the previous folder, so the end-of-test hook drains the run loop and flushes
 * settings first.
 */
#include "TestEnvironment.h"

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageFetcher.h"
#include "platform/net/Reachability.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace zqtest {

namespace {
std::unique_ptr<QTemporaryDir> currentDir;
std::string currentPath;
} // namespace

const std::string& dataHome() { return currentPath; }

void Environment::SetUp() { RunLoop::useVirtualDriver(); }

void Environment::TearDown()
{
    // Write pending settings while their folder still exists (the store also writes at exit).
    UserDefaults::standard().synchronize();
    currentDir.reset();
}

void PerTestReset::OnTestStart(const testing::TestInfo&)
{
    RunLoop::useVirtualDriver();
    currentDir = std::make_unique<QTemporaryDir>();
    currentPath = currentDir->path().toStdString();
    Paths::setDataHomeForTesting(currentPath);
    Device::current().resetForTesting();
    UserDefaults::resetStandard();
    HttpClient::shared().resetForTesting();
    ImageFetcher::shared().cancelAll();
    ImageFetcher::shared().clearMemoryCache();
    // Each test starts with the network reported as reachable over WiFi.
    Reachability::shared().setStateForTesting(Reachability::WiFi);
}

void PerTestReset::OnTestEnd(const testing::TestInfo&)
{
    // Let background jobs finish before their folder goes away.
    RunLoop::main().runUntilIdle();
    UserDefaults::standard().synchronize();
    Log::resetSink();
}

} // namespace zqtest
