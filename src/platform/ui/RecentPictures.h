#pragma once
// A few pictures kept by key, the most recently used first; past the capacity the oldest goes.
#include <QImage>
#include <cstddef>
#include <list>
#include <utility>

template <class Key>
class RecentPictures {
public:
    explicit RecentPictures(std::size_t capacity) : _capacity(capacity) { }

    QImage* find(const Key& key)
    {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->first == key) {
                _entries.splice(_entries.begin(), _entries, it);
                return &_entries.front().second;
            }
        return nullptr;
    }
    QImage& put(const Key& key, QImage image)
    {
        _entries.emplace_front(key, std::move(image));
        if (_entries.size() > _capacity)
            _entries.pop_back();
        return _entries.front().second;
    }
    void clear() { _entries.clear(); }

private:
    std::list<std::pair<Key, QImage>> _entries;
    std::size_t _capacity;
};
