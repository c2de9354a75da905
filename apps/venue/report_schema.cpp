/*
 * Builds the JSON Schema (draft-07) that describes what buildReport() returns. Small helpers make
 * fragments for a number, a count, a point, a list or a map; record() joins them into closed
 * objects, and reportSchema() assembles the top level. Nothing derives the keys from the report's
 * code, so a key added there must be added here too, or the report no longer matches.
 */
#include "apps/venue/report_schema.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "apps/venue/progress_tracker.h"
#include "apps/venue/report.h"

namespace venue {
namespace {

using engine::DataValue;

DataValue text(const std::string& s) {
    return DataValue::string(s);
}

DataValue typed(const char* type) {
    return DataValue::object({{"type", text(type)}});
}

DataValue number() {
    return typed("number");
}

// 3 matches, -1 and 2.5 do not. In draft-07 a number with a zero fraction is an integer, so counts
// held as doubles pass.
DataValue count() {
    return DataValue::object({{"type", text("integer")}, {"minimum", DataValue::number(0)}});
}

// Null is a value, not an absence: inside record() the key must still be present.
DataValue orNull(const char* type) {
    return DataValue::object({{"type", DataValue::array({text(type), text("null")})}});
}

// Equal minimum and maximum fix the length at three, and "items" applies to each of the three.
DataValue point() {
    return DataValue::object({{"type", text("array")},
                              {"items", number()},
                              {"minItems", DataValue::number(3)},
                              {"maxItems", DataValue::number(3)}});
}

// orNull() takes only the name of a type, so a point that keeps its limits on length needs anyOf.
DataValue pointOrNull() {
    return DataValue::object({{"anyOf", DataValue::array({point(), typed("null")})}});
}

// An empty array matches as well, as in a scene without tables.
DataValue arrayOf(DataValue item) {
    return DataValue::object({{"type", text("array")}, {"items", std::move(item)}});
}

// For objects whose keys are data, such as sound names: any key is accepted, only the values are
// checked, and an empty object matches.
DataValue mapOf(DataValue item) {
    return DataValue::object({{"type", text("object")}, {"additionalProperties", std::move(item)}});
}

// An object with exactly these keys, all present.
DataValue record(DataValue::Members properties, bool nullable = false) {
    // The names are collected before std::move(properties) below gives the list away. With ms and
    // usPerFrame as properties, an object with only ms fails for the missing key, and one with a
    // third key fails for the extra one.
    std::vector<DataValue> required;
    for (const auto& p : properties) required.push_back(text(p.first));
    // "properties", "required" and "additionalProperties" bind objects only, so adding "null" to
    // the type is enough to let null through.
    return DataValue::object(
        {{"type", nullable ? DataValue::array({text("object"), text("null")}) : text("object")},
         {"properties", DataValue::object(std::move(properties))},
         {"required", DataValue::array(std::move(required))},
         {"additionalProperties", DataValue::boolean(false)}});
}

// The names come from the tracker, so a new milestone enters the schema by itself. Each one must
// be present, as a number or null.
DataValue milestones() {
    DataValue::Members names;
    for (const std::string& name : ProgressTracker::milestoneNames())
        names.emplace_back(name, orNull("number"));
    return record(std::move(names));
}

// The strings of the enum have to stay the same as those kindName() returns in the report.
DataValue unlockable() {
    return record(
        {{"id", number()},
         {"price", number()},
         {"priceTemp", number()},
         {"unlocked", typed("boolean")},
         {"kind", DataValue::object(
                      {{"enum", DataValue::array({text("plain"), text("capacity"), text("hiring"),
                                                  text("groundTexture"), text("tableUpgrade")})}})},
         {"decorative", typed("boolean")},
         {"shown", typed("boolean")}});
}

// Each count is checked alone; that filled cannot exceed slots, for instance, is not expressed
// here.
DataValue table() {
    const DataValue group =
        record({{"slots", count()}, {"filled", count()}, {"landed", count()}, {"seated", count()}});
    return record({{"groups", arrayOf(group)},
                   {"padShown", typed("boolean")},
                   {"weddingActive", typed("boolean")},
                   {"moneyInArea", count()}});
}

// The phase names come from FrameTimings::name(), so they are left open as map keys.
DataValue timings() {
    return record({{"frames", count()},
                   {"phases", mapOf(record({{"ms", number()}, {"usPerFrame", number()}}))}});
}

}  // namespace

DataValue reportSchema() {
    // Up to the loop below, this list holds just the keys that every report has. "const" ties the
    // schema to one layout version, so a report with another number fails. The trailing true marks
    // the parts that may be null, and the empty object under the trace's "value" accepts a value
    // of any type.
    DataValue::Members parts = {
        {"schemaVersion", DataValue::object({{"const", DataValue::number(kReportSchemaVersion)}})},
        {"frames", count()},
        {"seconds", number()},
        {"money", record({{"total", number()}, {"carried", count()}})},
        {"player",
         record({{"position", point()}, {"yaw", number()}, {"capacity", number()}}, true)},
        {"unlockables", arrayOf(unlockable())},
        {"prefs", mapOf(number())},
        {"progress", record({{"spotsUnlocked", count()},
                             {"spots", count()},
                             {"weddings", count()},
                             {"assistants", count()},
                             {"milestones", milestones()}})},
        {"assistants", record({{"hired", count()},
                               {"agents", arrayOf(record({{"position", point()},
                                                          {"carried", count()},
                                                          {"walking", typed("boolean")}}))}})},
        {"tutorial", record({{"active", typed("boolean")}, {"arrow", orNull("integer")}})},
        {"trace", arrayOf(record({{"t", number()},
                                  {"event", typed("string")},
                                  {"name", typed("string")},
                                  {"value", DataValue::object({})}}))},
        {"sounds", mapOf(count())},
        {"framework", record({{"scene", typed("string")},
                              {"canvases", arrayOf(typed("string"))},
                              {"texts", mapOf(typed("string"))},
                              {"slider", orNull("number")},
                              {"haptics", arrayOf(typed("string"))},
                              {"targetFrameRate", number()}})},
        {"chairs", record({{"carried", count()}, {"ready", count()}, {"placed", count()}})},
        {"tables", arrayOf(table())},
        {"room", record({{"label", typed("string")}, {"couple", typed("boolean")}}, true)},
        {"startButton", record({{"open", typed("boolean")}, {"anchoredY", number()}}, true)},
        {"weddings", record({{"started", count()}, {"finished", count()}})},
        {"camera", record({{"priority", orNull("integer")}})},
    };
    // Must run before the optional parts are appended: a key in the list at this point becomes
    // required, so running it later would reject a scene without follower guests.
    std::vector<DataValue> required;
    for (const auto& p : parts) required.push_back(text(p.first));
    // What only some scenes have, and the timings asked for on the command line.
    parts.emplace_back("followers", record({{"waiting", count()},
                                            {"following", count()},
                                            {"seated", count()},
                                            {"groups", count()}}));
    parts.emplace_back("mouse", record({{"position", point()}, {"target", pointOrNull()}}));
    parts.emplace_back(
        "navTest",
        record({{"position", point()}, {"target", pointOrNull()}, {"remaining", number()}}));
    parts.emplace_back("timings", timings());
    // The optional parts still have to be listed under "properties", since additionalProperties
    // false refuses a key that is not named there.
    return DataValue::object({{"$schema", text("http://json-schema.org/draft-07/schema#")},
                              {"title", text("The report of a run")},
                              {"type", text("object")},
                              {"properties", DataValue::object(std::move(parts))},
                              {"required", DataValue::array(std::move(required))},
                              {"additionalProperties", DataValue::boolean(false)}});
}

}  // namespace venue
