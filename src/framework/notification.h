#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace venue {

// An ordered list of listeners, each a method of a component:
//   hub.onLevelStarted.add(*this, &LevelManager::OnLevelStarted);
// - adding appends: the same method of the same component added twice runs twice;
// - removing takes out the most recently added matching entry;
// - raising calls the listeners in the order of subscription, over the list as it stood when
//   raising began, and never calls a listener whose component has been destroyed.
template <class... Args>
class Notification {
public:
    template <class C>
    void add(C& owner, void (C::*method)(Args...)) {
        entries_.push_back({engine::Ref<engine::Component>(&owner), keyOf(method),
                            [method](engine::Component& c, Args... args) {
                                (static_cast<C&>(c).*method)(args...);
                            }});
    }

    template <class C>
    void remove(C& owner, void (C::*method)(Args...)) {
        const Key key = keyOf(method);
        const engine::Component* self = &owner;
        for (size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].owner.get() == self && entries_[i].method == key) {
                entries_.erase(entries_.begin() + static_cast<long>(i));
                return;
            }
    }

    void raise(Args... args) const {
        const std::vector<Entry> listeners = entries_;
        for (const Entry& e : listeners)
            if (engine::Component* c = e.owner.get()) e.call(*c, args...);
    }

    size_t listenerCount() const { return entries_.size(); }

private:
    // Member function pointers cannot be ordered or hashed, but their bytes can be compared.
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static Key keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    struct Entry {
        engine::Ref<engine::Component> owner;
        Key method;
        std::function<void(engine::Component&, Args...)> call;
    };
    std::vector<Entry> entries_;
};

}  // namespace venue
