#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/entity_description.h"
#include "engine/scene/load_context.h"

namespace engine {

class Scene;

// Builds entity descriptions into a scene in two passes: build() creates the entities (placement,
// tag, layer, active flag) and their components (enabled flag), applyFields() then sets every
// field, so references may point at entities and components built later. Ids resolve among what
// this builder built; templates and assets through the library context.
class EntityBuilder final : public LoadContext {
public:
    // `library` may be null (then no template or asset resolves).
    EntityBuilder(std::string fileName, const LoadContext* library);

    Entity& build(const EntityDescription& description, Scene& scene, Entity* parent);
    // Sets the fields of everything built so far, in file order. On error, the message names
    // file, entity, component and field; the fields before it stay set.
    bool applyFields(std::string& error);

    Entity* entity(const std::string& id) const override;
    Component* component(const std::string& id) const override;
    std::shared_ptr<const EntityTemplate> entityTemplate(const std::string& id) const override;
    Asset* asset(const std::string& id) const override;
    std::function<void(Component&)> method(const Component& target, const std::string& name,
                                           std::string& offered) const override;

private:
    struct Built {
        const EntityDescription* entity;
        const EntityDescription::Component* description;
        Component* component;
    };

    std::string fileName_;
    const LoadContext* library_;
    std::vector<Built> built_;
    std::unordered_map<std::string, Entity*> entities_;
    std::unordered_map<std::string, Component*> components_;
    std::unordered_map<const Component*, const ComponentRegistry::TypeInfo*> types_;
};

}  // namespace engine
