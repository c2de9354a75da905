#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/entity_description.h"
#include "engine/scene/load_context.h"

namespace engine {

class Scene;

// Builds entity descriptions into a scene in two passes: build() creates the entities (placement,
// tag, layer, active flag) and their components (enabled flag), applyFields() then moves entries
// with a "parent" under it and sets every field, so references may point at entities and
// components built later.
//
// Ids resolve among what this builder built; templates and assets through the library context.
// An entry that places a template builds the template's entities here too, in a scope of their
// own: the template's fields resolve its ids within this instance, while the entry's overrides
// resolve where the entry is written. From outside, "<placement id>/<id>" names an entity or
// component inside a placed template (and "a/b/c" one placed inside that).
class EntityBuilder final {
public:
    // `library` may be null (then no template or asset resolves).
    EntityBuilder(std::string fileName, const LoadContext* library);

    Entity& build(const EntityDescription& description, Scene& scene, Entity* parent);
    // Sets the fields of everything built so far, in file order. On error, the message names
    // file, entity, component and field; the fields before it stay set. Errors found while
    // building (an unknown template, an override of nothing) come first.
    Status applyFields();

    // Lookups of the file's own scope.
    Entity* entity(const std::string& id) const;
    Component* component(const std::string& id) const;

    // Templates placed inside templates nest at most this deep (a template that places itself
    // is refused long before memory runs out).
    static constexpr int kMaxPlacementDepth = 16;

private:
    class Scope;
    struct Built {
        const EntityDescription* entity;
        const EntityDescription::Component* description;
        Component* component;
        std::string file;                      // where the component's own fields are written
        std::string scope;                     // id prefix its own fields resolve in
        const DataValue* overrides = nullptr;  // a placement's fields for it, or null
        std::string overrideFile, overrideScope, overrideLabel;
    };
    struct Reparent {
        Entity* entity;
        std::string id;  // the parent's id, in `scope`
        std::string scope, file, label;
    };

    Entity& buildIn(const EntityDescription& d, Scene& scene, Entity* parent,
                    const std::string& scope, const std::string& file);
    Entity& place(const EntityDescription& d, Scene& scene, Entity* parent,
                  const std::string& scope, const std::string& file);
    Status attachOverrides(const EntityDescription& d, Entity& root, size_t firstBuilt,
                           const std::string& innerScope, const std::string& scope,
                           const std::string& file);
    Status reparent();
    // Keeps the first fault of the build; the build goes on so that every entity exists.
    void failBuild(Status fault);
    // A method the built component's type offers to scene data (see LoadContext::method).
    Result<std::function<void(Component&)>> method(const Component& target,
                                                   const std::string& name) const;

    std::string fileName_;
    const LoadContext* library_;
    std::vector<Built> built_;
    std::vector<Reparent> reparents_;
    std::unordered_map<std::string, Entity*> entities_;  // by scoped id
    std::unordered_map<std::string, Component*> components_;
    std::unordered_map<const Component*, const ComponentRegistry::TypeInfo*> types_;
    std::vector<std::string> placing_;  // templates being expanded, outermost first
    int anonymous_ = 0;                 // scopes of placements without an id
    Status buildStatus_;                // the first fault found while building
};

}  // namespace engine
