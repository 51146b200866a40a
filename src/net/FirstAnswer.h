#pragma once
// Some client operations hand a reply that does not map to both callbacks, failure first. A
// caller that must act once per request takes the first: copies share one flag, and `take()`
// is true only on its first call.
#include <memory>
#include <utility>

class FirstAnswer {
public:
    bool take() const { return !std::exchange(*_taken, true); }

private:
    std::shared_ptr<bool> _taken = std::make_shared<bool>(false);
};
