#include "engine/scene/entity_builder.h"

#include <utility>

#include "engine/core/scene.h"

namespace engine {

EntityBuilder::EntityBuilder(std::string fileName, const LoadContext* library)
    : fileName_(std::move(fileName)), library_(library) {}

Entity& EntityBuilder::build(const EntityDescription& description, Scene& scene, Entity* parent) {
    Entity& e = scene.createEntity(description.name, parent);
    if (description.tag) e.setTag(*description.tag);
    e.setLayer(description.layer);
    e.setLocalPosition(description.position);
    e.setLocalEulerAngles(description.rotation);
    e.setLocalScale(description.scale);
    e.setActive(description.active);
    if (!description.id.empty()) entities_[description.id] = &e;
    for (const EntityDescription::Component& c : description.components) {
        Component& component = c.info->createComponent(e);
        component.setEnabled(c.enabled);
        if (!c.id.empty()) components_[c.id] = &component;
        types_[&component] = c.info.get();
        built_.push_back({&description, &c, &component});
    }
    for (const EntityDescription& child : description.children) build(child, scene, &e);
    return e;
}

bool EntityBuilder::applyFields(std::string& error) {
    for (const Built& b : built_)
        for (const auto& [name, value] : b.description->fields.members()) {
            const ComponentRegistry::FieldSetter* set = b.description->info->field(name);
            std::string what;
            if (!set) {
                what = "no such field";
            } else if ((*set)(*b.component, value, *this, what)) {
                continue;
            }
            if (what.empty()) what = "the value was refused";
            error = fileName_ + ": " + b.entity->label + ", " + b.description->label +
                    ", field \"" + name + "\": " + what;
            return false;
        }
    return true;
}

Entity* EntityBuilder::entity(const std::string& id) const {
    auto it = entities_.find(id);
    return it == entities_.end() ? nullptr : it->second;
}

Component* EntityBuilder::component(const std::string& id) const {
    auto it = components_.find(id);
    return it == components_.end() ? nullptr : it->second;
}

std::shared_ptr<const EntityTemplate> EntityBuilder::entityTemplate(const std::string& id) const {
    return library_ ? library_->entityTemplate(id) : nullptr;
}

Asset* EntityBuilder::asset(const std::string& id) const {
    return library_ ? library_->asset(id) : nullptr;
}

std::function<void(Component&)> EntityBuilder::method(const Component& target,
                                                      const std::string& name,
                                                      std::string& offered) const {
    offered.clear();
    auto type = types_.find(&target);
    if (type == types_.end()) return {};
    const auto& methods = type->second->methods;
    if (auto it = methods.find(name); it != methods.end()) return it->second;
    for (const auto& m : methods) offered += (offered.empty() ? "" : ", ") + m.first;
    return {};
}

}  // namespace engine
