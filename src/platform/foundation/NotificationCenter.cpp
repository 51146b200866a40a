/*
 * Keeps a list of shared observer entries. Each entry has a weak lifetime token, an owner pointer
 * for bulk removal, a name, a handler and an optional sender filter. post delivers to a snapshot
 * of matching entries, skipping any that were removed or whose lifetime expired, and prunes the
 * list afterwards. Entries are marked removed before they are erased, so a snapshot held by an
 * ongoing post sees the removal. No lock is taken here.
 */
#include "NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(std::weak_ptr<const void> lifetime, const void* owner,
                                                               const std::string& name, Handler handler,
                                                               const void* sender)
{
    // Observers that died without removing themselves go now, so the list does not grow.
    std::erase_if(_entries, [](auto& e) { return e->removed || e->lifetime.expired(); });
    // Ids come from a counter that only increases, so a removed id is not handed out again.
    auto e = std::make_shared<Entry>(Entry { _nextId++, std::move(lifetime), owner, name, std::move(handler), sender });
    _entries.push_back(e);
    return e->id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    // An ongoing post holds its own pointer to the entry and checks removed, so an observer
    // removed by an earlier handler in the same post is not called.
    for (auto& e : _entries)
        if (e->id == id)
            e->removed = true;
    std::erase_if(_entries, [](auto& e) { return e->removed; });
}

void NotificationCenter::removeObserver(const void* owner)
{
    for (auto& e : _entries)
        if (e->owner == owner)
            e->removed = true;
    std::erase_if(_entries, [](auto& e) { return e->removed; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name)
{
    for (auto& e : _entries)
        if (e->owner == owner && e->name == name)
            e->removed = true;
    std::erase_if(_entries, [](auto& e) { return e->removed; });
}

void NotificationCenter::post(const std::string& name, std::any object, Json userInfo, const void* sender)
{
    Notification n { name, std::move(object), std::move(userInfo), sender };
    // Snapshot: observers added during delivery wait for the next post; removed ones are skipped.
    std::vector<std::shared_ptr<Entry>> targets;
    for (auto& e : _entries)
        if (e->name == name && (!e->sender || e->sender == sender))
            targets.push_back(e);
    for (auto& e : targets) {
        if (e->removed)
            continue;
        auto alive = e->lifetime.lock();
        if (!alive) {
            e->removed = true;
            continue;
        }
        auto handler = e->handler;
        // alive keeps the observer's lifetime object from expiring during the call.
        handler(n);
    }
    std::erase_if(_entries, [](auto& e) { return e->removed || e->lifetime.expired(); });
}

std::size_t NotificationCenter::observerCount(const std::string& name) const
{
    // Counts only entries that are neither removed nor expired, even before they have been pruned.
    return std::count_if(_entries.begin(), _entries.end(),
                         [&](auto& e) { return e->name == name && !e->removed && !e->lifetime.expired(); });
}
