/*
 * Builds entity descriptions in two passes that share the builder's tables. The first creates
 * entities and components depth first, and notes each component in built_, each id under its scope
 * prefix and each "parent" in reparents_. The second moves entities under the noted parents, sets
 * the field values and then runs the types' own checks. Placed templates go through the same
 * recursion with a longer prefix. Faults of the first pass wait in buildStatus_ until
 * applyFields() reports them, so it has to be called after build().
 */
#include "engine/scene/entity_builder.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene.h"
#include "engine/scene/data_template.h"

namespace engine {

// The ids one set of field values sees: those of its own scope; templates and assets come from
// the library.
class EntityBuilder::Scope final : public LoadContext {
public:
    // The prefix goes in front of each entity or component id looked up: with "table/", the id
    // "group" finds the entry "table/group", and an empty prefix sees the file's own ids. The
    // builder is held by reference and must outlive the scope.
    Scope(const EntityBuilder& builder, std::string prefix)
        : builder_(builder), prefix_(std::move(prefix)) {}
    Entity* entity(const std::string& id) const override {
        auto it = builder_.entities_.find(prefix_ + id);
        return it == builder_.entities_.end() ? nullptr : it->second;
    }
    Component* component(const std::string& id) const override {
        auto it = builder_.components_.find(prefix_ + id);
        return it == builder_.components_.end() ? nullptr : it->second;
    }
    std::shared_ptr<const EntityTemplate> entityTemplate(const std::string& id) const override {
        return builder_.library_ ? builder_.library_->entityTemplate(id) : nullptr;
    }
    Asset* asset(const std::string& id) const override {
        return builder_.library_ ? builder_.library_->asset(id) : nullptr;
    }
    Result<std::function<void(Component&)>> method(const Component& target,
                                                   const std::string& name) const override {
        return builder_.method(target, name);
    }

private:
    const EntityBuilder& builder_;
    std::string prefix_;
};

EntityBuilder::EntityBuilder(std::string fileName, const LoadContext* library)
    : fileName_(std::move(fileName)), library_(library) {}

// The empty scope makes this description's ids plain keys. built_ keeps pointers into the
// description, so it must stay alive and unmoved until applyFields() is done.
Entity& EntityBuilder::build(const EntityDescription& description, Scene& scene, Entity* parent) {
    return buildIn(description, scene, parent, "", fileName_);
}

// A success passed in changes nothing, so callers may hand over a status without testing it first.
void EntityBuilder::failBuild(Status fault) {
    if (buildStatus_.ok()) buildStatus_ = std::move(fault);
}

Entity& EntityBuilder::buildIn(const EntityDescription& d, Scene& scene, Entity* parent,
                               const std::string& scope, const std::string& file) {
    if (d.placement) return place(d, scene, parent, scope, file);
    Entity& e = scene.createEntity(d.name, parent);
    if (d.tag) e.setTag(*d.tag);
    e.setLayer(d.layer);
    e.setLocalPosition(d.position);
    e.setLocalEulerAngles(d.rotation);
    e.setLocalScale(d.scale);
    e.setActive(d.active);
    // Assignment would let a second entity take over an id; EntityDescriptionReader refuses
    // duplicates before they get here.
    if (!d.id.empty()) entities_[scope + d.id] = &e;
    // The parent may be built later, so only its id and scope are noted. Until reparent() runs,
    // the entity sits where it is written.
    if (!d.parentId.empty()) reparents_.push_back({&e, d.parentId, scope, file, d.label});
    for (const EntityDescription::Component& c : d.components) {
        Component& component = c.info->createComponent(e);
        component.setEnabled(c.enabled);
        if (!c.id.empty()) components_[scope + c.id] = &component;
        // Kept for method(), which is given only a component and has to find its type again.
        types_[&component] = c.info.get();
        built_.push_back({&d, &c, &component, file, scope, nullptr, {}, {}, {}});
    }
    // Children follow this entity's own components, which keeps built_ in the order in which
    // applyFields() sets the fields.
    for (const EntityDescription& child : d.children) buildIn(child, scene, &e, scope, file);
    return e;
}

// Expands a template where the entry stands. If that is refused, a bare entity with the entry's
// name, without its id or children, takes its place, so that callers still get a reference and the
// build can go on.
Entity& EntityBuilder::place(const EntityDescription& d, Scene& scene, Entity* parent,
                             const std::string& scope, const std::string& file) {
    const EntityDescription::Placement& p = *d.placement;
    const std::string where = file + ": " + d.label + ", place: ";
    std::shared_ptr<const EntityTemplate> found =
        library_ ? library_->entityTemplate(p.templateId) : nullptr;
    // Only a DataTemplate has a description to expand. A template of another class gives null
    // here, like a missing one, and is refused with the same message.
    const auto* tmpl = dynamic_cast<const DataTemplate*>(found.get());
    if (!tmpl) {
        failBuild(Status::failure(where + "no template with id \"" + p.templateId + "\""));
        return scene.createEntity(d.name, parent);
    }
    // An id already in placing_ means a cycle: when A places B and B places A, the second A is
    // refused. Placing one template twice side by side is fine, because its id is popped in
    // between.
    if (std::find(placing_.begin(), placing_.end(), p.templateId) != placing_.end()) {
        failBuild(Status::failure(where + "template \"" + p.templateId + "\" places itself"));
        return scene.createEntity(d.name, parent);
    }
    if (static_cast<int>(placing_.size()) >= kMaxPlacementDepth) {
        failBuild(Status::failure(where + "templates placed inside templates nest deeper than " +
                                  std::to_string(kMaxPlacementDepth)));
        return scene.createEntity(d.name, parent);
    }

    // A placement "table" in the file's own scope gives "table/", and "lamp" placed inside it
    // gives "table/lamp/". Without an id the counter stands in, "#0/" and then "#1/", so unnamed
    // instances of one template do not overwrite each other's ids.
    const std::string inner =
        scope + (d.id.empty() ? "#" + std::to_string(anonymous_++) : d.id) + "/";
    // Components from this index on come from the instance or from templates placed inside it;
    // attachOverrides() searches from here.
    const size_t firstBuilt = built_.size();
    placing_.push_back(p.templateId);
    Entity& root = buildIn(tmpl->root(), scene, parent, inner, tmpl->fileName());
    placing_.pop_back();

    // The flags matter because the description holds defaults for absent keys: without them, an
    // entry that gives no scale would reset the template's root to a scale of one.
    if (p.hasName) root.setName(d.name);
    if (p.hasPosition) root.setLocalPosition(d.position);
    if (p.hasRotation) root.setLocalEulerAngles(d.rotation);
    if (p.hasScale) root.setLocalScale(d.scale);
    if (p.hasActive) root.setActive(d.active);
    // The placement's id belongs to the scope the entry is written in, and names the instance's
    // root there.
    if (!d.id.empty()) entities_[scope + d.id] = &root;
    if (!d.parentId.empty()) reparents_.push_back({&root, d.parentId, scope, file, d.label});
    failBuild(attachOverrides(d, root, firstBuilt, inner, scope, file));
    // Added children use the entry's scope and file, not the template's, so their ids and messages
    // refer to where they are written.
    for (const EntityDescription& child : d.children) buildIn(child, scene, &root, scope, file);
    return root;
}

// Finds the component each override names among those the instance built (firstBuilt on) and
// checks its field names; the values are set with the other fields.
Status EntityBuilder::attachOverrides(const EntityDescription& d, Entity& root, size_t firstBuilt,
                                      const std::string& innerScope, const std::string& scope,
                                      const std::string& file) {
    for (const EntityDescription::Override& o : d.placement->overrides) {
        const std::string where = file + ": " + d.label + ", overrides, \"" + o.key + "\": ";
        // Pointers into built_ hold for this loop because nothing is added to it here.
        Built* target = nullptr;
        int matches = 0;
        for (size_t i = firstBuilt; i < built_.size(); ++i) {
            Built& b = built_[i];
            if (b.scope != innerScope) continue;  // inside a template placed in this one
            // An id may match anywhere in the instance, a type only on its root. A component that
            // fits both ways counts once, while two root components of the named type count as two
            // and are refused below.
            const bool byId = !b.description->id.empty() && b.description->id == o.key;
            const bool byType = &b.component->entity() == &root && b.description->type == o.key;
            if (byId || byType) {
                target = &b;
                ++matches;
            }
        }
        if (matches == 0)
            return Status::failure(where +
                                   "the template has no component with this id, nor its root "
                                   "one of this type");
        if (matches > 1)
            return Status::failure(where +
                                   "names more than one component (use the component's id)");
        // One component can be named by its id in one key and by its type in another; the second
        // is refused, since Built has room for one set of overrides.
        if (target->overrides)
            return Status::failure(where + "overrides a component already overridden");
        // The reader could not check these names, because the component type behind a key is known
        // only once the template is expanded.
        for (const auto& member : o.fields.members())
            if (!target->description->info->field(member.first)) {
                std::string names;
                for (const std::string& n : target->description->info->fieldNames)
                    names += (names.empty() ? "" : ", ") + n;
                return Status::failure(where + "field \"" + member.first + "\": no such field (" +
                                       target->description->type +
                                       (names.empty() ? " has none" : " has " + names) + ")");
            }
        target->overrides = &o.fields;
        target->overrideFile = file;
        target->overrideScope = scope;
        target->overrideLabel = d.label + ", overrides, " + target->description->label;
    }
    return Status::success();
}

// Each check sees the tree as earlier moves left it. If A and B name each other as parent, A moves
// under B first, and then B is refused because A lies inside it.
Status EntityBuilder::reparent() {
    for (const Reparent& r : reparents_) {
        // The prefix keeps a "parent" written inside a template from reaching entities outside its
        // instance.
        auto it = entities_.find(r.scope + r.id);
        const std::string where = r.file + ": " + r.label + ", parent: ";
        if (it == entities_.end())
            return Status::failure(where + "no entity with id \"" + r.id + "\"");
        if (it->second == r.entity || it->second->isDescendantOf(*r.entity))
            return Status::failure(where + "\"" + r.id + "\" lies inside this entity");
        r.entity->setParent(it->second, false);
    }
    // Emptied so that a later applyFields() does not repeat the moves.
    reparents_.clear();
    return Status::success();
}

Status EntityBuilder::applyFields() {
    if (!buildStatus_) return buildStatus_;
    if (Status s = reparent(); !s) return s;
    auto setAll = [&](const Built& b, const DataValue& fields, const std::string& scope,
                      const DataValue* skip, const std::string& where) {
        const Scope context(*this, scope);
        for (const auto& [name, value] : fields.members()) {
            if (skip && skip->find(name)) continue;  // the placement's value replaces it
            const ComponentRegistry::FieldSetter* set = b.description->info->field(name);
            const Status applied =
                set ? (*set)(*b.component, value, context) : Status::failure("no such field");
            if (applied) continue;
            return Status::failure(where + ", field \"" + name + "\": " + applied.message());
        }
        return Status::success();
    };
    // Each component gets its own fields before the placement's, each set in its own scope:
    // "group" in the template's field means "table/group", while in the override it means the
    // "group" beside the entry.
    for (const Built& b : built_) {
        if (Status s = setAll(b, b.description->fields, b.scope, b.overrides,
                              b.file + ": " + b.entity->label + ", " + b.description->label);
            !s)
            return s;
        if (!b.overrides) continue;
        if (Status s = setAll(b, *b.overrides, b.overrideScope, nullptr,
                              b.overrideFile + ": " + b.overrideLabel);
            !s)
            return s;
    }
    // The types' own rules, once every field (and every reference) is set.
    for (const Built& b : built_) {
        if (!b.description->info->check) continue;
        const Status checked = b.description->info->check(*b.component);
        if (checked) continue;
        // An overridden component is reported under the placement's file and label, even if the
        // value that breaks the rule came from the template.
        const bool placed = b.overrides != nullptr;
        return Status::failure(
            (placed ? b.overrideFile + ": " + b.overrideLabel
                    : b.file + ": " + b.entity->label + ", " + b.description->label) +
            ", " + checked.message());
    }
    return Status::success();
}

// A component that this builder did not build is missing from types_, so the failure then reads as
// if its type offered no methods.
Result<std::function<void(Component&)>> EntityBuilder::method(const Component& target,
                                                              const std::string& name) const {
    std::string offered;
    if (auto type = types_.find(&target); type != types_.end()) {
        const auto& methods = type->second->methods;
        if (auto it = methods.find(name); it != methods.end()) return it->second;
        for (const auto& m : methods) offered += (offered.empty() ? "" : ", ") + m.first;
    }
    return Status::failure(
        "no method \"" + name + "\" to call" +
        (offered.empty() ? " (its type offers none)" : " (it offers " + offered + ")"));
}

Entity* EntityBuilder::entity(const std::string& id) const {
    auto it = entities_.find(id);
    return it == entities_.end() ? nullptr : it->second;
}

Component* EntityBuilder::component(const std::string& id) const {
    auto it = components_.find(id);
    return it == components_.end() ? nullptr : it->second;
}

}  // namespace engine
