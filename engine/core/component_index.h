#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"

namespace engine {

// The components of one type in a scene (Scene::componentsOf), kept as they are attached and
// destroyed rather than found by walking the scene. Order is the scene's: by entity creation,
// then by attachment on the entity, as a walk over scene.entities() would meet them. Holds every
// component of the type that has not begun its destruction, active or not.
class ComponentIndexBase {
public:
    virtual ~ComponentIndexBase() = default;
    virtual void add(Component& c) = 0;
    virtual void remove(Component& c) = 0;
};

template <class T>
class ComponentIndex final : public ComponentIndexBase {
public:
    const std::vector<T*>& items() const { return items_; }

    void add(Component& c) override {
        if (!c.is<T>()) return;
        T* t = static_cast<T*>(&c);
        // Nearly always the last: a new entity, or a component added to the newest.
        auto pos = items_.end();
        if (!items_.empty() && before(*t, *items_.back()))
            pos = std::upper_bound(items_.begin(), items_.end(), t,
                                   [](const T* a, const T* b) { return before(*a, *b); });
        items_.insert(pos, t);
    }
    void remove(Component& c) override {
        if (!c.is<T>()) return;
        auto it = std::find(items_.begin(), items_.end(), static_cast<T*>(&c));
        if (it != items_.end()) items_.erase(it);
    }

private:
    static bool before(const T& a, const T& b) {
        const uint64_t ea = a.entity().serial(), eb = b.entity().serial();
        return ea != eb ? ea < eb : a.attachSerial() < b.attachSerial();
    }
    std::vector<T*> items_;
};

}  // namespace engine
