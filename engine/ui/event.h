#pragma once
#include <functional>
#include <vector>

namespace engine::ui {

/// A list of listeners called in the order they were added. A listener may add listeners or
/// clear the list while it runs: the call works on the list as it was when it began.
class Event {
public:
    using Listener = std::function<void()>;
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke() const {
        auto copy = listeners_;
        for (auto& l : copy)
            if (l) l();
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine::ui
