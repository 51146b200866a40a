// The one main of every test executable: a QGuiApplication (fonts and images need it),
// the virtual run loop, and a fresh temporary data folder for each test.
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new zqtest::Environment);
    testing::UnitTest::GetInstance()->listeners().Append(new zqtest::PerTestReset);
    return RUN_ALL_TESTS();
}
