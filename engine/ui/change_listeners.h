#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Who wants to hear of one value's changes: a UI element's text or fill, watched by the effects
// on its entity. Listeners run on the main thread, inside the setter, in the order added; one may
// remove itself (or another) while it runs. Each is told the value from before the change.
template <class V>
class ChangeListeners {
public:
    using Listener = std::function<void(const V& before)>;

    int add(Listener listener) {
        const int id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void remove(int id) {
        for (auto& entry : listeners_)
            if (entry.first == id) entry.second = nullptr;
    }
    void notify(const V& before) {
        const size_t count = listeners_.size();  // one added meanwhile hears the next change
        for (size_t i = 0; i < count; ++i)
            if (Listener fn = listeners_[i].second) fn(before);
        std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
