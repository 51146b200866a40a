/*
 * Tests the Device facts and their setters, the vendor identifier stored in the data folder, the
 * standard Paths, and lookup of Resources by name and type. Device::current() is a single shared
 * object, so resetForTesting is what returns it to its defaults. The same reset makes the
 * identifier be read again from its file, as after a restart.
 */
#include "platform/foundation/Device.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Uuid.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <fstream>
#include <gtest/gtest.h>

namespace {
// Accepts only the 8-4-4-4-12 uppercase hex form, so a lowercase identifier fails.
bool isUpperUuid(const std::string& s)
{
    static const QRegularExpression re("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    return re.match(QString::fromStdString(s)).hasMatch();
}
} // namespace

TEST(Device, DefaultsAndSettableFacts)
{
    auto& d = Device::current();
    EXPECT_EQ(d.systemVersion(), "9.3");
    EXPECT_DOUBLE_EQ(d.screenWidth(), 375);
    EXPECT_DOUBLE_EQ(d.screenHeight(), 667);
    EXPECT_DOUBLE_EQ(d.scale(), 2);
    ASSERT_TRUE(d.currentMode());
    EXPECT_DOUBLE_EQ(d.currentMode()->width, 750);
    EXPECT_DOUBLE_EQ(d.currentMode()->height, 1334);
    EXPECT_FALSE(d.machine().empty());
    EXPECT_FALSE(d.appVersion().empty());

    // The mode follows screen size times scale: the default is 375x667 at 2, giving 750x1334, and
    // 414 at scale 3 gives 1242.
    d.setScreenSize(414, 736);
    d.setScale(3);
    EXPECT_DOUBLE_EQ(d.currentMode()->width, 1242) << "the mode follows the screen unless set";
    // nullopt removes the mode instead of returning it to following the screen.
    d.setCurrentMode(std::nullopt);
    EXPECT_FALSE(d.currentMode());
    d.setSystemVersion("8.1");
    d.setMachine("iPhone7,2");
    EXPECT_EQ(d.systemVersion(), "8.1");
    EXPECT_EQ(d.machine(), "iPhone7,2");

    d.resetForTesting();
    EXPECT_EQ(d.systemVersion(), "9.3");
    EXPECT_DOUBLE_EQ(d.currentMode()->width, 750);
}

TEST(Device, VendorIdentifierIsMadeOnceAndKeptInTheDataFolder)
{
    auto first = Device::current().identifierForVendor();
    EXPECT_TRUE(isUpperUuid(first)) << first;
    Device::current().resetForTesting();
    EXPECT_EQ(Device::current().identifierForVendor(), first) << "a restart must keep the identifier";

    // A damaged file gives a new valid identifier instead of garbage.
    std::ofstream(Paths::dataHome() + "/vendor-id", std::ios::trunc) << "garbage";
    // The file now holds text that is no identifier, so the reset must lead to a fresh,
    // well-formed identifier.
    Device::current().resetForTesting();
    auto second = Device::current().identifierForVendor();
    EXPECT_TRUE(isUpperUuid(second)) << second;
    EXPECT_NE(second, first);
    EXPECT_NE(Uuid::make(), Uuid::make());
}

TEST(Paths, FoldersLiveInTheDataHomeAndResourcesAreFoundByNameAndType)
{
    auto home = Paths::dataHome();
    EXPECT_EQ(Paths::settingsFile(), home + "/settings.json");
    EXPECT_EQ(Paths::cachesDir(), home + "/Caches");
    EXPECT_TRUE(QDir(QString::fromStdString(Paths::cachesDir())).exists());
    EXPECT_TRUE(QDir(QString::fromStdString(Paths::documentsDir())).exists());

    // A resources folder of our own, so the test does not depend on which pictures exist.
    auto res = home + "/res";
    // These files exist under res only, so the lookups below cannot find unrelated resources.
    QDir().mkpath(QString::fromStdString(res + "/images"));
    std::ofstream(res + "/JSBridge.js") << "bridge();";
    std::ofstream(res + "/images/loading_1.png") << "PNG";
    qputenv("ZENTIQ_RESOURCES", QByteArray::fromStdString(res));

    struct Case {
        std::string name, type;
        std::optional<std::string> data;
    };
    // The type is appended as ".type", and an empty type means the name already carries its
    // extension. A missing file gives nullopt. "../settings" gives nullopt even though
    // settings.json exists one level up, and so does an absolute path.
    const Case cases[] = {
        { "JSBridge", "js", "bridge();" },
        { "JSBridge.js", "", "bridge();" },
        { "loading_1", "png", "PNG" },
        { "missing", "png", std::nullopt },
        { "../settings", "json", std::nullopt },
        { "/etc/passwd", "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + "." + c.type);
        EXPECT_EQ(Resources::data(c.name, c.type), c.data);
    }
    EXPECT_EQ(Resources::text("JSBridge", "js"), "bridge();");
    // The variable is cleared so later tests use the default resource folder.
    qunsetenv("ZENTIQ_RESOURCES");
}
