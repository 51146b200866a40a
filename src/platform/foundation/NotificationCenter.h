#pragma once
// In-process named notifications. Delivery is synchronous, in registration order.
// An observation ends when removed or when its owner's lifetime token has expired, so a
// destroyed screen is never called.
#include "Json.h"
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Notification {
    std::string name;
    std::any object;          // the posted object (sender or data), may be empty
    Json userInfo;            // null when none
    const void* sender = nullptr;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = std::uint64_t;

    static NotificationCenter& defaultCenter();

    // `owner` identifies the observer for removal and its lifetime: once it expires the
    // observation is dropped. `sender` filters to one sender (nullptr: any).
    template <typename T>
    ObserverId addObserver(const std::shared_ptr<T>& owner, const std::string& name, Handler handler,
                           const void* sender = nullptr)
    {
        return addObserver(std::weak_ptr<const void>(owner), owner.get(), name, std::move(handler), sender);
    }
    ObserverId addObserver(std::weak_ptr<const void> lifetime, const void* owner, const std::string& name,
                           Handler handler, const void* sender = nullptr);

    void removeObserver(ObserverId id);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    void post(const std::string& name, std::any object = {}, Json userInfo = nullptr, const void* sender = nullptr);

    std::size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        ObserverId id;
        std::weak_ptr<const void> lifetime;
        const void* owner;
        std::string name;
        Handler handler;
        const void* sender;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    ObserverId _nextId = 1;
};
