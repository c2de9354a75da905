// The content schemas against the loaders: what a loader refuses, the schema refuses too, and
// the schemas are the same bytes from one run to the next.
#include "engine/scene/content_schema.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "apps/venue/game_session.h"
#include "apps/venue/report_schema.h"
#include "engine/core/scene.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"
#include "tests/game/game_fixture.h"

namespace venue {
namespace {

// Every call fills its own registry and generates all the texts again, so two results come from
// two full runs and not from one shared object. The map is keyed by file name, which makes the
// comparison independent of the order in which files() lists the schemas.
std::map<std::string, std::string> schemaTexts() {
    engine::ComponentRegistry registry;
    GameSession::registerTypes(registry);
    std::map<std::string, std::string> texts;
    for (const auto& [name, schema] : engine::ContentSchema::files(registry))
        texts[name] = engine::ContentSchema::text(schema);
    return texts;
}

// Comparing texts instead of JSON values also catches a change in key order or layout. The report
// schema is not among the four that files() gives, so it is built twice and compared on its own.
TEST(ContentSchema, TheSameTypesWriteTheSameBytes) {
    const auto first = schemaTexts();
    const auto second = schemaTexts();
    // Two empty maps would compare equal, so the count is asserted before the comparison means
    // anything. It has to change when files() gives more or fewer schemas.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(engine::ContentSchema::text(reportSchema()),
              engine::ContentSchema::text(reportSchema()));
}

// Selects the loader entry point in load(). The validator is not told the kind: it gets nothing
// but the schema directory and the file paths.
enum class Kind { Scene, Variant, Template, Assets };

// One content file judged twice: the loader and the validator both see the same text. A refused
// case needs a fragment in both message fields, because the two word the same fault differently.
// An accepted case leaves both of them empty.
struct Case {
    const char* name;
    Kind kind;
    const char* text;
    const char* loaderSays;  // part of the loader's message; "" for a file both accept
    const char* schemaSays;  // part of the validator's output for the file
};

// A scene the variants vary: one box with a component id.
const char* const kBase =
    R"({"scene": "base", "entities": [{"name": "Box", "components": [
        {"type": "BoxCollider", "id": "box", "fields": {"size": [1, 2, 1]}}]}]})";

