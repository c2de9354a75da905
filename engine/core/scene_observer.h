#pragma once

namespace engine {

class Component;
class Entity;
class Scene;

// What a scene tells its observers, so that they follow the scene without walking it each frame.
enum class ComponentChange {
    CameraPriority,    // a focus camera's priority
    RendererMaterial,  // a mesh renderer's material (setMaterial)
};

// Base of whatever follows what happens in a scene. watch() registers it with one scene at a time;
// the events arrive as they happen, in the middle of the frame, so an observer notes them and
// acts on them when it is its turn (it must not add or remove observers from inside one).
// - componentAdded: attached to an entity (before its creation hooks, which may come later);
// - componentEnabled / componentDisabled: right after its onEnable / onDisable;
// - componentDestroyed: it has begun its destruction (it no longer answers getComponent);
// - templateInstantiated: a template's root, once its components ran their creation hooks;
// - componentChanged: a watched property of it changed (ComponentChange).
// An observer that outlives its scene is let go as the scene ends; one that goes first leaves
// its scene on the way.
class SceneObserver {
public:
    SceneObserver() = default;
    SceneObserver(const SceneObserver&) = delete;
    SceneObserver& operator=(const SceneObserver&) = delete;
    virtual ~SceneObserver();

    // Follows `scene` from now on (and leaves the one it followed, if another).
    void watch(Scene& scene);
    void stopWatching();
    Scene* watched() const { return scene_; }

    virtual void componentAdded(Component& /*c*/) {}
    virtual void componentEnabled(Component& /*c*/) {}
    virtual void componentDisabled(Component& /*c*/) {}
    virtual void componentDestroyed(Component& /*c*/) {}
    virtual void templateInstantiated(Entity& /*root*/) {}
    virtual void componentChanged(Component& /*c*/, ComponentChange /*what*/) {}

private:
    friend class Scene;
    Scene* scene_ = nullptr;
};

}  // namespace engine
