#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

class Entity;
class Scene;

// A stored entity that is instantiated (a "template" for short). Builds the entity with its
// children and components; the scene runs their creation hooks afterwards.
class EntityTemplate {
public:
    virtual ~EntityTemplate() = default;
    virtual const std::string& id() const = 0;
    // Creates the entity tree under `parent` (may be null) and returns its root.
    virtual Entity& build(Scene& scene, Entity* parent) const = 0;
};

// A template written in code, for tests and built-in objects.
class FunctionTemplate final : public EntityTemplate {
public:
    using Builder = std::function<Entity&(Scene&, Entity*)>;
    FunctionTemplate(std::string id, Builder builder)
        : id_(std::move(id)), builder_(std::move(builder)) {}
    const std::string& id() const override { return id_; }
    Entity& build(Scene& scene, Entity* parent) const override { return builder_(scene, parent); }

private:
    std::string id_;
    Builder builder_;
};

}  // namespace engine
