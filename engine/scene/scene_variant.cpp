/*
 * Turns a variant scene document into a complete scene by reading the base scene beside it and
 * applying the variant's changes to a copy of the base's entities. resolve() checks the variant,
 * loads the base, fills a Resolver with the override and type tables and sends each base entity
 * through it; entity() walks down the tree and component() makes the changes. The Resolver
 * collects the ids it reached and its first failure, which resolve() has to look at after the
 * walk. The document is replaced only in the last step, so a failure leaves it as it was.
 */
#include "engine/scene/scene_variant.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/scene/content_schema.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/load_words.h"

namespace engine {
namespace {

using Overrides = std::map<std::string, const DataValue*>;

// "name[3]" names item 3 of the list field `name`: {name, 3, true}.
struct ItemKey {
    std::string field;
    size_t index = 0;
    bool isItem = false;
};

// A key that does not fit the pattern is no error but a plain field name: "[3]", "a[]", "a[x]" and
// "a[1][2]" come back whole with isItem false. For "name[3]", open is 4 and the size is 7, so the
// digits are the 7 - 4 - 2 = 1 character after the bracket.
ItemKey itemKey(const std::string& key) {
    const size_t open = key.find('[');
    if (open == std::string::npos || open == 0 || key.back() != ']') return {key, 0, false};
    const std::string digits = key.substr(open + 1, key.size() - open - 2);
    // With nine digits at most the largest index is 999999999, which fits even a 32-bit unsigned
    // long, so std::stoul cannot throw.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return {key, 0, false};
    return {key.substr(0, open), static_cast<size_t>(std::stoul(digits)), true};
}

// Applies a variant's changes to the base scene's entities, remembering which ids it reached
// and the first change it could not make.
struct Resolver {
    // The pointers reach into the variant's document, which must stay unchanged while they are in
    // use.
    Overrides overrides;
    std::map<std::string, std::string> types;
    // True for an id once a component carrying it was found, whichever of the two tables named it.
    std::map<std::string, bool> used;
    Status status;  // the first change it could not make

    // `fields` with each of `changes` replacing the member of its name, or added after them. A
    // change "list[i]" replaces item i of the list field `list` (null drops it); indices are the
    // base's, so several drops from one list do not shift one another.
    DataValue mergedFields(const DataValue* fields, const DataValue& changes,
                           const std::string& id) {
        DataValue::Members members = fields ? fields->members() : DataValue::Members{};
        // Item changes wait here until the whole-field changes are done, so "list[0]" next to a
        // new "list" counts in the new list. The inner map is sorted by index, which both error
        // checks below rely on.
        std::map<std::string, std::map<size_t, const DataValue*>> itemChanges;
        for (const auto& [name, value] : changes.members()) {
            const ItemKey key = itemKey(name);
            if (key.isItem) {
                itemChanges[key.field][key.index] = &value;
                continue;
            }
            bool replaced = false;
            for (auto& member : members)
                if (member.first == name) {
                    member.second = value;
                    replaced = true;
                }
            if (!replaced) members.emplace_back(name, value);
        }
        for (const auto& [field, changed] : itemChanges) {
            DataValue* list = nullptr;
            for (auto& member : members)
                if (member.first == field) list = &member.second;
            if (!list || !list->isArray()) {
                // The lowest index is the one named. Returning here leaves the remaining changes
                // undone, which does not matter because resolve() gives up once a failure is
                // recorded.
                fail("overrides: \"" + id + "\": \"" + field + "[" +
                     std::to_string(changed.begin()->first) + "]\": the component has no list " +
                     "field \"" + field + "\" to change an item of");
                return DataValue::object(std::move(members));
            }
            // Built as a new list from the old indices, so nothing shifts while items drop out:
            // [a, b, c] with "list[0]": null and "list[2]": x becomes [b, x].
            std::vector<DataValue> items;
            for (size_t i = 0; i < list->items().size(); ++i) {
                auto it = changed.find(i);
                if (it == changed.end())
                    items.push_back(list->items()[i]);
                else if (!it->second->isNull())
                    items.push_back(*it->second);
            }
            // The largest index stands for them all: if it is inside the list, so are the others.
            // The size in the message is the old list's, so this has to come before the assignment
            // below.
            const size_t last = changed.rbegin()->first;
            if (last >= list->items().size())
                fail("overrides: \"" + id + "\": \"" + field + "[" + std::to_string(last) +
                     "]\": the list has " + std::to_string(list->items().size()) + " items");
            *list = DataValue::array(std::move(items));
        }
        return DataValue::object(std::move(members));
    }

