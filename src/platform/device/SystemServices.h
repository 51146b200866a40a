#pragma once
// Small system services: the general pasteboard, the system URL handlers (dialler, settings
// pages), the maps app and a sound player.
#include "Location.h"
#include <memory>
#include <string>
#include <vector>

// The general pasteboard (text). On the desktop the text also goes to the system clipboard.
class Pasteboard {
public:
    static Pasteboard& general();
    void setString(const std::string& text);
    std::string string() const;
    void resetForTesting();

private:
    std::string _text;
};

// Handlers in the Application's URL registry for what the system itself opens:
//  - "tel:" and "telprompt:": asks "呼叫 <number>?" (取消 / 呼叫); a confirmed call is
//    recorded (no telephone here);
//  - "prefs:" and "app-settings:": the settings pages, recorded.
// The update link and other web pages are http(s), which the Application sends to the browser.
class SystemURLHandlers {
public:
    static void install();
    static const std::vector<std::string>& dialledNumbers();
    static const std::vector<std::string>& openedSettings();
    static void resetForTesting();
    // The URL of this app's own settings page.
    static constexpr const char* kOpenSettingsURLString = "app-settings:";
};

struct MapItem {
    bool isCurrentLocation = false;
    LocationCoordinate coordinate;
    std::string name;
    static MapItem forCurrentLocation() { return MapItem { true, {}, {} }; }
};

struct MapsLaunchOptions {
    std::string directionsMode;   // kDirectionsModeDriving, ...
    bool showsTraffic = false;
};

inline constexpr const char* kDirectionsModeDriving = "MKLaunchOptionsDirectionsModeDriving";

// The system maps app. On the desktop directions open as a web map's directions page in the
// browser (through Application::openURL); every call is recorded for tests.
class Maps {
public:
    struct Call {
        std::vector<MapItem> items;
        MapsLaunchOptions options;
        std::string webURL;
    };
    static bool openMapsWithItems(const std::vector<MapItem>& items, const MapsLaunchOptions& options);
    static const std::vector<Call>& calls();
    static void resetForTesting();
};

// A sound loaded from a file. Nothing is played here: the app loads its scan beep but no
// caller plays it.
class AudioPlayer {
public:
    // nullptr (and an error text) when the file cannot be read.
    static std::shared_ptr<AudioPlayer> createWithContentsOfFile(const std::string& path, std::string* error = nullptr);
    bool prepareToPlay() { return !_data.empty(); }
    bool play();
    int playCount() const { return _plays; }
    std::size_t size() const { return _data.size(); }

private:
    std::string _data;
    int _plays = 0;
};
