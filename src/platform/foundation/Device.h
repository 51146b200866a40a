#pragma once
// The one owner of the device's facts; the UI layer's screen reads them from here.
#include <optional>
#include <string>

struct PixelSize {
    double width = 0;
    double height = 0;
};

class Device {
public:
    static Device& current();

    std::string machine() const;                 // uname's machine code, settable
    void setMachine(std::string machine);
    std::string systemVersion() const;           // "9.3" by default, settable
    void setSystemVersion(std::string version);
    std::string appVersion() const;              // the build's short version
    std::string identifierForVendor();           // upper-case UUID, made once, kept in the data folder

    double screenWidth() const { return _width; }
    double screenHeight() const { return _height; }
    double scale() const { return _scale; }
    void setScreenSize(double width, double height) { _width = width; _height = height; }
    void setScale(double scale) { _scale = scale; }
    std::optional<PixelSize> currentMode() const; // width × height × scale unless set otherwise
    void setCurrentMode(std::optional<PixelSize> mode) { _mode = mode; _modeSet = true; }

    void resetForTesting();

private:
    std::string _machine;
    std::string _systemVersion = "9.3";
    std::string _vendorId;
    double _width = 375;
    double _height = 667;
    double _scale = 2;
    std::optional<PixelSize> _mode;
    bool _modeSet = false;
};
