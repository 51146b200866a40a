/*
 * Implements the pasteboard, the system URL handlers, the maps launcher and the sound player. Each
 * keeps what it did in file-level state, which tests read back and clear through the
 * resetForTesting calls. install registers dial and openSettings in the Application's URL
 * registry, so those handlers run only after it has been called. Maps builds a directions URL for
 * the web map and opens it through the Application.
 */
#include "SystemServices.h"

#include "platform/ui/Application.h"
#include "platform/ui/SystemAlert.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>
#include <cstdio>

namespace {
std::vector<std::string> gDialled;
std::vector<std::string> gSettings;
std::vector<Maps::Call> gMapCalls;

bool hasSystemClipboard()
{
    // The offscreen and minimal platforms have no real clipboard, so under them, or with no
    // application, the pasteboard keeps its text only in _text.
    return QGuiApplication::instance() && QGuiApplication::platformName() != "offscreen"
        && QGuiApplication::platformName() != "minimal";
}

std::string numberOf(const std::string& url)
{
    const auto colon = url.find(':');
    std::string rest = colon == std::string::npos ? url : url.substr(colon + 1);
    while (rest.rfind("//", 0) == 0)
        rest = rest.substr(2);
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(rest)).toStdString();
}

bool dial(const std::string& url)
{
    const std::string number = numberOf(url);
    // Only digits and the dialling signs make a telephone number.
    if (number.empty() || number.find_first_not_of("0123456789+-*#,; ") != std::string::npos)
        return false;
    // The number is captured by value because the callback runs after dial returns, and only the
    // second button, index 1, records it.
    auto alert = SystemAlert::create(number, "", { "取消", "呼叫" }, [number](SystemAlert&, long index) {
        if (index == 1)
            gDialled.push_back(number);
    });
    alert->show();
    // True means the URL was handled, whatever the user then picks.
    return true;
}

bool openSettings(const std::string& url)
{
    // Any settings URL is accepted and recorded as given.
    gSettings.push_back(url);
    return true;
}

std::string coordinateText(const LocationCoordinate& c)
{
    char buffer[64];
    // Six decimals are kept, so latitude 39.9 and longitude 116.4 give "39.900000,116.400000".
    std::snprintf(buffer, sizeof buffer, "%.6f,%.6f", c.latitude, c.longitude);
    return buffer;
}
} // namespace

// ---- Pasteboard

Pasteboard& Pasteboard::general()
{
    static Pasteboard board;
    return board;
}

void Pasteboard::setString(const std::string& text)
{
    _text = text;
    if (hasSystemClipboard())
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string Pasteboard::string() const
{
    if (hasSystemClipboard())
        return QGuiApplication::clipboard()->text().toStdString();
    return _text;
}

void Pasteboard::resetForTesting() { _text.clear(); }

// ---- SystemURLHandlers

void SystemURLHandlers::install()
{
    auto& app = Application::shared();
    app.registerURLHandler("tel", dial);
    app.registerURLHandler("telprompt", dial);
    app.registerURLHandler("prefs", openSettings);
    app.registerURLHandler("app-settings", openSettings);
}

const std::vector<std::string>& SystemURLHandlers::dialledNumbers() { return gDialled; }
const std::vector<std::string>& SystemURLHandlers::openedSettings() { return gSettings; }

void SystemURLHandlers::resetForTesting()
{
    gDialled.clear();
    gSettings.clear();
}

// ---- Maps

bool Maps::openMapsWithItems(const std::vector<MapItem>& items, const MapsLaunchOptions& options)
{
    if (items.empty())
        return false;
    // The route runs from the first item to the last; the current location is the device's
    // position when known, else left for the map page to ask.
    auto pointOf = [](const MapItem& item) -> std::string {
        if (!item.isCurrentLocation)
            return coordinateText(item.coordinate);
        // The current location comes from ZENTIQ_LOCATION when that parses, and otherwise the
        // point stays empty.
        if (auto p = EnvironmentLocationProvider::parse(std::getenv("ZENTIQ_LOCATION") ? std::getenv("ZENTIQ_LOCATION") : ""))
            return coordinateText(*p);
        return {};
    };
    // With one item there is no start point, so the route is ";" followed by the destination.
    const std::string from = items.size() > 1 ? pointOf(items.front()) : std::string();
    const std::string to = pointOf(items.back());
    // An empty or driving mode picks the car engine, and any other mode picks the foot engine.
    const std::string engine = options.directionsMode == kDirectionsModeDriving || options.directionsMode.empty()
        ? "fossgis_osrm_car" : "fossgis_osrm_foot";
    // The whole "from;to" pair is percent-encoded into one query value.
    const std::string url = "https://www.openstreetmap.org/directions?engine=" + engine + "&route="
        + QUrl::toPercentEncoding(QString::fromStdString(from + ";" + to)).toStdString();
    gMapCalls.push_back({ items, options, url });
    Application::shared().openURL(url);
    return true;
}

const std::vector<Maps::Call>& Maps::calls() { return gMapCalls; }

void Maps::resetForTesting() { gMapCalls.clear(); }

// ---- AudioPlayer

std::shared_ptr<AudioPlayer> AudioPlayer::createWithContentsOfFile(const std::string& path, std::string* error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "无法读取声音文件";
        return nullptr;
    }
    auto player = std::make_shared<AudioPlayer>();
    // The whole file is held in memory, and an empty file still makes a player whose play then
    // returns false.
    player->_data = file.readAll().toStdString();
    return player;
}

bool AudioPlayer::play()
{
    // Every call counts, even one with no data to play.
    ++_plays;
    return !_data.empty();
}