    // A component without a text id, or with an id that neither table names, comes back as an
    // unchanged copy. Components that share an id all get the same changes.
    DataValue component(const DataValue& component) {
        const DataValue* id = component.isObject() ? component.find("id") : nullptr;
        if (!id || !id->isString()) return component;
        const std::string& name = id->asString();
        auto fields = overrides.find(name);
        auto type = types.find(name);
        if (fields == overrides.end() && type == types.end()) return component;
        used[name] = true;
        DataValue::Members members = component.members();
        bool hadFields = false;
        for (auto& [key, value] : members) {
            if (key == "type" && type != types.end()) value = DataValue::string(type->second);
            if (key == "fields" && fields != overrides.end()) {
                value = mergedFields(&value, *fields->second, name);
                hadFields = true;
            }
        }
        // With no "fields" to merge into, the changes start from an empty object, so an item
        // change works here only if the whole list is among the changes too.
        if (!hadFields && fields != overrides.end())
            members.emplace_back("fields", mergedFields(nullptr, *fields->second, name));
        return DataValue::object(std::move(members));
    }

    // Only the "components" and "children" arrays are entered, children by recursion; everything
    // else is copied as it stands, so ids held under other keys are not reached.
    DataValue entity(const DataValue& entity) {
        if (!entity.isObject()) return entity;
        DataValue::Members members = entity.members();
        for (auto& [key, value] : members) {
            if (!value.isArray()) continue;
            if (key == "components")
                value = DataValue::array(
                    mapItems(value, [&](const DataValue& c) { return component(c); }));
            else if (key == "children")
                value = DataValue::array(
                    mapItems(value, [&](const DataValue& e) { return this->entity(e); }));
        }
        return DataValue::object(std::move(members));
    }

    // A status tests true while it holds no failure, so later calls change nothing and the walk
    // can go on after the first one.
    void fail(const std::string& what) {
        if (status) status = Status::failure(what);
    }

    static std::vector<DataValue> mapItems(const DataValue& list,
                                           const std::function<DataValue(const DataValue&)>& fn) {
        std::vector<DataValue> out;
        for (const DataValue& item : list.items()) out.push_back(fn(item));
        return out;
    }
};

// The result is meant to be followed by "/" and a name: "scenes/a.json" gives "scenes", "a.json"
// gives ".", and "/a.json" gives "", which leads back to the root.
std::string folderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : file.substr(0, slash);
}

}  // namespace

