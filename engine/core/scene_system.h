#pragma once

namespace engine {

class Entity;
class Scene;

// A service that lives with a scene and takes part in its frame (physics, navigation, ...).
// Created on first use through Scene::system<T>().
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Once per fixed physics step, at the start of the frame.
    virtual void fixedStep(Scene& /*scene*/, float /*step*/) {}
    // Once per frame, after the components' updates and before the tweens.
    virtual void frameStep(Scene& /*scene*/, float /*dt*/) {}
    // Just before an entity's components are destroyed at the end of the frame.
    virtual void entityDestroyed(Scene& /*scene*/, Entity& /*entity*/) {}
};

}  // namespace engine
