/*
 * Builds JSON Schema documents for four kinds of content file (scene, variant, template, assets)
 * from the types in a component registry, and checks the kind of a file's own schema key. Each
 * registered type's fields pass through fieldSchema, which turns a ValueShape into a schema, and
 * land as named entries under "definitions"; the rest of the document points at them with "$ref".
 * Conditions on an entry's "type" then choose which of those entries its "fields" must satisfy.
 * Nothing is shared between the documents: each carries its own copy of the definitions it uses,
 * so a name passed to definition() must be added to that same document. The schemas are plain
 * DataValue trees, which text() puts in a fixed key order before writing.
 */
#include "engine/scene/content_schema.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/scene/entity_description_reader.h"
#include "engine/scene/json_writer.h"

namespace engine {
namespace {

using Members = DataValue::Members;
using Kind = ValueShape::Kind;

// The code below relies on this draft: if/then/else, numeric exclusiveMinimum and
// exclusiveMaximum, and the rule that keywords beside a "$ref" are ignored.
const char* const kDialect = "http://json-schema.org/draft-07/schema#";

DataValue str(const std::string& s) {
    return DataValue::string(s);
}
DataValue number(double n) {
    return DataValue::number(n);
}
DataValue object(Members members) {
    return DataValue::object(std::move(members));
}
// The pointer starts at the root of the document, so the result only resolves inside a schema
// whose top-level "definitions" holds the name.
DataValue definition(const std::string& name) {
    return object({{"$ref", str("#/definitions/" + name)}});
}
DataValue texts(const std::vector<std::string>& items) {
    std::vector<DataValue> values;
    for (const std::string& s : items) values.push_back(str(s));
    return DataValue::array(std::move(values));
}
// Puts "type" in front of the other keywords; `more` must not bring a "type" of its own, or the
// object would have the key twice.
DataValue typed(const char* type, Members more = {}) {
    more.insert(more.begin(), {"type", str(type)});
    return object(std::move(more));
}
DataValue arrayOf(DataValue items) {
    return typed("array", {{"items", std::move(items)}});
}

// A string that is not empty.
DataValue nonEmptyText() {
    return typed("string", {{"minLength", number(1)}});
}

// {"<key>": "<id>"} or null.
DataValue reference(const char* key) {
    // "properties", "required" and "additionalProperties" apply to objects only, so null passes on
    // its type alone. For the key "asset", {"asset": "gameConfig"} and null pass, while {},
    // {"asset": null} and an object with a second key fail.
    return object({{"type", texts({"object", "null"})},
                   {"properties", object({{key, typed("string")}})},
                   {"required", texts({key})},
                   {"additionalProperties", DataValue::boolean(false)}});
}

// In this draft an exclusive bound is a number that replaces the inclusive one, not a flag beside
// it, so each end writes one keyword or none. A minimum of 0 marked exclusive gives
// "exclusiveMinimum": 0 and no "minimum".
void addRange(const ValueShape& shape, Members& out) {
    if (shape.minimum)
        out.emplace_back(shape.exclusiveMinimum ? "exclusiveMinimum" : "minimum",
                         number(*shape.minimum));
    if (shape.maximum)
        out.emplace_back(shape.exclusiveMaximum ? "exclusiveMaximum" : "maximum",
                         number(*shape.maximum));
}

// An array of exactly `count` numbers. The count must be 2, 3 or 4, since anything but 2 and 3 is
// taken for a color when there is no range.
DataValue numbers(const ValueShape& shape, size_t count) {
    if (!shape.minimum && !shape.maximum) {
        return definition(count == 2 ? "vec2" : count == 3 ? "vec3" : "color");
    }
    // The shared vector definitions have no bounds, so a shape with a range is written out in
    // place, with the range on each element. Three numbers with a minimum of 0 become items of
    // {"type": "number", "minimum": 0} with minItems and maxItems both 3.
    Members item{{"type", str("number")}};
    addRange(shape, item);
    return typed("array", {{"items", object(std::move(item))},
                           {"minItems", number(static_cast<double>(count))},
                           {"maxItems", number(static_cast<double>(count))}});
}

// Whether an entry of the type must give "fields": it has a field the file must name.
bool needsFields(const ComponentRegistry::TypeInfo& info) {
    for (const auto& field : info.fields)
        if (info.allFieldsRequired || field.shape.required) return true;
    return false;
}

// Each type's fields, checked when the entry names that type.
std::vector<DataValue> typeConditions(const ComponentRegistry& registry,
                                      const std::vector<std::string>& names, bool assets) {
    // Every name must be registered as the kind that `assets` selects, because the lookup below is
    // dereferenced without a check. The callers pass the registry's own name lists.
    std::vector<DataValue> conditions;
    for (const std::string& name : names) {
        // "properties" says nothing about a key that is absent, so without "required" an entry
        // lacking "type" would match the condition of every type and be held to all their fields
        // at once.
        const DataValue when =
            object({{"properties", object({{"type", object({{"const", str(name)}})}})},
                    {"required", texts({"type"})}});
        Members then{{"properties",
                      object({{"fields", definition((assets ? "asset." : "component.") + name)}})}};
        const auto* info = assets ? registry.asset(name) : registry.component(name);
        // The required list inside the fields definition takes effect only once "fields" is
        // present. Demanding the key here stops an entry from escaping it by leaving "fields" out.
        if (needsFields(*info)) then.emplace_back("required", texts({"fields"}));
        conditions.push_back(object({{"if", when}, {"then", object(std::move(then))}}));
    }
    return conditions;
}

// The fields object of one registered type.
DataValue typeFields(const ComponentRegistry::TypeInfo& info) {
    Members properties;
    std::vector<std::string> required;
    for (const auto& field : info.fields) {
        properties.emplace_back(field.name, ContentSchema::fieldSchema(field.shape));
        if (info.allFieldsRequired || field.shape.required) required.push_back(field.name);
    }
    Members schema{{"type", str("object")},
                   {"properties", object(std::move(properties))},
                   {"additionalProperties", DataValue::boolean(false)}};
    if (!required.empty()) {
        // sortedKeys orders object keys but leaves arrays as they are, so this list is sorted here
        // to keep the written schema independent of the order in which fields were registered.
        std::sort(required.begin(), required.end());
        schema.emplace_back("required", texts(required));
    }
    return object(std::move(schema));
}

// Children refer back to "entity" by name, which lets the schema describe nesting of any depth
// while staying finite. Because "entity" covers both forms, a child may be a placement as well as
// a plain entity.
DataValue entitySchema() {
    const DataValue children = arrayOf(definition("entity"));
    const DataValue parent = nonEmptyText();
    return object({{"type", str("object")},
                   {"properties", object({{"id", definition("id")},
                                          {"name", typed("string")},
                                          {"tag", typed("string")},
                                          {"layer", definition("layer")},
                                          {"active", typed("boolean")},
                                          {"position", definition("vec3")},
                                          {"rotation", definition("vec3")},
                                          {"scale", definition("vec3")},
                                          {"parent", parent},
                                          {"components", arrayOf(definition("component"))},
                                          {"children", children}})},
                   {"required", texts({"name"})},
                   {"additionalProperties", DataValue::boolean(false)}});
}

// Only "place" is required, so "name" may be left out here, unlike in a plain entity. Keys such as
// "components", "tag" and "layer" are refused. Each value in "overrides" must be an object, but
// its contents are not checked.
DataValue placementSchema() {
    const DataValue overrides = typed("object", {{"additionalProperties", typed("object")}});
    return object({{"type", str("object")},
                   {"properties", object({{"place", nonEmptyText()},
                                          {"id", definition("id")},
                                          {"name", typed("string")},
                                          {"active", typed("boolean")},
                                          {"position", definition("vec3")},
                                          {"rotation", definition("vec3")},
                                          {"scale", definition("vec3")},
                                          {"parent", nonEmptyText()},
                                          {"overrides", overrides},
                                          {"children", arrayOf(definition("entity"))}})},
                   {"required", texts({"place"})},
                   {"additionalProperties", DataValue::boolean(false)}});
}

DataValue componentSchema(const ComponentRegistry& registry) {
    const std::vector<std::string> names = registry.componentNames();
    // "additionalProperties" sees only the "properties" beside it, not those inside "allOf". So
    // "fields" has to be listed here as a bare object, and the conditions then narrow it according
    // to the type.
    return object({{"type", str("object")},
                   {"properties", object({{"type", object({{"enum", texts(names)}})},
                                          {"id", definition("id")},
                                          {"enabled", typed("boolean")},
                                          {"fields", typed("object")}})},
                   {"required", texts({"type"})},
                   {"additionalProperties", DataValue::boolean(false)},
                   {"allOf", DataValue::array(typeConditions(registry, names, false))}});
}

// What every schema may use.
Members commonDefinitions() {
    // Layers count from 0, so the highest number allowed is one less than the layer count.
    const DataValue layerNumber = typed(
        "integer",
        {{"minimum", number(0)}, {"maximum", number(EntityDescriptionReader::kLayerCount - 1)}});
    auto vector = [](size_t n) {
        return typed("array", {{"items", typed("number")},
                               {"minItems", number(static_cast<double>(n))},
                               {"maxItems", number(static_cast<double>(n))}});
    };
    // The pattern for "id" refuses a slash but would accept an empty string, hence the separate
    // minLength. In "componentRef" the two property counts of 1 mean exactly one of "component"
    // and "entity": {} and an object with both fail, and null passes because the counts apply to
    // objects only. "layer" takes a number in range or any string; whether the string names a
    // declared layer is not checked by the schema.
    return {
        {"id", typed("string", {{"minLength", number(1)}, {"pattern", str("^[^/]*$")}})},
        {"vec2", vector(2)},
        {"vec3", vector(3)},
        {"color", vector(4)},
        {"entityRef", reference("entity")},
        {"assetRef", reference("asset")},
        {"templateRef", reference("template")},
        {"componentRef", object({{"type", texts({"object", "null"})},
                                 {"properties", object({{"component", typed("string")},
                                                        {"entity", typed("string")}})},
                                 {"minProperties", number(1)},
                                 {"maxProperties", number(1)},
                                 {"additionalProperties", DataValue::boolean(false)}})},
        {"methodCall", object({{"type", str("object")},
                               {"properties", object({{"component", typed("string")},
                                                      {"method", typed("string")}})},
                               {"required", texts({"component", "method"})},
                               {"additionalProperties", DataValue::boolean(false)}})},
        {"layers", typed("object", {{"propertyNames", object({{"minLength", number(1)}})},
                                    {"additionalProperties", layerNumber}})},
        {"layer", object({{"anyOf", DataValue::array({layerNumber, typed("string")})}})},
    };
}

// The definitions a file with entities uses: entities, placements, components and each
// component type's fields.
Members entityDefinitions(const ComponentRegistry& registry) {
    Members definitions = commonDefinitions();
    // The presence of "place" decides the form, so an entry is judged against one of the two and
    // not both. A value that is no object fails the condition and goes to "plainEntity", whose own
    // type refuses it.
    definitions.emplace_back(
        "entity", object({{"if", object({{"type", str("object")}, {"required", texts({"place"})}})},
                          {"then", definition("placement")},
                          {"else", definition("plainEntity")}}));
    definitions.emplace_back("plainEntity", entitySchema());
    definitions.emplace_back("placement", placementSchema());
    definitions.emplace_back("component", componentSchema(registry));
    // The conditions in "component" point at "component.<name>" for each registered type, so this
    // loop must cover the same names or a reference would lead nowhere.
    for (const std::string& name : registry.componentNames())
        definitions.emplace_back("component." + name, typeFields(*registry.component(name)));
    return definitions;
}

DataValue fileSchema(const std::string& title, Members properties,
                     const std::vector<std::string>& required, Members definitions) {
    // This is the key inside a content file that names its schema, whereas the "$schema" below
    // states the dialect of the schema itself. Since other keys are refused, a file could not name
    // its schema without this entry.
    properties.emplace_back("$schema", typed("string"));
    return object({{"$schema", str(kDialect)},
                   {"title", str(title)},
                   {"type", str("object")},
                   {"properties", object(std::move(properties))},
                   {"required", texts(required)},
                   {"additionalProperties", DataValue::boolean(false)},
                   {"definitions", object(std::move(definitions))}});
}

// Rebuilds the tree with object keys in byte order at every depth. Array elements keep their
// places and only their insides are sorted; other values come back as they are.
DataValue sortedKeys(const DataValue& v) {
    if (v.isArray()) {
        std::vector<DataValue> items;
        for (const DataValue& item : v.items()) items.push_back(sortedKeys(item));
        return DataValue::array(std::move(items));
    }
    if (!v.isObject()) return v;
    Members members;
    for (const auto& [key, value] : v.members()) members.emplace_back(key, sortedKeys(value));
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return DataValue::object(std::move(members));
}

}  // namespace

// A document that is not an object, or has no such key, succeeds. The string's content is not
// looked at; a value of another kind fails with a message naming the kind found.
Status checkSchemaKey(const DataValue& doc) {
    const DataValue* schema = doc.isObject() ? doc.find(kSchemaKey) : nullptr;
    if (!schema || schema->isString()) return Status::success();
    return Status::failure(std::string(kSchemaKey) +
                           ": expected the file name or address of a schema, got " +
                           DataValue::describe(schema->kind()));
}

// Calls itself for list items, map values and object members. The result may hold "$ref"s to the
// common definitions, so it has meaning only inside a document that includes them.
DataValue ContentSchema::fieldSchema(const ValueShape& shape) {
    const bool reference = shape.kind == Kind::EntityRef || shape.kind == Kind::ComponentRef ||
                           shape.kind == Kind::AssetRef || shape.kind == Kind::TemplateRef;
    // The reference definitions admit null, which a required reference must refuse. A "type"
    // placed beside "$ref" would be ignored, so the "$ref" goes inside "allOf" and the stricter
    // type next to it: null passes the inner schema but fails "type": "object". Clearing
    // `required` on the copy makes the inner call go on to the switch instead of coming back here.
    if (reference && shape.required) {
        ValueShape mayBeNull = shape;
        mayBeNull.required = false;
        return object(
            {{"allOf", DataValue::array({fieldSchema(mayBeNull)})}, {"type", str("object")}});
    }
    Members out;
    switch (shape.kind) {
        case Kind::Any:
            // An empty schema accepts every value.
            return object({});
        case Kind::Bool:
            return typed("boolean");
        case Kind::Int:
        case Kind::Float:
            out.emplace_back("type", str(shape.kind == Kind::Int ? "integer" : "number"));
            addRange(shape, out);
            return object(std::move(out));
        case Kind::String:
            out.emplace_back("type", str("string"));
            if (shape.nonEmpty) out.emplace_back("minLength", number(1));
            if (!shape.choices.empty()) out.emplace_back("enum", texts(shape.choices));
            return object(std::move(out));
        case Kind::Vec2:
            return numbers(shape, 2);
        case Kind::Vec3:
            return numbers(shape, 3);
        case Kind::Color:
            return numbers(shape, 4);
        case Kind::EntityRef:
            return definition("entityRef");
        case Kind::ComponentRef:
            return definition("componentRef");
        case Kind::AssetRef:
            return definition("assetRef");
        case Kind::TemplateRef:
            return definition("templateRef");
        case Kind::MethodCall:
            return definition("methodCall");
        case Kind::List:
            // Without an item shape the elements may be anything, but the value must still be an
            // array.
            return arrayOf(shape.item ? fieldSchema(*shape.item) : object({}));
        case Kind::Map:
            // The map's keys are free; the item shape applies to each value.
            return typed("object", {{"additionalProperties",
                                     shape.item ? fieldSchema(*shape.item) : object({})}});
        case Kind::Object: {
            Members properties;
            std::vector<std::string> required;
            for (const ValueShape::Member& m : shape.members) {
                properties.emplace_back(m.name, fieldSchema(*m.shape));
                // This flag only demands that the key be present. Whether a reference member may
                // be null depends on the `required` of its own shape, handled in the call above.
                if (m.required) required.push_back(m.name);
            }
            out = {{"type", str("object")},
                   {"properties", object(std::move(properties))},
                   {"additionalProperties", DataValue::boolean(false)}};
            if (!required.empty()) out.emplace_back("required", texts(required));
            return object(std::move(out));
        }
    }
    return object({});
}

// Returns the schemas in a fixed order: scene, variant, template, assets. The first three carry
// the entity definitions, the last only the common and asset ones.
std::vector<ContentSchema::File> ContentSchema::files(const ComponentRegistry& registry) {
    const DataValue entities = arrayOf(definition("entity"));
    std::vector<File> out;
    out.emplace_back(
        "scene.schema.json",
        fileSchema(
            "A scene: its entities and layer names",
            {{"scene", typed("string")}, {"layers", definition("layers")}, {"entities", entities}},
            {"entities", "scene"}, entityDefinitions(registry)));

    // Limits the value to a single plain name: "caves" passes, while "", ".", ".." and "../caves"
    // fail.
    const DataValue variantOf = typed("string", {{"minLength", number(1)},
                                                 {"pattern", str("^[^/]*$")},
                                                 {"not", object({{"enum", texts({".", ".."})}})}});
    // Each value under a variant's "types" must be the name of a registered component type.
    const DataValue componentType = object({{"enum", texts(registry.componentNames())}});
    // Unlike a scene, a variant may leave out "entities"; only its own name and the scene it
    // varies are required.
    out.emplace_back(
        "variant.schema.json",
        fileSchema("A variant of a scene: the scene it varies and its changes",
                   {{"scene", typed("string")},
                    {"variantOf", variantOf},
                    {"overrides", typed("object", {{"additionalProperties", typed("object")}})},
                    {"types", typed("object", {{"additionalProperties", componentType}})},
                    {"layers", definition("layers")},
                    {"entities", entities}},
                   {"scene", "variantOf"}, entityDefinitions(registry)));

    out.emplace_back("template.schema.json",
                     fileSchema("A template: one entity, placed by scenes and other templates",
                                {{"template", nonEmptyText()},
                                 {"layers", definition("layers")},
                                 {"entity", definition("entity")}},
                                {"entity", "template"}, entityDefinitions(registry)));

    const std::vector<std::string> assetNames = registry.assetNames();
    Members assetDefinitions = commonDefinitions();
    // Built like the component entry, with the bare "fields" narrowed by type, except that both
    // "id" and "type" are required and the id may contain a slash.
    assetDefinitions.emplace_back(
        "asset", object({{"type", str("object")},
                         {"properties", object({{"id", nonEmptyText()},
                                                {"type", object({{"enum", texts(assetNames)}})},
                                                {"fields", typed("object")}})},
                         {"required", texts({"id", "type"})},
                         {"additionalProperties", DataValue::boolean(false)},
                         {"allOf", DataValue::array(typeConditions(registry, assetNames, true))}}));
    // Supplies the "asset.<name>" entries that the conditions above refer to, one for each
    // registered asset type.
    for (const std::string& name : assetNames)
        assetDefinitions.emplace_back("asset." + name, typeFields(*registry.asset(name)));
    out.emplace_back("assets.schema.json",
                     fileSchema("Assets: configuration, materials, models, animation controllers",
                                {{"assets", arrayOf(definition("asset"))}}, {"assets"},
                                std::move(assetDefinitions)));
    return out;
}

// Sorting first makes the text independent of the order in which the code above adds its keys, so
// moving a keyword in a builder leaves the output unchanged. The text ends with a newline.
std::string ContentSchema::text(const DataValue& schema) {
    return toJson(sortedKeys(schema), true) + "\n";
}

}  // namespace engine