// A position in this table is also the number in the file name, so the fifth entry is written as
// case4.json. Validator fragments are either a piece of the path to the bad value or a piece of
// its message. For the size [1, -2, 1] the bad number has index 1, hence "/fields/size/1". Where a
// key is missing or unexpected, the fragment quotes the key instead. Keep each refused text wrong
// in one place, otherwise the loader and the schema could each be complaining about something
// different.
const Case kCases[] = {
    // Files both accept: the fixtures below differ from these in one place each.
    {"a scene", Kind::Scene,
     R"({"$schema": "../schemas/scene.schema.json", "scene": "s", "layers": {"Decor": 20},
         "entities": [{"name": "Box", "id": "b", "layer": "Decor", "position": [0, 1, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1]}},
                          {"type": "Camera", "fields": {"fieldOfView": 60}},
                          {"type": "FocusCamera", "fields": {"follow": {"entity": "b"}}}]}]})",
     "", ""},
    {"a variant", Kind::Variant,
     R"({"$schema": "variant.schema.json", "scene": "v", "variantOf": "base.json",
         "overrides": {"box": {"isTrigger": true}}})",
     "", ""},
    {"a template", Kind::Template,
     R"({"$schema": "template.schema.json", "template": "t", "entity": {"name": "T",
         "components": [{"type": "SphereCollider", "fields": {"radius": 1}}]}})",
     "", ""},
    {"an asset file", Kind::Assets,
     R"({"$schema": "assets.schema.json", "assets": [
         {"id": "names", "type": "StringList", "fields": {"items": ["a"]}},
         {"id": "red", "type": "Material", "fields": {"colors": {"_Color": [1, 0, 0, 1]}}}]})",
     "", ""},

    // Wrong value types.
    {"a bool given as text", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "Box", "components": [
         {"type": "BoxCollider", "fields": {"isTrigger": "yes"}}]}]})",
     "expected a boolean", "/fields/isTrigger"},
    {"a whole number with a fraction", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "E", "components": [
         {"type": "ParticleEmitter", "fields": {"burstCount": 1.5}}]}]})",
     "whole number", "/fields/burstCount"},
    {"a vector of two numbers", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "Box", "position": [0, 1]}]})", "expected 3 numbers",
     "/entities/0/position"},
    {"a colour of three numbers", Kind::Assets,
     R"({"assets": [{"id": "red", "type": "Material", "fields": {"colors": {"_Color": [1, 0, 0]}}}]})",
     "expected 4 numbers", "/fields/colors/_Color"},

    // Out of the declared range.
    {"a negative size", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "Box", "components": [
         {"type": "BoxCollider", "fields": {"size": [1, -2, 1]}}]}]})",
     "size must not be negative", "/fields/size/1"},
    {"a field of view at its open end", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "C", "components": [
         {"type": "Camera", "fields": {"fieldOfView": 180}}]}]})",
     "between 0 and 180", "/fields/fieldOfView"},
    {"a negative radius in a template", Kind::Template,
     R"({"template": "t", "entity": {"name": "T", "components": [
         {"type": "SphereCollider", "fields": {"radius": -1}}]}})",
     "radius must not be negative", "/fields/radius"},
    {"a layer past 31", Kind::Scene, R"({"scene": "s", "entities": [{"name": "E", "layer": 32}]})",
     "layer number 0-31", "/entities/0/layer"},
    {"a name no enum has", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "M", "components": [
         {"type": "MeshRenderer", "fields": {"mesh": "Teapot"}}]}]})",
     "unknown mesh", "/fields/mesh"},

    // Unknown types, fields and keys.
    {"an unknown component type", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "E", "components": [{"type": "ChairSpot"}]}]})",
     "unknown component type", "/components/0/type"},
    {"an unknown field", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "Box", "components": [
         {"type": "BoxCollider", "fields": {"sise": [1, 1, 1]}}]}]})",
     "no such field", "'sise' was unexpected"},
    {"an unknown asset type", Kind::Assets, R"({"assets": [{"id": "x", "type": "Texture"}]})",
     "unknown asset type", "/assets/0/type"},
    {"an unknown entity key", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "E", "visible": true}]})", "unknown key \"visible\"",
     "'visible' was unexpected"},
    {"an unknown key of a variant", Kind::Variant,
     R"({"scene": "v", "variantOf": "base.json", "remove": ["box"]})", "unknown key \"remove\"",
     "'remove' was unexpected"},
    {"a variant giving an unknown type", Kind::Variant,
     R"({"scene": "v", "variantOf": "base.json", "types": {"box": "WoodenBox"}})",
     "unknown component type", "/types/box"},

    // Missing required keys and fields.
    {"an entity without a name", Kind::Scene, R"({"scene": "s", "entities": [{"id": "e"}]})",
     "missing required key \"name\"", "'name' is a required property"},
    {"a scene without entities", Kind::Scene, R"({"scene": "s"})",
     "missing required key \"entities\"", "'entities' is a required property"},
    {"a component without a type", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "E", "components": [{"id": "c"}]}]})",
     "missing required key \"type\"", "'type' is a required property"},
    {"a template without its entity", Kind::Template, R"({"template": "t"})",
     "missing required key \"entity\"", "'entity' is a required property"},
    {"a configuration asset that leaves a field out", Kind::Assets,
     R"({"assets": [{"id": "names", "type": "StringList", "fields": {}}]})",
     "field \"items\": missing", "'items' is a required property"},
    {"a configuration asset without fields", Kind::Assets,
     R"({"assets": [{"id": "names", "type": "StringList"}]})", "field \"items\": missing",
     "'fields' is a required property"},
    {"a state without its clip", Kind::Assets,
     R"({"assets": [{"id": "c", "type": "AnimatorController",
         "fields": {"states": [{"name": "idle"}]}}]})",
     "needs a \"name\" and a \"clip\"", "'clip' is a required property"},

    {"a sound effect without its sound", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "E", "components": [{"type": "SoundEffect"}]}]})",
     "no sound given", "'fields' is a required property"},
    {"a sound effect whose fields leave the sound out", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "E", "components": [
         {"type": "SoundEffect", "fields": {"pitchStep": 0}}]}]})",
     "no sound given", "'sound' is a required property"},
    {"a sound effect whose sound is null", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "E", "components": [
         {"type": "SoundEffect", "fields": {"sound": null}}]}]})",
     "no sound given", "/fields/sound"},

    // References of the wrong shape.
    {"an entity reference given as a name", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "C", "components": [
         {"type": "FocusCamera", "fields": {"follow": "Player"}}]}]})",
     "expected a reference {\"entity\"", "/fields/follow"},
    {"an entity reference of a number", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "C", "id": "c", "components": [
         {"type": "FocusCamera", "fields": {"lookAt": {"entity": 3}}}]}]})",
     "expected a reference {\"entity\"", "/fields/lookAt/entity"},
    {"a method call without its method", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "B", "components": [
         {"type": "Button", "id": "b", "fields": {"onClick": [{"component": "b"}]}}]}]})",
     "\"method\": \"<name>\"", "/fields/onClick/0"},
    {"an id that reaches inside a template", Kind::Scene,
     R"({"scene": "s", "entities": [{"name": "E", "id": "table/group"}]})", "must not contain '/'",
     "/entities/0/id"},
    {"a variant of a scene elsewhere", Kind::Variant,
     R"({"scene": "v", "variantOf": "../base.json"})", "not a file name beside this scene",
     "/variantOf"},
    {"a schema named by a number", Kind::Template,
     R"({"$schema": 7, "template": "t", "entity": {"name": "T"}})", "$schema: expected",
     "/$schema"},
    {"a placement without its template id", Kind::Scene,
     R"({"scene": "s", "entities": [{"place": "", "name": "P"}]})", "expected a template id",
     "/entities/0/place"},
};

