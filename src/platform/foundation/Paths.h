#pragma once
// The app's folders: the data folder ($ZENTIQ_HOME, else $XDG_DATA_HOME/zentiq or
// ~/.local/share/zentiq) with settings.json, Caches/ and Documents/; and the resources.
#include <optional>
#include <string>

namespace Paths {
std::string dataHome();          // created on first use
std::string settingsFile();      // dataHome()/settings.json
std::string cachesDir();         // dataHome()/Caches, created on first use
std::string documentsDir();      // dataHome()/Documents, created on first use
std::string resourcesDir();      // $ZENTIQ_RESOURCES, else resources/ beside the binary, else the source tree's
void setDataHomeForTesting(const std::string& path);
} // namespace Paths

namespace Resources {
// A resource by name and type ("loading_1", "png") or by a full name ("loading_1.png");
// also searches resources/images. nullopt when missing.
std::optional<std::string> pathFor(const std::string& name, const std::string& type = {});
std::optional<std::string> data(const std::string& name, const std::string& type = {});
std::optional<std::string> text(const std::string& name, const std::string& type = {});
} // namespace Resources
