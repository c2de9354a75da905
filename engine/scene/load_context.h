#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/result.h"

namespace engine {

class Asset;
class Component;
class Entity;
class EntityTemplate;

// Resolves the stable ids that scene files use for references. Each returns null when the id
// is unknown.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual Entity* entity(const std::string& id) const = 0;
    virtual Component* component(const std::string& id) const = 0;
    virtual std::shared_ptr<const EntityTemplate> entityTemplate(const std::string& id) const = 0;
    virtual Asset* asset(const std::string& id) const = 0;
    // The content directory files name other files relative to (a model's .glb); empty when
    // the content did not come from a directory (then such names are taken as they are).
    virtual std::string contentDirectory() const { return {}; }

    // A method that a component's type offers to scene data (Fields::method), by name; failed
    // when the type offers none of that name, saying which names it does offer.
    virtual Result<std::function<void(Component&)>> method(const Component& /*target*/,
                                                           const std::string& name) const {
        return Status::failure("no method \"" + name + "\" to call (its type offers none)");
    }
};

// The context of plain values, which name nothing: every lookup finds nothing.
class NoReferences : public LoadContext {
public:
    Entity* entity(const std::string&) const override { return nullptr; }
    Component* component(const std::string&) const override { return nullptr; }
    std::shared_ptr<const EntityTemplate> entityTemplate(const std::string&) const override {
        return nullptr;
    }
    Asset* asset(const std::string&) const override { return nullptr; }
};

}  // namespace engine