// What the loader says of a case; empty when it loads.
std::string load(const Case& c, const std::string& path,
                 const engine::ComponentRegistry& registry) {
    // A new library for each case keeps the templates and assets of one case from being found by
    // the next. For scenes and variants it stays empty, so those texts cannot refer to a template
    // or an asset.
    engine::ContentLibrary library;
    // Templates and asset files are content of the library itself and need no scene. The path is
    // passed as the name of the text, although nothing has to be read from disk here.
    if (c.kind == Kind::Template || c.kind == Kind::Assets)
        return library.loadFromStrings({{path, c.text}}, registry).message();
    // The scene is constructed on the platform, so the platform is declared first and is therefore
    // destroyed last.
    engine::Platform platform;
    engine::Scene scene(platform);
    // A variant names its base as a file beside itself, so it is loaded by path and not from
    // c.text. Both the case file and base.json must already be on disk in the same directory when
    // load() is called.
    if (c.kind == Kind::Variant)
        return engine::SceneLoader::load(path, scene, registry, library).message();
    return engine::SceneLoader::loadFromString(c.text, path, scene, registry, library).message();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement. Whoever
// opens the path next, the scene loader or the Python process, finds the whole text. An existing
// file is replaced.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// The validator's output for each file it faults, by file.
std::map<std::string, std::string> validate(const std::string& schemas,
                                            const std::vector<std::string>& files) {
    // VENUE_CONTENT_DIR has to be a string literal, since it is joined to its neighbours at
    // compile time. The scripts directory is looked for beside the content directory. The schema
    // directory is the first argument and the content files follow it.
    std::string command = "python3 " VENUE_CONTENT_DIR "/../scripts/validate_content.py " + schemas;
    for (const std::string& f : files) command += " " + f;
    std::map<std::string, std::string> faults;
    // Error output is folded into the same pipe, so a complaint from the shell or from Python is
    // read along with the faults. If the pipe cannot be opened the map stays empty, and every
    // refused case then fails as "(accepted)" instead of passing unnoticed.
    FILE* out = popen((command + " 2>&1").c_str(), "r");
    if (!out) return faults;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        const std::string text = line;
        // The text before the first ": " is taken as the file. A line that starts with
        // "/tmp/d/case4.json: " is filed under "/tmp/d/case4.json", the same string the test
        // passed in, so it can be looked up by path. A line without that separator goes under the
        // empty key, which the test expects to be unused.
        const size_t colon = text.find(": ");
        // Appending keeps all the faults of a file that has several. Each line still carries its
        // newline, so they stay apart when a failure prints them.
        faults[colon == std::string::npos ? "" : text.substr(0, colon)] += text;
    }
    // Waits for the script to end. Its exit status is not looked at: the output alone decides
    // which files were faulted.
    pclose(out);
    return faults;
}

