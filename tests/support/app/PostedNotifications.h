/*
 * Subscribes one callback per watched name on the default centre; each posting appends its name
 * and its user info to two parallel vectors, so names[i] and infos[i] always come from the same
 * posting, in posting order.
 */
#pragma once
// Records the named notifications as they are posted, in order, with their user info.
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace zqtest {

class PostedNotifications {
public:
    explicit PostedNotifications(std::initializer_list<const char*> watched)
    {
        for (const char* name : watched)
            NotificationCenter::defaultCenter().addObserver(_token, name, [this, name](const Notification& n) {
                names.push_back(name);
                infos.push_back(n.userInfo);
            });
    }
    // Counts how often one name was recorded, e.g. 2 after two postings of it.
    size_t count(const std::string& name) const { return size_t(std::count(names.begin(), names.end(), name)); }
    std::vector<std::string> names;
    std::vector<Json> infos;

private:
    // The observer token passed to every addObserver call, shared by all the watched names.
    std::shared_ptr<int> _token = std::make_shared<int>(0);
};

} // namespace zqtest
