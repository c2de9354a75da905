/*
 * Shows and edits one component's fields through the type description found for it at
 * construction. fields() calls each field's getter, set() finds the field and runs its setter, and
 * fault() gives every refusal the same prefix. With no registered type, type_ stays null and each
 * method handles that case itself.
 */
#include "engine/scene/component_fields.h"

#include <memory>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/scene/load_context.h"

namespace engine {
namespace {

// Recurses to the root first, so a hand under an arm under a body gives "body/arm/hand".
std::string entityPath(const Entity& e) {
    return e.parent() ? entityPath(*e.parent()) + "/" + e.name() : e.name();
}

}  // namespace

ComponentFields::ComponentFields(Component& component, const ComponentRegistry& registry)
    : component_(component), type_(registry.componentOf(component)) {}

const std::string& ComponentFields::typeName() const {
    static const std::string none;
    return type_ ? type_->name : none;
}

std::vector<ComponentFields::Field> ComponentFields::fields() const {
    std::vector<Field> out;
    if (!type_) return out;
    for (const ComponentRegistry::FieldInfo& f : type_->fields) {
        // The value stays empty unless the field has a getter, so a caller can tell "cannot be
        // read" from a real value.
        Field field{f.name, f.kind(), std::nullopt};
        if (f.get) field.value = f.get(component_);
        out.push_back(std::move(field));
    }
    return out;
}

Status ComponentFields::set(const std::string& field, const DataValue& value) {
    if (!type_) return fault(field, "the component's type is not registered");
    const ComponentRegistry::FieldInfo* info = nullptr;
    for (const ComponentRegistry::FieldInfo& f : type_->fields)
        if (f.name == field) info = &f;
    const ComponentRegistry::FieldSetter* setter = type_->field(field);
    if (!info || !setter) return fault(field, "no such field");
    // Checked before the setter runs, so a refused kind never touches the component.
    if (info->kind() == FieldKind::Other)
        return fault(field, "a field of this kind is not set from here");
    if (Status s = (*setter)(component_, value, NoReferences()); !s)
        return fault(field, s.message());
    return Status::success();
}

Status ComponentFields::fault(const std::string& field, const std::string& what) const {
    const std::string component = type_ ? type_->name : std::string("(unregistered)");
    return Status::failure("entity \"" + entityPath(component_.entity()) + "\", component " +
                           component + ", field \"" + field + "\": " + what);
}

}  // namespace engine
