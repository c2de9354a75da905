#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_value.h"

namespace engine {

class Component;

// The declared fields of one live component, as the registry's field table has them: what the
// designer tools (the inspector) show and edit. A value is set through the same setter a scene
// file's value goes through, so it is checked and applied exactly as at load (a speed the type
// refuses is refused here too, with the same words); only plain values (numbers, bools, text,
// vectors, colours) are read and set, never references. Edits change the running component
// only: nothing is written to any file.
//
// The component must outlive this object (take one per frame, as the inspector does).
class ComponentFields {
public:
    struct Field {
        std::string name;
        FieldKind kind = FieldKind::Other;
        // The live value as a scene file would write it; empty when the field cannot be read
        // back (references, lists, fields the type applies through its own code).
        std::optional<DataValue> value;
    };

    ComponentFields(Component& component, const ComponentRegistry& registry);

    // Whether the component's class is a registered type; when not, it has no fields here.
    bool registered() const { return type_ != nullptr; }
    // The registered type name ("BoxCollider"); empty when not registered.
    const std::string& typeName() const;
    // Every declared field, in declared order, with its value now.
    std::vector<Field> fields() const;
    // Sets one field from a value as a scene file writes it. Fails, naming the entity, the
    // component and the field, for an unknown field, one of a kind that cannot be set here, or
    // a value the field's setter refuses; the component is then as it was.
    Status set(const std::string& field, const DataValue& value);

private:
    Status fault(const std::string& field, const std::string& what) const;

    Component& component_;
    const ComponentRegistry::TypeInfo* type_;
};

}  // namespace engine
