/*
 * Checks a parsed entity tree and copies it into EntityDescription objects, stopping at the first
 * fault with a message that names the file and the place in it. read() starts the recursion:
 * readEntity() reads plain entries and hands those with a "place" key to readPlacement(), and both
 * finish in readChildren(), which calls readEntity() again. The ids seen are kept in the reader,
 * so duplicates are found across separate branches of the tree. A file's layer table has to go
 * through readLayers() before the entities that use its names.
 */
#include "engine/scene/entity_description_reader.h"

#include <cmath>
#include <utility>

#include "engine/scene/fields.h"
#include "engine/scene/load_context.h"
#include "engine/scene/load_words.h"

namespace engine {
namespace {

// "place" is not listed because an entry that has it is checked against kPlacementKeys instead.
const char* const kEntityKeys[] = {"id",     "name",       "tag",      "layer",
                                   "active", "position",   "rotation", "scale",
                                   "parent", "components", "children"};
// "tag", "layer" and "components" are left out: a placed entity has them from its template, and
// "overrides" changes the fields of its components.
const char* const kPlacementKeys[] = {"place", "id",     "name",   "position",  "rotation",
                                      "scale", "active", "parent", "overrides", "children"};
const char* const kComponentKeys[] = {"type", "id", "enabled", "fields"};

// Taking the array by reference lets N be deduced, so a key added to a table needs no count to be
// updated.
template <size_t N>
bool known(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

template <size_t N>
std::string unknownKey(const std::string& key, const char* const (&keys)[N]) {
    std::string list;
    for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    return "unknown key \"" + key + "\" (expected " + list + ")";
}

}  // namespace

EntityDescriptionReader::EntityDescriptionReader(const ComponentRegistry& registry,
                                                 std::string fileName)
    : registry_(registry), fileName_(std::move(fileName)) {}

// Adds only the file name, so callers put the entity and key into the text. readLayer() returns
// its failures without either, and its caller adds them.
Status EntityDescriptionReader::fail(const std::string& what) const {
    return Status::failure(fileName_ + ": " + what);
}

// Reads the file's own layer names. A null table means that the file has none, which is fine.
Status EntityDescriptionReader::readLayers(const DataValue* table) {
    if (!table) return Status::success();
    if (!table->isObject()) return fail("layers: expected an object, got " + got(*table));
    for (const auto& [name, value] : table->members()) {
        const std::string where = "layers, " + inQuotes(name) + ": ";
        if (name.empty()) return fail("layers: a layer name is empty");
        const double n = value.isNumber() ? value.asNumber() : -1;
        // These tests come before the cast because converting a double that int cannot hold is
        // undefined. 2.5 and NaN differ from their floor, while -1, which also stands for a value
        // that is not a number, and infinity fail the range tests.
        if (!value.isNumber() || n != std::floor(n) || n < 0 || n >= kLayerCount)
            return fail(where + "expected a layer number 0-31");
        const int layer = static_cast<int>(n);
        // A file may repeat a project layer but not change it: if the project has a name at 5, the
        // file may give it 5 again, but 6 is refused.
        if (auto project = registry_.layerByName(name); project && *project != layer)
            return fail(where + "is " + std::to_string(layer) + " here but " +
                        std::to_string(*project) + " in the project's layers");
        // Two names may share one number; a name listed twice keeps the later one.
        layers_[name] = layer;
    }
    return Status::success();
}

// Accepts a number or a name, and looks for a name in the file's own table before the project's.
// On failure the layer keeps its earlier value.
Status EntityDescriptionReader::readLayer(const DataValue& v, int& layer) const {
    if (v.isNumber()) {
        const double n = v.asNumber();
        if (n != std::floor(n) || n < 0 || n >= kLayerCount)
            return Status::failure("expected a layer number 0-31 or a layer name");
        layer = static_cast<int>(n);
        return Status::success();
    }
    if (!v.isString()) return Status::failure("expected a layer number or name, got " + got(v));
    if (auto it = layers_.find(v.asString()); it != layers_.end()) {
        layer = it->second;
        return Status::success();
    }
    auto project = registry_.layerByName(v.asString());
    // The project's number comes from the registry, so its range is checked here too; one out of
    // range is reported as an unknown name.
    if (!project || *project < 0 || *project >= kLayerCount)
        return Status::failure("unknown layer name " + inQuotes(v.asString()));
    layer = *project;
    return Status::success();
}

// The empty parent path makes the paths in messages start at this entity.
Status EntityDescriptionReader::read(const DataValue& v, const std::string& where,
                                     EntityDescription& out) {
    return readEntity(v, where, "", out);
}

// A missing id is no fault and leaves the output as it was. A valid one is tested and recorded by
// the same insert, so the second entry that uses it fails, wherever it stands in the tree.
Status EntityDescriptionReader::readId(const DataValue* id, const std::string& label,
                                       std::string& out) {
    if (!id) return Status::success();
    if (!id->isString()) return fail(label + ", id: expected a string, got " + got(*id));
    if (id->asString().empty()) return fail(label + ", id: is empty");
    // "table/group" names the entity "group" inside the template placed as "table".
    if (id->asString().find('/') != std::string::npos)
        return fail(label + ", id: must not contain '/' (it reaches inside placed templates)");
    if (!entityIds_.insert(id->asString()).second)
        return fail(label + ": duplicate entity id " + inQuotes(id->asString()));
    out = id->asString();
    return Status::success();
}

// Reads the optional keys that plain entities and placements share. An absent key leaves the
// description's default, so readPlacement() has to record separately which keys were given.
Status EntityDescriptionReader::readPlacementCommon(const DataValue& v, const std::string& label,
                                                    EntityDescription& out) {
    // readValue() needs a context for values that refer to something. A flag and three vectors
    // hold no ids, so one shared object serves each call.
    static const NoReferences none;
    // Generic in the field, so that the bool and the vectors share the same handling of absent
    // keys and the same form of message.
    auto read = [&](const char* key, auto& field) {
        const DataValue* value = v.find(key);
        if (!value) return Status::success();
        const Status s = readValue(*value, field, none);
        return s ? s : fail(label + ", " + key + ": " + s.message());
    };
    if (Status s = read("active", out.active); !s) return s;
    if (Status s = read("position", out.position); !s) return s;
    if (Status s = read("rotation", out.rotation); !s) return s;
    if (Status s = read("scale", out.scale); !s) return s;
    // Only the form of the id is checked. The parent may stand later in the file or inside a
    // placed template, so EntityBuilder looks it up once the entities exist.
    if (const DataValue* parent = v.find("parent")) {
        if (!parent->isString() || parent->asString().empty())
            return fail(label + ", parent: expected an entity id, got " + got(*parent));
        out.parentId = parent->asString();
    }
    return Status::success();
}

// Each child is labelled by its index, such as "children[0]" for the first, until readEntity() can
// name it by its path.
Status EntityDescriptionReader::readChildren(const DataValue& v, const std::string& label,
                                             const std::string& path, EntityDescription& out) {
    const DataValue* children = v.find("children");
    if (!children) return Status::success();
    if (!children->isArray())
        return fail(label + ", children: expected an array, got " + got(*children));
    // Sized before the loop, so no child description moves while it is being filled.
    out.children.resize(children->items().size());
    for (size_t i = 0; i < out.children.size(); ++i)
        if (Status s =
                readEntity(children->items()[i], label + ", children[" + std::to_string(i) + "]",
                           path + "/", out.children[i]);
            !s)
            return s;
    return Status::success();
}

Status EntityDescriptionReader::readEntity(const DataValue& v, const std::string& where,
                                           const std::string& parentPath, EntityDescription& out) {
    if (!v.isObject()) return fail(where + ": expected an entity object, got " + got(v));
    // The key's presence alone decides, so an entry whose "place" has the wrong type still gets
    // the messages of a placement.
    if (v.find("place")) return readPlacement(v, parentPath, out);

    // Name the entity in messages as soon as its name is readable.
    const DataValue* name = v.find("name");
    const DataValue* id = v.find("id");
    // "Player" under the parent path "Venue/" becomes "Venue/Player". Without a readable name the
    // path stays empty and messages keep the position passed in.
    const std::string path = name && name->isString() ? parentPath + name->asString() : "";
    std::string label = where;
    if (!path.empty()) {
        label = "entity " + inQuotes(path);
        if (id && id->isString()) label += " (id " + id->asString() + ")";
    }
    out.label = label;

    // Unknown keys are refused before missing ones are looked for, so a misspelt "nmae" is
    // reported as itself and not as a missing "name".
    for (const auto& member : v.members())
        if (!known(member.first, kEntityKeys))
            return fail(label + ": " + unknownKey(member.first, kEntityKeys));
    if (!name) return fail(label + ": missing required key \"name\"");
    if (!name->isString()) return fail(label + ", name: expected a string, got " + got(*name));
    out.name = name->asString();
    if (Status s = readId(id, label, out.id); !s) return s;

    // An empty string still counts as a tag, and the builder will set it; only an absent key
    // leaves the entity's default.
    if (const DataValue* tag = v.find("tag")) {
        if (!tag->isString()) return fail(label + ", tag: expected a string, got " + got(*tag));
        out.tag = tag->asString();
    }
    if (const DataValue* layer = v.find("layer"))
        if (Status s = readLayer(*layer, out.layer); !s)
            return fail(label + ", layer: " + s.message());
    if (Status s = readPlacementCommon(v, label, out); !s) return s;

    if (const DataValue* components = v.find("components")) {
        if (!components->isArray())
            return fail(label + ", components: expected an array, got " + got(*components));
        out.components.resize(components->items().size());
        for (size_t i = 0; i < out.components.size(); ++i)
            if (Status s = readComponent(components->items()[i], label, i, out.components[i]); !s)
                return s;
    }
    return readChildren(v, label, path, out);
}

// {"place": "<template id>", "id", "name", "position", "rotation", "scale", "active", "parent",
//  "overrides": {"<component id or root component type>": {<fields>}}, "children"}. Whether the
// template exists and what the overrides name is checked when the entry is built.
Status EntityDescriptionReader::readPlacement(const DataValue& v, const std::string& parentPath,
                                              EntityDescription& out) {
    // Not null, since readEntity() comes here only when the key is present.
    const DataValue* place = v.find("place");
    const DataValue* name = v.find("name");
    const DataValue* id = v.find("id");
    const bool named = name && name->isString();
    // A placement may go without a name, so its template id stands in for messages: "lamp" placed
    // under "Venue/" shows as "Venue/<lamp>", and a "place" that is not a string as
    // "Venue/<template>".
    const std::string path = parentPath + (named               ? name->asString()
                                           : place->isString() ? "<" + place->asString() + ">"
                                                               : "<template>");
    std::string label = "entity " + inQuotes(path);
    if (id && id->isString()) label += " (id " + id->asString() + ")";
    out.label = label;

    for (const auto& member : v.members())
        if (!known(member.first, kPlacementKeys))
            return fail(label + ": " + unknownKey(member.first, kPlacementKeys));
    if (!place->isString() || place->asString().empty())
        return fail(label + ", place: expected a template id, got " + got(*place));
    EntityDescription::Placement placement;
    placement.templateId = place->asString();
    if (name) {
        if (!named) return fail(label + ", name: expected a string, got " + got(*name));
        out.name = name->asString();
        placement.hasName = true;
    }
    if (Status s = readId(id, label, out.id); !s) return s;
    if (Status s = readPlacementCommon(v, label, out); !s) return s;
    // The values alone cannot tell a given default from an absent key: a scale of one written in
    // the entry must replace the template's scale, while a missing one must not.
    placement.hasActive = v.find("active") != nullptr;
    placement.hasPosition = v.find("position") != nullptr;
    placement.hasRotation = v.find("rotation") != nullptr;
    placement.hasScale = v.find("scale") != nullptr;

    if (const DataValue* overrides = v.find("overrides")) {
        if (!overrides->isObject())
            return fail(label + ", overrides: expected an object, got " + got(*overrides));
        for (const auto& [key, fields] : overrides->members()) {
            if (!fields.isObject())
                return fail(label + ", overrides, " + inQuotes(key) +
                            ": expected an object of fields, got " + got(fields));
            placement.overrides.push_back({key, fields});
        }
    }
    // Having a placement is what sends this entry to EntityBuilder::place() instead of the plain
    // path.
    out.placement = std::move(placement);
    return readChildren(v, label, path, out);
}

// Checks one component entry and ties it to its registered type. The type is read before the id
// and the fields, because later messages use its name and the field names are checked against it.
Status EntityDescriptionReader::readComponent(const DataValue& v, const std::string& entityLabel,
                                              size_t index, EntityDescription::Component& out) {
    const std::string where = entityLabel + ", components[" + std::to_string(index) + "]";
    if (!v.isObject()) return fail(where + ": expected a component object, got " + got(v));
    for (const auto& member : v.members())
        if (!known(member.first, kComponentKeys))
            return fail(where + ": " + unknownKey(member.first, kComponentKeys));

    const DataValue* type = v.find("type");
    if (!type) return fail(where + ": missing required key \"type\"");
    if (!type->isString()) return fail(where + ", type: expected a string, got " + got(*type));
    out.type = type->asString();
    // The description shares ownership of the type info, so the builder can create the component
    // and find its setters without going back to the registry.
    out.info = registry_.componentType(out.type);
    if (!out.info) return fail(where + ": unknown component type " + inQuotes(out.type));

    // From here on the component is named by its type (and id), like in field messages.
    out.label = "component " + out.type;
    if (const DataValue* id = v.find("id")) {
        if (!id->isString()) return fail(where + ", id: expected a string, got " + got(*id));
        if (id->asString().empty()) return fail(where + ", id: is empty");
        if (id->asString().find('/') != std::string::npos)
            return fail(where +
                        ", id: must not contain '/' (it reaches inside placed "
                        "templates)");
        out.id = id->asString();
        out.label += " (id " + out.id + ")";
        // Component ids have a set of their own, so a component and an entity may carry the same
        // id; the builder keeps them in separate tables too.
        if (!componentIds_.insert(out.id).second)
            return fail(entityLabel + ", " + out.label + ": duplicate component id " +
                        inQuotes(out.id));
    }
    const std::string label = entityLabel + ", " + out.label;
    if (const DataValue* enabled = v.find("enabled")) {
        if (!enabled->isBool())
            return fail(label + ", enabled: expected a boolean, got " + got(*enabled));
        out.enabled = enabled->asBool();
    }
    if (const DataValue* fields = v.find("fields")) {
        if (!fields->isObject())
            return fail(label + ", fields: expected an object, got " + got(*fields));
        // Names are checked here, where the type is known. Values have to wait, since a setter
        // needs the built component and references need the other entities.
        for (const auto& member : fields->members())
            if (!out.info->field(member.first)) {
                std::string names;
                for (const std::string& n : out.info->fieldNames)
                    names += (names.empty() ? "" : ", ") + n;
                return fail(label + ", field " + inQuotes(member.first) + ": no such field (" +
                            out.type + (names.empty() ? " has none" : " has " + names) + ")");
            }
        // A full copy, so the description does not depend on the parsed document staying alive.
        out.fields = *fields;
    } else {
        // An empty object instead of the default null keeps the rule that fields holds an object,
        // whether or not the key was given.
        out.fields = DataValue::object({});
    }
    return Status::success();
}

}  // namespace engine
