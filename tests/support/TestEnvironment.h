#pragma once
// Test-wide set-up: virtual run loop, a temporary data folder per test, the device in its
// default state and the settings store read afresh.
#include <gtest/gtest.h>
#include <string>

namespace zqtest {

class Environment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Before each test: virtual driver, new temporary ZENTIQ_HOME, device defaults, fresh settings.
class PerTestReset : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;
};

// The current test's data folder.
const std::string& dataHome();

} // namespace zqtest
