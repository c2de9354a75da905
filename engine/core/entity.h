#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace engine {

class Scene;

// A scene object: name, tag, layer, active flag, transform and components. Owned by its scene;
// other code holds Ref<Entity>.
class Entity final : public Object {
public:
    Entity(Scene& scene, std::string name);
    ~Entity() override;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // Active flags: its own, and whether it and all its ancestors are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyed() const { return destroyPending_; }
    // Marks the entity to outlive the loading of another scene.
    void setSurvivesSceneLoad(bool survives) { survivesSceneLoad_ = survives; }
    bool survivesSceneLoad() const { return survivesSceneLoad_; }

    // Transform: local values are relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.euler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().euler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    // Product of the scales down the hierarchy (exact while rotations keep axes aligned).
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Turns +z towards a world point, keeping +y up.
    void lookAt(Vec3 point);
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // A stamp of the last change that may have moved this entity in the world: a change to its
    // own local position, rotation or scale or to its parent, or one of an ancestor's. Stamps
    // come from a clock of the scene that only counts up (a new entity takes a fresh one), so an
    // unchanged stamp means the world placement is exactly what it was; something that depends
    // on it alone can keep what it worked out. Setting a value to the one it holds is no change.
    uint64_t placementStamp() const {
        uint64_t stamp = placedAt_;
        for (const Entity* e = parent_; e; e = e->parent_)
            if (e->placedAt_ > stamp) stamp = e->placedAt_;
        return stamp;
    }

    // Hierarchy. Re-parenting keeps the world placement unless told otherwise.
    Entity* parent() const { return parent_; }
    void setParent(Entity* parent, bool keepWorldPlacement = true);
    const std::vector<Entity*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Entity* child(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    Entity* findChild(std::string_view name) const;
    bool isDescendantOf(const Entity& other) const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        attach(std::move(owned), componentTypeId<T>());
        return c;
    }
    // The first live component that is a T; no allocation, and a cast only of what matched.
    // T may also be an interface that is not a component (looked up by casting each).
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (T* t = as<T>(*c); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (T* t = as<T>(*c); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // This entity first, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (T* t = e->getComponent<T>()) return t;
        return nullptr;
    }
    // This entity first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) return t;
        for (Entity* c : children_)
            if (T* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Creation order within the scene: the order of scene.entities().
    uint64_t serial() const { return serial_; }

private:
    friend class Scene;
    template <class T>
    static T* as(Component& c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return c.is<T>() ? static_cast<T*>(&c) : nullptr;
        else
            return dynamic_cast<T*>(&c);
    }
    void attach(std::unique_ptr<Component> component, ComponentTypeId type);
    void detachChild(Entity* child);
    void refreshActiveInHierarchy();
    void refreshDestroyPending();
    void placementChanged();

    Scene* scene_;
    uint64_t serial_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool survivesSceneLoad_ = false;
    bool destroyRequested_ = false;  // destroyed itself, not only as part of a parent
    bool ended_ = false;             // its destruction hooks have run or are running

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    uint64_t placedAt_;  // see placementStamp()
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Whether `c` is the first component of its type on its entity (what getComponent finds there).
template <class T>
bool firstOnEntity(const T* c) {
    return c->entity().template getComponent<T>() == c;
}

}  // namespace engine
