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
};

}  // namespace engine
