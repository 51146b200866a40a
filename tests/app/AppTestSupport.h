#pragma once
// Small helpers shared by the app's tests.
#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <string>
#include <vector>

namespace apptest {

// Records the named notifications, in the order they are posted.
struct Posted {
    std::string name;
    Json userInfo;
};

class NotificationLog {
public:
    explicit NotificationLog(const std::vector<std::string>& names)
    {
        for (const auto& n : names)
            NotificationCenter::defaultCenter().addObserver(_owner, n, [this](const Notification& note) {
                posted.push_back({ note.name, note.userInfo });
            });
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& p : posted)
            out.push_back(p.name);
        return out;
    }
    std::vector<Posted> posted;

private:
    std::shared_ptr<int> _owner = std::make_shared<int>(0);
};

} // namespace apptest
