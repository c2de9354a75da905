#include "engine/scene/scene_variant.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/scene/json_reader.h"

namespace engine {
namespace {

using Overrides = std::map<std::string, const DataValue*>;

std::string got(const DataValue& v) {
    return DataValue::describe(v.kind());
}

// `fields` with each of `changes` replacing the member of its name, or added after them.
DataValue mergedFields(const DataValue* fields, const DataValue& changes) {
    DataValue::Members members = fields ? fields->members() : DataValue::Members{};
    for (const auto& [name, value] : changes.members()) {
        bool replaced = false;
        for (auto& member : members)
            if (member.first == name) {
                member.second = value;
                replaced = true;
            }
        if (!replaced) members.emplace_back(name, value);
    }
    return DataValue::object(std::move(members));
}

DataValue withOverrides(const DataValue& entity, const Overrides& overrides,
                        std::map<std::string, bool>& used);

DataValue componentWithOverrides(const DataValue& component, const Overrides& overrides,
                                 std::map<std::string, bool>& used) {
    const DataValue* id = component.isObject() ? component.find("id") : nullptr;
    if (!id || !id->isString()) return component;
    auto it = overrides.find(id->asString());
    if (it == overrides.end()) return component;
    used[it->first] = true;
    DataValue::Members members = component.members();
    bool hadFields = false;
    for (auto& [key, value] : members)
        if (key == "fields") {
            value = mergedFields(&value, *it->second);
            hadFields = true;
        }
    if (!hadFields) members.emplace_back("fields", mergedFields(nullptr, *it->second));
    return DataValue::object(std::move(members));
}

std::vector<DataValue> mapItems(const DataValue& list,
                                const std::function<DataValue(const DataValue&)>& fn) {
    std::vector<DataValue> out;
    for (const DataValue& item : list.items()) out.push_back(fn(item));
    return out;
}

DataValue withOverrides(const DataValue& entity, const Overrides& overrides,
                        std::map<std::string, bool>& used) {
    if (!entity.isObject()) return entity;
    DataValue::Members members = entity.members();
    for (auto& [key, value] : members) {
        if (!value.isArray()) continue;
        if (key == "components")
            value = DataValue::array(mapItems(value, [&](const DataValue& c) {
                return componentWithOverrides(c, overrides, used);
            }));
        else if (key == "children")
            value = DataValue::array(mapItems(
                value, [&](const DataValue& e) { return withOverrides(e, overrides, used); }));
    }
    return DataValue::object(std::move(members));
}

std::string folderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : file.substr(0, slash);
}

}  // namespace

bool SceneVariant::resolve(DataValue& doc, const std::string& file, std::string& error) {
    const DataValue* baseName = doc.isObject() ? doc.find("variantOf") : nullptr;
    if (!baseName) return true;
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return false;
    };
    for (const auto& member : doc.members())
        if (member.first != "scene" && member.first != "variantOf" && member.first != "overrides" &&
            member.first != "layers" && member.first != "entities")
            return fail("unknown key \"" + member.first +
                        "\" (expected scene, variantOf, overrides, layers, entities)");
    if (!baseName->isString() || baseName->asString().empty())
        return fail("variantOf: expected the name of a scene file, got " + got(*baseName));
    // Only a file beside the variant: a scene cannot send the loader elsewhere.
    const std::string& baseFile = baseName->asString();
    if (baseFile.find('/') != std::string::npos || baseFile == "." || baseFile == "..")
        return fail("variantOf: \"" + baseFile + "\" is not a file name beside this scene");
    const DataValue* name = doc.find("scene");
    if (!name) return fail("missing required key \"scene\"");

    const std::string basePath = folderOf(file) + "/" + baseName->asString();
    std::string text, what;
    DataValue base;
    if (!JsonReader::readFile(basePath, text, what) || !JsonReader::parse(text, base, what))
        return fail("variantOf: " + what);
    if (!base.isObject() || !base.find("entities") || !base.find("entities")->isArray())
        return fail("variantOf: " + basePath + " is not a scene");
    if (base.find("variantOf"))
        return fail("variantOf: " + basePath + " is itself a variant; name the scene it varies");

    Overrides overrides;
    if (const DataValue* o = doc.find("overrides")) {
        if (!o->isObject())
            return fail("overrides: expected an object of component ids, got " + got(*o));
        for (const auto& [id, fields] : o->members()) {
            if (!fields.isObject())
                return fail("overrides: \"" + id + "\": expected an object of fields, got " +
                            got(fields));
            overrides[id] = &fields;
        }
    }
    std::map<std::string, bool> used;
    std::vector<DataValue> entities = mapItems(*base.find("entities"), [&](const DataValue& e) {
        return withOverrides(e, overrides, used);
    });
    for (const auto& [id, fields] : overrides)
        if (!used[id])
            return fail("overrides: \"" + id + "\": no component with that id in " + basePath);

    DataValue::Members layers;
    if (const DataValue* l = base.find("layers"); l && l->isObject()) layers = l->members();
    if (const DataValue* l = doc.find("layers")) {
        if (!l->isObject()) return fail("layers: expected an object, got " + got(*l));
        layers.insert(layers.end(), l->members().begin(), l->members().end());
    }
    if (const DataValue* added = doc.find("entities")) {
        if (!added->isArray()) return fail("entities: expected an array, got " + got(*added));
        entities.insert(entities.end(), added->items().begin(), added->items().end());
    }
    DataValue::Members resolved{{"scene", *name}};
    if (!layers.empty()) resolved.emplace_back("layers", DataValue::object(std::move(layers)));
    resolved.emplace_back("entities", DataValue::array(std::move(entities)));
    doc = DataValue::object(std::move(resolved));
    return true;
}

}  // namespace engine
