#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_value.h"

namespace engine {

// One entity of a scene or template file, read and checked (keys, types, ids, layers, field
// names), ready to be built any number of times. Field values are checked when they are set.
struct EntityDescription {
    struct Component {
        std::string type;
        std::shared_ptr<const ComponentRegistry::TypeInfo> info;
        std::string id;  // empty: not referenced by id
        bool enabled = true;
        DataValue fields;   // an object of field name -> value
        std::string label;  // for messages: component PlayerScript (id player.script)
    };

    std::string id;  // empty: not referenced by id
    std::string name;
    std::optional<std::string> tag;  // absent: the entity's default tag
    int layer = 0;
    bool active = true;
    Vec3 position;  // local, relative to the parent
    Vec3 rotation;  // local Euler angles in degrees
    Vec3 scale = Vec3::one();
    std::vector<Component> components;
    std::vector<EntityDescription> children;
    std::string label;  // for messages: entity "Venue/Player" (id player)

    // An entry that places a template: {"place": "<template id>", ...}. The instance's root takes
    // the entry's name, placement and active flag where the entry gives them, and the template's
    // own otherwise; `children` are added under the root.
    struct Override {
        std::string key;   // a component id inside the template, or a component type of its root
        DataValue fields;  // an object of field name -> value, resolved where the entry is written
    };
    struct Placement {
        std::string templateId;
        std::vector<Override> overrides;
        bool hasName = false, hasPosition = false, hasRotation = false, hasScale = false,
             hasActive = false;
    };
    std::optional<Placement> placement;
    // "parent": the id of the entity to build this one under, instead of where it is written.
    std::string parentId;
};

}  // namespace engine