Status SceneVariant::resolve(DataValue& doc, const std::string& file) {
    // An ordinary scene leaves here before any check, so the key list below binds variants only.
    const DataValue* baseName = doc.isObject() ? doc.find("variantOf") : nullptr;
    if (!baseName) return Status::success();
    auto fail = [&](const std::string& what) { return Status::failure(file + ": " + what); };
    // A misspelt key is refused, since its changes would otherwise be lost without a word. The
    // schema key is accepted although the message does not list it.
    for (const auto& member : doc.members())
        if (member.first != "scene" && member.first != "variantOf" && member.first != "overrides" &&
            member.first != "types" && member.first != "layers" && member.first != "entities" &&
            member.first != kSchemaKey)
            return fail("unknown key \"" + member.first +
                        "\" (expected scene, variantOf, overrides, types, layers, entities)");
    if (const Status schema = checkSchemaKey(doc); !schema) return fail(schema.message());
    if (!baseName->isString() || baseName->asString().empty())
        return fail("variantOf: expected the name of a scene file, got " + got(*baseName));
    // Only a file beside the variant: a scene cannot send the loader elsewhere.
    const std::string& baseFile = baseName->asString();
    if (baseFile.find('/') != std::string::npos || baseFile == "." || baseFile == "..")
        return fail("variantOf: \"" + baseFile + "\" is not a file name beside this scene");
    const DataValue* name = doc.find("scene");
    if (!name) return fail("missing required key \"scene\"");

    const std::string basePath = folderOf(file) + "/" + baseName->asString();
    Result<DataValue> read = JsonReader::parseFile(basePath);
    if (!read) return fail("variantOf: " + read.message());
    DataValue& base = *read;
    if (!base.isObject() || !base.find("entities") || !base.find("entities")->isArray())
        return fail("variantOf: " + basePath + " is not a scene");
    // Rules out chains and loops of variants: one base is read, and it is never resolved in turn.
    if (base.find("variantOf"))
        return fail("variantOf: " + basePath + " is itself a variant; name the scene it varies");

    Resolver resolver;
    if (const DataValue* o = doc.find("overrides")) {
        if (!o->isObject())
            return fail("overrides: expected an object of component ids, got " + got(*o));
        for (const auto& [id, fields] : o->members()) {
            if (!fields.isObject())
                return fail("overrides: \"" + id + "\": expected an object of fields, got " +
                            got(fields));
            resolver.overrides[id] = &fields;
        }
    }
    if (const DataValue* t = doc.find("types")) {
        if (!t->isObject())
            return fail("types: expected an object of component ids, got " + got(*t));
        for (const auto& [id, type] : t->members()) {
            if (!type.isString() || type.asString().empty())
                return fail("types: \"" + id + "\": expected the name of a component type, got " +
                            got(type));
            resolver.types[id] = type.asString();
        }
    }
    std::vector<DataValue> entities = Resolver::mapItems(
        *base.find("entities"), [&](const DataValue& e) { return resolver.entity(e); });
    // The walk does not stop at a failure, so it is reported here, before the entities it left
    // half changed can be used.
    if (!resolver.status) return fail(resolver.status.message());
    // used[id] gives false for an id that component() never marked, so a mistyped id ends as an
    // error and not as a change that does nothing.
    for (const auto& [id, fields] : resolver.overrides)
        if (!resolver.used[id])
            return fail("overrides: \"" + id + "\": no component with that id in " + basePath);
    for (const auto& [id, type] : resolver.types)
        if (!resolver.used[id])
            return fail("types: \"" + id + "\": no component with that id in " + basePath);

    DataValue::Members layers;
    if (const DataValue* l = base.find("layers"); l && l->isObject()) layers = l->members();
    if (const DataValue* l = doc.find("layers")) {
        if (!l->isObject()) return fail("layers: expected an object, got " + got(*l));
        layers.insert(layers.end(), l->members().begin(), l->members().end());
    }
    // These join after the walk, so overrides and types do not apply to them, and an id that
    // occurs only here was already refused above.
    if (const DataValue* added = doc.find("entities")) {
        if (!added->isArray()) return fail("entities: expected an array, got " + got(*added));
        entities.insert(entities.end(), added->items().begin(), added->items().end());
    }
    // Only these keys come out. "variantOf" is gone, so resolving the result again returns at once
    // and changes nothing.
    DataValue::Members resolved{{"scene", *name}};
    if (!layers.empty()) resolved.emplace_back("layers", DataValue::object(std::move(layers)));
    resolved.emplace_back("entities", DataValue::array(std::move(entities)));
    // This has to come last: `name` and the override pointers refer into the old document, which
    // the assignment replaces.
    doc = DataValue::object(std::move(resolved));
    return Status::success();
}

}  // namespace engine
