/*
 * Maps the running device's machine code to a model index and name, and sorts its screen into size
 * classes. deviceVersion looks the current code up in deviceNamesByCode and falls back to index 0,
 * and nameAtIndex turns the index into text, so an unlisted device reads as "Simulator".
 * resolutionSize classes the screen by its longer side, and deviceSize reports 4 whenever isZoomed
 * holds.
 */
#include "GetDeviceName.h"

#include "platform/foundation/Device.h"

#include <algorithm>
#include <array>

namespace {

// Indexed by the values in deviceNamesByCode. Entries 1 and 2 are null, so nameAtIndex answers
// nullopt for them. Several codes share one index, and indexes 23 and 24 both read "iPad Pro".
const std::array<const char*, 31> kNames = {
    "Simulator", nullptr, nullptr, "iPhone 4", "iPhone 4S", "iPhone 5", "iPhone 5C", "iPhone 5S",
    "iPhone 6", "iPhone 6 Plus", "iPhone 6S", "iPhone 6S Plus", "iPhone SE", "iPad 1", "iPad 2",
    "iPad Mini", "iPad 3", "iPad 4", "iPad Air", "iPad Mini 2", "iPad Air 2", "iPad Mini 3",
    "iPad Mini 4", "iPad Pro", "iPad Pro", "iPod Touch 1st Gen", "iPod Touch 2nd Gen",
    "iPod Touch 3rd Gen", "iPod Touch 4th Gen", "iPod Touch 5th Gen", "iPod Touch 6th Gen",
};

} // namespace

const std::map<std::string, int>& GetDeviceName::deviceNamesByCode()
{
    // A function-local static: built once on the first call, then shared by every later call.
    static const std::map<std::string, int> codes = {
        { "i386", 0 }, { "x86_64", 0 },
        { "iPhone3,1", 3 }, { "iPhone3,2", 3 }, { "iPhone3,3", 3 },
        { "iPhone4,1", 4 }, { "iPhone4,2", 4 }, { "iPhone4,3", 4 },
        { "iPhone5,1", 5 }, { "iPhone5,2", 5 },
        { "iPhone5,3", 6 }, { "iPhone5,4", 6 },
        { "iPhone6,1", 7 }, { "iPhone6,2", 7 },
        { "iPhone7,2", 8 }, { "iPhone7,1", 9 }, { "iPhone8,1", 10 }, { "iPhone8,2", 11 }, { "iPhone8,4", 12 },
        { "iPad1,1", 13 },
        { "iPad2,1", 14 }, { "iPad2,2", 14 }, { "iPad2,3", 14 }, { "iPad2,4", 14 },
        { "iPad2,5", 15 }, { "iPad2,6", 15 }, { "iPad2,7", 15 },
        { "iPad3,1", 16 }, { "iPad3,2", 16 }, { "iPad3,3", 16 },
        { "iPad3,4", 17 }, { "iPad3,5", 17 }, { "iPad3,6", 17 },
        { "iPad4,1", 18 }, { "iPad4,2", 18 }, { "iPad4,3", 18 },
        { "iPad4,4", 19 }, { "iPad4,5", 19 }, { "iPad4,6", 19 },
        { "iPad5,3", 20 }, { "iPad5,4", 20 },
        { "iPad4,7", 21 }, { "iPad4,8", 21 }, { "iPad4,9", 21 },
        { "iPad5,1", 22 }, { "iPad5,2", 22 },
        { "iPad6,7", 23 }, { "iPad6,8", 23 },
        { "iPad6,3", 24 }, { "iPad6,4", 24 },
        { "iPod1,1", 25 }, { "iPod2,1", 26 }, { "iPod3,1", 27 }, { "iPod4,1", 28 }, { "iPod5,1", 29 },
        { "iPod7,1", 30 },
    };
    return codes;
}

int GetDeviceName::deviceVersion()
{
    const auto& codes = deviceNamesByCode();
    // The whole code must match exactly. Any code missing from the map gives 0, the same index as
    // the simulator codes.
    auto it = codes.find(Device::current().machine());
    return it == codes.end() ? 0 : it->second;
}

std::optional<std::string> GetDeviceName::nameAtIndex(int index)
{
    if (index < 0 || index >= int(kNames.size()) || !kNames[index])
        return std::nullopt;
    return std::string(kNames[index]);
}

int GetDeviceName::resolutionSize()
{
    auto& d = Device::current();
    // Uses the longer side, so the class is the same in portrait and landscape. The match is
    // exact, so 480.5 or 812 gives 0.
    double h = std::max(d.screenWidth(), d.screenHeight());
    if (h == 480)
        return 1;
    if (h == 568)
        return 2;
    if (h == 667)
        return 3;
    if (h == 736)
        return 4;
    return 0;
}

bool GetDeviceName::isZoomed()
{
    auto& d = Device::current();
    auto mode = d.currentMode();
    if (!mode || d.screenWidth() <= 0)
        return false;
    // The display mode's width per point of screen width. For class 3, a ratio above the screen
    // scale counts as zoomed; for class 4, one below it does.
    double nativeScale = mode->width / d.screenWidth();
    int cls = resolutionSize();
    return (cls == 3 && nativeScale > d.scale()) || (cls == 4 && nativeScale < d.scale());
}

int GetDeviceName::deviceSize() { return isZoomed() ? 4 : resolutionSize(); }

std::string GetDeviceName::deviceName()
{
    std::string m = Device::current().machine();
    return (m == "x86_64" || m == "i386") ? "Simulator" : m;
}