// All the files are written first, the validator runs once over the whole list, and only then is
// each case given to its loader and compared. This costs one Python start instead of one for each
// case.
TEST(ContentSchema, WhatTheLoaderRefusesTheSchemaRefuses) {
    // The probe also gives a non-zero status when python3 itself cannot be run, so a machine
    // without either one skips the test and does not fail it.
    if (std::system("python3 -c 'import jsonschema' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-jsonschema is not installed (bootstrap's dev set has it)";
    testing::TempDir dir;
    engine::ComponentRegistry registry;
    GameSession::registerTypes(registry);
    const std::string schemas = dir.str() + "/schemas";
    // An output stream does not create directories, so this has to come before the schemas are
    // written.
    std::filesystem::create_directories(schemas);
    std::vector<engine::ContentSchema::File> files = engine::ContentSchema::files(registry);
    // files() leaves the report schema out, so it is added by hand to complete the directory given
    // to the validator.
    files.emplace_back("report.schema.json", reportSchema());
    for (const auto& [name, schema] : files)
        writeFile(schemas + "/" + name, engine::ContentSchema::text(schema));
    // The variants name "base.json", which is resolved beside their own file, so the base goes
    // into the directory that holds the cases and not into the one for schemas.
    writeFile(dir.str() + "/base.json", kBase);

    std::vector<std::string> paths;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        // The index ties everything together: paths[i] is the file of kCases[i], the path given to
        // its loader and the key of its faults.
        paths.push_back(dir.str() + "/case" + std::to_string(i) + ".json");
        writeFile(paths.back(), kCases[i].text);
    }
    const std::map<std::string, std::string> faults = validate(schemas, paths);
    // A line that belongs to no file means the validator itself had trouble. The streamed part is
    // evaluated only when the expectation fails, and then the key exists, so at() does not throw
    // on a good run.
    EXPECT_EQ(faults.count(""), 0u) << faults.at("");

    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.name);
        const std::string loader = load(c, paths[i], registry);
        // A file the validator did not mention has no entry, which is read as accepted and gives
        // an empty text.
        const auto fault = faults.find(paths[i]);
        const std::string schema = fault == faults.end() ? "" : fault->second;
        // An empty loaderSays marks a file that both must accept, so both outputs have to be
        // exactly empty. The continue matters: searching for an empty fragment succeeds in any
        // text, so the checks below would pass whatever was said.
        if (*c.loaderSays == 0) {
            EXPECT_EQ(loader, "");
            EXPECT_EQ(schema, "");
            continue;
        }
        // A loader that accepts the file returns an empty message, in which the fragment cannot be
        // found, so a wrongly accepted file fails here too.
        EXPECT_NE(loader.find(c.loaderSays), std::string::npos) << loader;
        EXPECT_NE(schema.find(c.schemaSays), std::string::npos)
            << (schema.empty() ? "(accepted)" : schema);
    }
}

}  // namespace
}  // namespace venue
