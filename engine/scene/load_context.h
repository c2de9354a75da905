#pragma once

#include <memory>
#include <string>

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
};

}  // namespace engine
