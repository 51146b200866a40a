/*
 * Resolves the app's writable folders and its resources folder from a test override, environment
 * variables and the home folder, creating the writable ones on every call. Resource lookups search
 * the resources root and three subfolders, using a listing of each folder cached once for the
 * process. Matching files are then read whole as raw bytes.
 */
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#ifndef ZENTIQ_DEFAULT_RESOURCES_DIR
#define ZENTIQ_DEFAULT_RESOURCES_DIR ""
#endif

namespace {
// Guards testingHome, which setDataHomeForTesting writes while dataHome may read it from another
// thread.
std::mutex homeLock;
std::string testingHome;

std::string ensureDir(const std::string& path)
{
    // mkpath also returns normally for a folder that already exists; the path is returned whatever
    // its result.
    QDir().mkpath(QString::fromStdString(path));
    return path;
}

std::string envValue(const char* name)
{
    auto v = qEnvironmentVariable(name);
    return v.toStdString();
}
} // namespace

namespace Paths {

std::string dataHome()
{
    std::string home;
    {
        std::lock_guard g(homeLock);
        // The override is copied under the lock so the environment lookups run unlocked; an empty
        // override counts as unset.
        home = testingHome;
    }
    if (home.empty())
        home = envValue("ZENTIQ_HOME");
    if (home.empty()) {
        auto xdg = envValue("XDG_DATA_HOME");
        if (xdg.empty()) {
            auto h = envValue("HOME");
            // With HOME=/home/u this gives /home/u/.local/share; an unset HOME falls back to Qt's
            // home path.
            xdg = (h.empty() ? QDir::homePath().toStdString() : h) + "/.local/share";
        }
        home = xdg + "/zentiq";
    }
    return ensureDir(home);
}

std::string settingsFile() { return dataHome() + "/settings.json"; }
std::string cachesDir() { return ensureDir(dataHome() + "/Caches"); }
std::string documentsDir() { return ensureDir(dataHome() + "/Documents"); }

std::string resourcesDir()
{
    auto env = envValue("ZENTIQ_RESOURCES");
    if (!env.empty())
        return env;
    if (QCoreApplication::instance()) {
        auto beside = QCoreApplication::applicationDirPath() + "/resources";
        if (QFileInfo(beside).isDir())
            return beside.toStdString();
    }
    return ZENTIQ_DEFAULT_RESOURCES_DIR;
}

void setDataHomeForTesting(const std::string& path)
{
    std::lock_guard g(homeLock);
    testingHome = path;
}

} // namespace Paths

namespace Resources {

namespace {

// The files of one resources folder. The resources do not change while the app runs, so each
// folder is listed once: looking up a picture's name tries up to ten file names in four
// folders, and asking the file system for each cost the start a few hundred lookups.
const std::unordered_set<std::string>& filesIn(const std::string& dir)
{
    static std::mutex lock;
    static std::unordered_map<std::string, std::unordered_set<std::string>> listed;
    std::lock_guard g(lock);
    // try_emplace adds an empty set only on the first request for dir, and the listing fills it
    // under the same lock, so no thread sees a half-filled set. The returned reference stays valid
    // because map nodes do not move.
    auto [it, fresh] = listed.try_emplace(dir);
    if (fresh)
        for (const auto& f : QDir(QString::fromStdString(dir)).entryList(QDir::Files | QDir::Hidden))
            it->second.insert(f.toStdString());
    return it->second;
}

} // namespace

std::optional<std::string> pathFor(const std::string& name, const std::string& type)
{
    // Names never leave the resources folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        return std::nullopt;
    if (type.find('/') != std::string::npos || type.find("..") != std::string::npos)
        return std::nullopt;
    std::string file = type.empty() ? name : name + "." + type;
    auto root = Paths::resourcesDir();
    // A name with a slash, such as "fonts/a.ttf", lies in a folder the cached listings do not
    // cover, so it is checked on disk instead.
    const bool nested = file.find('/') != std::string::npos;
    // The root comes before images, scripts and sounds, and the first folder holding the file
    // wins.
    for (const char* sub : { "", "/images", "/scripts", "/sounds" }) {
        auto candidate = root + sub + "/" + file;
        if (nested ? QFileInfo(QString::fromStdString(candidate)).isFile() : filesIn(root + sub).count(file) != 0)
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> data(const std::string& name, const std::string& type)
{
    auto p = pathFor(name, type);
    if (!p)
        return std::nullopt;
    QFile f(QString::fromStdString(*p));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto bytes = f.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<std::string> text(const std::string& name, const std::string& type) { return data(name, type); }

} // namespace Resources
