/*
 * Holds the process-wide device facts in one static instance: machine name, system version, app
 * version from the build macro, a vendor id kept in a file, and screen size, scale and mode.
 * Setters override the defaults, and resetForTesting restores them all.
 */
#include "Device.h"

#include "Paths.h"
#include "Uuid.h"

#include <QFile>
#include <QRegularExpression>
#include <sys/utsname.h>

#ifndef ZENTIQ_APP_VERSION
#define ZENTIQ_APP_VERSION "0.0.0"
#endif

namespace {
std::string unameMachine()
{
    struct utsname u {};
    if (uname(&u) == 0)
        return u.machine;
    return "unknown";
}

bool looksLikeUuid(const QString& s)
{
    // Matches only upper-case hex; the caller upper-cases the text before checking.
    static const QRegularExpression re("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    return re.match(s).hasMatch();
}
} // namespace

Device& Device::current()
{
    static Device device;
    return device;
}

// With no value set, uname is asked again on every call.
std::string Device::machine() const { return _machine.empty() ? unameMachine() : _machine; }
void Device::setMachine(std::string machine) { _machine = std::move(machine); }
std::string Device::systemVersion() const { return _systemVersion; }
void Device::setSystemVersion(std::string version) { _systemVersion = std::move(version); }
std::string Device::appVersion() const { return ZENTIQ_APP_VERSION; }

// Cached in memory after the first call. The id is read from dataHome/vendor-id when the trimmed,
// upper-cased text is a UUID. Otherwise a new id is made and written to that file. If the write
// fails, the new id still lasts for this process but is not kept on disk.
std::string Device::identifierForVendor()
{
    if (!_vendorId.empty())
        return _vendorId;
    auto path = QString::fromStdString(Paths::dataHome() + "/vendor-id");
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        auto text = QString::fromUtf8(f.readAll()).trimmed().toUpper();
        if (looksLikeUuid(text)) {
            _vendorId = text.toStdString();
            return _vendorId;
        }
    }
    auto id = Uuid::make();
    QFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write(QByteArray::fromStdString(id + "\n"));
        out.close();
    }
    _vendorId = id;
    return _vendorId;
}

std::optional<PixelSize> Device::currentMode() const
{
    // Once setCurrentMode has been called, its value wins, even nullopt. Otherwise, with the
    // defaults, the result is 375×2 = 750 by 667×2 = 1334.
    if (_modeSet)
        return _mode;
    return PixelSize { _width * _scale, _height * _scale };
}

void Device::resetForTesting() { *this = Device(); }
