#pragma once
// The device model behind the request header's "clientBrand": the machine code (uname's
// `machine`) looked up in a fixed dictionary of codes, giving an index into the name table.
#include <map>
#include <optional>
#include <string>

class GetDeviceName {
public:
    // Machine code -> index; built on first use and kept.
    static const std::map<std::string, int>& deviceNamesByCode();
    // The running device's index; 0 ("Simulator") when its code is not listed.
    static int deviceVersion();
    // The name at an index of the table (0..30); nullopt for 1, 2 and out of range.
    static std::optional<std::string> nameAtIndex(int index);

    // Screen class: 1, 2, 3 or 4 for a height of 480, 568, 667 or 736 points, else 0.
    static int resolutionSize();
    static bool isZoomed();
    static int deviceSize();
    static std::string deviceName(); // the machine code, "Simulator" for x86_64 and i386
};
