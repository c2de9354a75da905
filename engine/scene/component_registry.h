#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/scene/fields.h"

namespace engine {

// Every component and asset type that scene files may name, with its fields. Types register
// explicitly (no static initialisers, which static libraries drop):
//   registry.addComponent<MoneyAreaScript>("MoneyAreaScript");
//   registry.addAsset<GameConfig>("GameConfig");
// Each calls the type's static declareFields(Fields<T>&).
//
// An asset type registered with AssetFields::AllRequired takes every value from its file: an
// asset that leaves a field out is refused at load (configuration assets, whose code supplies no
// defaults).
enum class AssetFields { MayBeOmitted, AllRequired };

class ComponentRegistry {
public:
    using FieldSetter = std::function<Status(Object&, const DataValue&, const LoadContext&)>;
    // One declared field as tools see it (the inspector): its kind and, for the plain kinds,
    // its live value; and what a file may write for it (the content schema).
    struct FieldInfo {
        std::string name;
        // The value as a scene file would write it; null when the field cannot be read back.
        std::function<DataValue(const Object&)> get;
        ValueShape shape;

        FieldKind kind() const { return fieldKind(shape); }
    };
    struct TypeInfo {
        std::string name;
        std::vector<std::string> fieldNames;
        std::vector<FieldInfo> fields;  // the same fields, in declared order
        ComponentTypeId typeId = 0;     // components only
        // Sets one field; null when the type has no field of that name.
        std::function<const FieldSetter*(const std::string&)> field;
        // Methods scene data may call (buttons, input areas), by name.
        std::map<std::string, std::function<void(Component&)>> methods;
        // The type's rules about a loaded object (Fields::check); null when it has none.
        std::function<Status(const Object&)> check;
        std::function<Component&(Entity&)> createComponent;   // components only
        std::function<std::unique_ptr<Asset>()> createAsset;  // assets only
        bool allFieldsRequired = false;                       // assets only
    };

    template <class T>
    void addComponent(const std::string& name) {
        auto info = describe<T>(name);
        info->createComponent = [](Entity& e) -> Component& { return e.addComponent<T>(); };
        info->typeId = componentTypeId<T>();
        components_[name] = info;
        byTypeId_.emplace(info->typeId, info);
    }
    template <class T>
    void addAsset(const std::string& name, AssetFields fields = AssetFields::MayBeOmitted) {
        auto info = describe<T>(name);
        info->createAsset = [] { return std::make_unique<T>(); };
        info->allFieldsRequired = fields == AssetFields::AllRequired;
        assets_[name] = info;
    }

    const TypeInfo* component(const std::string& name) const { return lookup(components_, name); }
    // Every registered component type's name, in name order.
    std::vector<std::string> componentNames() const {
        std::vector<std::string> names;
        for (const auto& entry : components_) names.push_back(entry.first);
        return names;
    }
    // The registered type a live component was created as; null when its class is not one.
    const TypeInfo* componentOf(const Component& c) const {
        auto it = byTypeId_.find(c.typeId());
        return it == byTypeId_.end() ? nullptr : it->second.get();
    }
    const TypeInfo* asset(const std::string& name) const { return lookup(assets_, name); }
    // Every registered asset type's name, in name order.
    std::vector<std::string> assetNames() const {
        std::vector<std::string> names;
        for (const auto& entry : assets_) names.push_back(entry.first);
        return names;
    }
    // The same description, shared: templates keep it so they build without the registry.
    std::shared_ptr<const TypeInfo> componentType(const std::string& name) const {
        auto it = components_.find(name);
        return it == components_.end() ? nullptr : it->second;
    }

    // Layer names that scene files may use in place of numbers, owned by whoever defines the
    // layers (physics). A file's own "layers" table is consulted first.
    using LayerLookup = std::function<std::optional<int>(const std::string&)>;
    void setLayerLookup(LayerLookup lookup) { layerLookup_ = std::move(lookup); }
    std::optional<int> layerByName(const std::string& name) const {
        return layerLookup_ ? layerLookup_(name) : std::nullopt;
    }

private:
    template <class T>
    std::shared_ptr<TypeInfo> describe(const std::string& name) {
        auto fields = std::make_shared<Fields<T>>();
        T::declareFields(*fields);
        auto setters = std::make_shared<std::map<std::string, FieldSetter>>();
        auto info = std::make_shared<TypeInfo>();
        info->name = name;
        for (const auto& f : fields->all()) {
            info->fieldNames.push_back(f.name);
            FieldInfo field{f.name, nullptr, f.shape};
            if (f.get)
                field.get = [get = f.get](const Object& o) {
                    return get(static_cast<const T&>(o));
                };
            info->fields.push_back(std::move(field));
            (*setters)[f.name] = [f](Object& o, const DataValue& v, const LoadContext& ctx) {
                return f.apply(static_cast<T&>(o), v, ctx);
            };
        }
        if constexpr (std::is_base_of_v<Component, T>)
            for (const auto& m : fields->methods()) {
                auto call = m.call;
                info->methods[m.name] = [call](Component& c) { call(static_cast<T&>(c)); };
            }
        if (!fields->rules().empty())
            info->check = [rules = fields->rules()](const Object& o) {
                for (const auto& rule : rules)
                    if (Status s = rule(static_cast<const T&>(o)); !s) return s;
                return Status::success();
            };
        info->field = [setters](const std::string& n) -> const FieldSetter* {
            auto it = setters->find(n);
            return it == setters->end() ? nullptr : &it->second;
        };
        return info;
    }
    static const TypeInfo* lookup(const std::map<std::string, std::shared_ptr<TypeInfo>>& m,
                                  const std::string& name) {
        auto it = m.find(name);
        return it == m.end() ? nullptr : it->second.get();
    }

    std::map<std::string, std::shared_ptr<TypeInfo>> components_;
    std::map<std::string, std::shared_ptr<TypeInfo>> assets_;
    std::map<ComponentTypeId, std::shared_ptr<TypeInfo>> byTypeId_;  // the first name a class got
    LayerLookup layerLookup_;
};

}  // namespace engine
