/*
 * Loads small JSON asset and template files into a content library and checks the objects, the id
 * lists and the exact error texts that come out. Most tests pass the files as strings through a
 * fixture that registers the test types first, because a load looks up type names in that
 * registry. Successful loads are followed through to entities built in a scene, which shows where
 * the references end up. Failed loads must leave the library as it was, and a table of broken
 * inputs runs through both the text and the parsed-document entry points.
 */
#include "engine/scene/content_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/json_reader.h"
#include "tests/engine/scene/test_types.h"

using engine::ContentLibrary;
using engine::Entity;
using engine::Platform;
using engine::Scene;
using engine::Status;
using engine::testing::Mover;
using engine::testing::TestConfig;
using engine::testing::TestMaterial;

namespace {

// GoogleTest makes a new fixture for each test, so each one begins with an empty library and a
// registry that knows the test types.
struct ContentLibraryFixture : ::testing::Test {
    ContentLibraryFixture() { engine::testing::registerTestTypes(registry); }
    // One call is one load: its sources succeed or fail together, and may refer to each other in
    // any order.
    Status load(std::vector<ContentLibrary::Source> sources) {
        return library.loadFromStrings(sources, registry);
    }

    engine::ComponentRegistry registry;
    ContentLibrary library;
};

// References point forwards here: "main" names "spare", which comes after it, and "spawner", which
// is in a later file. They can be resolved only once the ids of the whole load are known.
TEST_F(ContentLibraryFixture, AssetsAndTemplatesReferToEachOtherAcrossFiles) {
    Status r = load({
        {"assets/config.json", R"({"assets": [
            {"id": "main", "type": "TestConfig", "fields": {"gravity": 2, "piece": {"template": "spawner"},
                                                            "fallback": {"asset": "spare"}}},
            {"id": "spare", "type": "TestConfig"}]})"},
        {"materials/paint.json", R"({"assets": [{"id": "paint", "type": "TestMaterial",
            "fields": {"colors": {"_Color": [1, 0, 0, 1], "_Rim": [0, 0, 1, 0.5]}}}]})"},
        {"templates/spawner.json",
         R"({"template": "spawner", "entity": {"name": "Spawner", "components": [
            {"type": "Mover", "fields": {"spawn": {"template": "spawner"}, "config": {"asset": "main"}}}]}})"},
    });
    ASSERT_TRUE(r.ok()) << r.message();
    // The ids come back sorted, not in file order, which would put "spare" before "paint".
    EXPECT_EQ(library.assetIds(), (std::vector<std::string>{"main", "paint", "spare"}));
    EXPECT_EQ(library.templateIds(), (std::vector<std::string>{"spawner"}));

    TestConfig* main = library.asset<TestConfig>("main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->assetId(), "main");
    EXPECT_EQ(main->gravity, 2);
    // Comparing pointers proves that a reference leads to the library's own object and not to an
    // equal copy.
    EXPECT_EQ(main->fallback.get(), library.asset("spare"));
    EXPECT_EQ(main->piece, library.entityTemplate("spawner"));
    // A lookup by type gives null when the id exists but its asset is of another type.
    EXPECT_EQ(library.asset<TestMaterial>("main"), nullptr);
    EXPECT_EQ(library.asset<TestMaterial>("paint")->colors.at("_Rim").a, 0.5f);

    // A template that refers to itself builds, and its instance holds the library's objects.
    Platform platform;
    Scene scene{platform};
    scene.start();
    Entity& e = scene.instantiate(*library.entityTemplate("spawner"));
    Mover* m = e.getComponent<Mover>();
    ASSERT_NE(m, nullptr);
    // The field holds the template itself and does not build it. If it were built along with its
    // owner, a template naming itself would never finish.
    EXPECT_EQ(m->spawn, library.entityTemplate("spawner"));
    EXPECT_EQ(m->config.get(), main);
}

// A load is all or nothing. The bad file comes last, after two valid ones, so a loader that stored
// each file as it read it would leave "staged" and "t" behind.
TEST_F(ContentLibraryFixture, FailedLoadKeepsWhatWasLoadedBefore) {
    ASSERT_TRUE(load({{"a.json", R"({"assets": [{"id": "kept", "type": "TestConfig"}]})"}}).ok());
    Status r = load({
        {"b.json",
         R"({"assets": [{"id": "staged", "type": "TestConfig", "fields": {"fallback": {"asset": "kept"}}}]})"},
        {"c.json", R"({"template": "t", "entity": {"name": "T"}})"},
        {"d.json",
         R"({"assets": [{"id": "bad", "type": "TestConfig", "fields": {"gravity": true}}]})"},
    });
    EXPECT_FALSE(r.ok());
    // The whole text is compared, as it must lead from the file through the asset, its type and
    // the field to the reason.
    EXPECT_EQ(
        r.message(),
        "d.json: asset \"bad\" (TestConfig), field \"gravity\": expected a number, got a boolean");
    EXPECT_EQ(library.assetIds(), (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(library.templateIds().empty());
    // The same ids load once the file is fixed.
    EXPECT_TRUE(load({{"b.json", R"({"assets": [{"id": "staged", "type": "TestConfig"}]})"}}).ok());
}

// Libraries over one loaded base: each resolves the base's assets, keeps its own templates to
// itself, rolls back alone and may not reuse a base id.
TEST_F(ContentLibraryFixture, LibrariesOverABaseShareItsAssetsAndKeepTheirOwn) {
    // The base is filled before any library is made over it, so "cfg" is already there for their
    // templates to name.
    ASSERT_TRUE(
        load({{"assets.json", R"({"assets": [{"id": "cfg", "type": "TestConfig"}]})"}}).ok());
    const char* spawner = R"({"template": "spawner", "entity": {"name": "S", "components": [
        {"type": "Mover", "fields": {"speed": 3, "config": {"asset": "cfg"}}}]}})";
    std::unique_ptr<ContentLibrary> first = ContentLibrary::over(library);
    std::unique_ptr<ContentLibrary> second = ContentLibrary::over(library);
    // The same text goes into both libraries. It declares "spawner" in each, which is no duplicate
    // because neither sees the other's templates.
    ASSERT_TRUE(first->loadFromStrings({{"t.json", spawner}}, registry).ok());
    ASSERT_TRUE(second->loadFromStrings({{"t.json", spawner}}, registry).ok())
        << "the same template id in two libraries over one base";
    // The id list of a library over a base includes the base's assets, though this one loaded only
    // a template.
    EXPECT_EQ(first->assetIds(), (std::vector<std::string>{"cfg"}));
    EXPECT_EQ(first->templateIds(), (std::vector<std::string>{"spawner"}));
    EXPECT_TRUE(library.templateIds().empty()) << "the base gained nothing";

    Platform platform;
    Scene scene{platform};
    Entity& e = scene.instantiate(*first->entityTemplate("spawner"));
    // The scene is not started here: fields are filled in while the entity is being built.
    EXPECT_EQ(e.getComponent<Mover>()->config.get(), library.asset("cfg"));

    // "extra" is valid and stands before the duplicate, so its absence afterwards shows that the
    // whole load was undone and not just the refused entry.
    engine::Status duplicate =
        second->loadFromStrings({{"more.json", R"({"assets": [{"id": "extra", "type": "TestConfig"},
                                      {"id": "cfg", "type": "TestConfig"}]})"}},
                                registry);
    // The message names the base's file, so the base remembers where each asset came from and
    // shares that with the libraries over it.
    EXPECT_EQ(duplicate.message(),
              "more.json: asset \"cfg\": duplicate asset id (also in assets.json)");
    EXPECT_EQ(second->assetIds(), (std::vector<std::string>{"cfg"})) << "rolled back";
    EXPECT_NE(library.asset("cfg"), nullptr) << "the base kept its own";
}

// A template can be held longer than the library that made it, but this does not keep the
// library's assets alive. Building from it then still works, with the asset reference left empty.
TEST_F(ContentLibraryFixture, TemplateOutlivingTheLibraryStillBuilds) {
    std::shared_ptr<const engine::EntityTemplate> kept;
    {
        ContentLibrary temporary;
        ASSERT_TRUE(temporary
                        .loadFromStrings(
                            {{"a.json", R"({"assets": [{"id": "cfg", "type": "TestConfig"}]})"},
                             {"t.json", R"({"template": "t", "entity": {"name": "T", "components": [
                                              {"type": "Mover", "fields": {"speed": 1, "config": {"asset": "cfg"}}}]}})"}},
                            registry)
                        .ok());
        // This shared pointer is all that keeps the template once `temporary` is destroyed at the
        // end of the block.
        kept = temporary.entityTemplate("t");
    }
    Platform platform;
    // Capture has to be on before `instantiate`, because the lost reference is logged while the
    // entity is being built.
    platform.log.setCapture(true);
    Scene scene{platform};
    Entity& e = scene.instantiate(*kept);
    // Plain values such as the speed are unaffected; only the reference to "cfg" is lost.
    EXPECT_EQ(e.getComponent<Mover>()->speed, 1);
    EXPECT_FALSE(e.getComponent<Mover>()->config);
    EXPECT_TRUE(platform.log.contains("no asset with id \"cfg\""))
        << "the lost reference is reported";
}

// Writes a small content tree to disk. An asset refers to a template one folder deeper, so the
// load passes only if subfolders are searched too.
TEST_F(ContentLibraryFixture, LoadsADirectoryButNotItsScenes) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "venue_content_library_test";
    // Clears what an interrupted earlier run may have left, since a stray file there would be
    // loaded as well.
    fs::remove_all(root);
    fs::create_directories(root / "assets");
    fs::create_directories(root / "templates" / "money");
    fs::create_directories(root / "scenes");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the load reads them.
    std::ofstream(root / "assets" / "config.json")
        << R"({"assets": [{"id": "cfg", "type": "TestConfig",
        "fields": {"piece": {"template": "coin"}}}]})";
    std::ofstream(root / "templates" / "money" / "coin.json")
        << R"({"template": "coin", "entity": {"name": "Coin"}})";
    // Neither this file nor the scene below is valid JSON, so the load would fail if it opened
    // either of them.
    std::ofstream(root / "templates" / "notes.txt") << "not content";
    std::ofstream(root / "scenes" / "venue.json") << "{ not even json";

    Status r = library.loadDirectory(root.string(), registry);
    EXPECT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(library.assetIds(), (std::vector<std::string>{"cfg"}));
    EXPECT_EQ(library.templateIds(), (std::vector<std::string>{"coin"}));

    // A broken file names itself by its path under the root.
    std::ofstream(root / "templates" / "broken.json")
        << R"({"template": "b", "entity": {"name": "B", "layer": "Nowhere"}})";
    // A fresh library holds none of the ids loaded above, which leaves the unknown layer as the
    // one thing to report.
    ContentLibrary second;
    r = second.loadDirectory(root.string(), registry);
    EXPECT_FALSE(r.ok());
    // `generic_string` writes the path with forward slashes on every platform, the form the
    // message is expected to use.
    EXPECT_EQ(r.message(), (root / "templates" / "broken.json").generic_string() +
                               ": entity \"B\", layer: unknown layer name \"Nowhere\"");
    fs::remove_all(root);

    // The folder has just been deleted, so a missing path gives the same message as one that is
    // not a directory.
    r = second.loadDirectory(root.string(), registry);
    EXPECT_EQ(r.message(), root.string() + ": not a directory");
}

// One refused input. `name` becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores; `message` is a piece of the expected error and need not be all
// of it.
struct BrokenContent {
    const char* name;
    std::vector<ContentLibrary::Source> sources;
    std::string message;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would dump the bytes of the struct.
void PrintTo(const BrokenContent& c, std::ostream* os) {
    *os << c.name;
}

class ContentLibraryErrors : public ContentLibraryFixture,
                             public ::testing::WithParamInterface<BrokenContent> {};

// Loads each broken input twice, as text and as parsed documents, each time into an empty library.
// Both ways must give the same message and leave nothing behind, even where the first of two files
// was good on its own.
TEST_P(ContentLibraryErrors, RejectsWithOneClearMessage) {
    Status r = load(GetParam().sources);
    EXPECT_FALSE(r.ok());
    // A search for a fragment lets some rows leave out the file name and check only the part that
    // matters to them.
    EXPECT_NE(r.message().find(GetParam().message), std::string::npos) << r.message();
    EXPECT_TRUE(library.assetIds().empty());
    EXPECT_TRUE(library.templateIds().empty());

    // The same files given as parsed documents are refused with the same message.
    std::vector<ContentLibrary::Document> documents;
    for (const ContentLibrary::Source& source : GetParam().sources) {
        engine::Result<engine::DataValue> parsed = engine::JsonReader::parse(source.text);
        // Only the "BadJson" row stops here; the others are well-formed JSON with wrong content.
        if (!parsed) return;  // a parse error is the text's alone
        // The source's name goes along with the document, since messages begin with it and the two
        // are compared whole.
        documents.push_back({source.name, std::move(*parsed)});
    }
    ContentLibrary parsedLibrary;
    EXPECT_EQ(parsedLibrary.loadFromDocuments(std::move(documents), registry).message(),
              r.message());
    EXPECT_TRUE(parsedLibrary.assetIds().empty());
    EXPECT_TRUE(parsedLibrary.templateIds().empty());
}

// Some expected texts follow from the input. In "BadJson" the stray brace is the 13th character,
// hence column 13. An asset without an id is named by its position, `assets[0]`. "A/B" is the path
// from the template's root entity to the child whose reference "rot" misses the id "root". Layer
// 40 lies outside 0-31. The function at the end names each test after its row, where GoogleTest
// would otherwise use a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLibraryErrors,
    ::testing::Values(
        BrokenContent{"NeitherAssetsNorTemplate",
                      {{"x.json", R"({"scene": "venue", "entities": []})"}},
                      "x.json: expected an asset file"},
        BrokenContent{"BadJson", {{"x.json", "{\"assets\": [}"}}, "x.json: line 1, column 13"},
        BrokenContent{"UnknownAssetType",
                      {{"x.json", R"({"assets": [{"id": "a", "type": "Nope"}]})"}},
                      "x.json: asset \"a\": unknown asset type \"Nope\""},
        BrokenContent{"ComponentTypeIsNoAsset",
                      {{"x.json", R"({"assets": [{"id": "a", "type": "Mover"}]})"}},
                      "unknown asset type \"Mover\""},
        BrokenContent{"AssetMissingId",
                      {{"x.json", R"({"assets": [{"type": "TestConfig"}]})"}},
                      "x.json: assets[0]: missing required key \"id\""},
        BrokenContent{"AssetMissingType",
                      {{"x.json", R"({"assets": [{"id": "a"}]})"}},
                      "asset \"a\": missing required key \"type\""},
        BrokenContent{
            "UnknownAssetField",
            {{"x.json", R"({"assets": [{"id": "a", "type": "TestConfig", "fields": {"g": 1}}]})"}},
            "asset \"a\" (TestConfig), field \"g\": no such field (TestConfig has gravity, piece, "
            "fallback)"},
        BrokenContent{
            "UnknownAssetKey",
            {{"x.json", R"({"assets": [{"id": "a", "type": "TestConfig", "values": {}}]})"}},
            "asset \"a\": unknown key \"values\""},
        BrokenContent{"DuplicateAssetAcrossFiles",
                      {{"x.json", R"({"assets": [{"id": "a", "type": "TestConfig"}]})"},
                       {"y.json", R"({"assets": [{"id": "a", "type": "TestMaterial"}]})"}},
                      "y.json: asset \"a\": duplicate asset id (also in x.json)"},
        BrokenContent{
            "AssetOfWrongTypeBehindReference",
            {{"x.json",
              R"({"assets": [{"id": "a", "type": "TestConfig", "fields": {"fallback": {"asset": "m"}}},
                                                 {"id": "m", "type": "TestMaterial"}]})"}},
            "field \"fallback\": the referenced asset is of another type"},
        BrokenContent{
            "AssetRefersToUnknownTemplate",
            {{"x.json",
              R"({"assets": [{"id": "a", "type": "TestConfig", "fields": {"piece": {"template": "t"}}}]})"}},
            "field \"piece\": no template with id \"t\""},
        BrokenContent{
            "MaterialColourTooShort",
            {{"x.json",
              R"({"assets": [{"id": "m", "type": "TestMaterial", "fields": {"colors": {"_Color": [1, 0, 0]}}}]})"}},
            "field \"colors\": \"_Color\": expected 4 numbers, got 3"},
        BrokenContent{"DuplicateTemplate",
                      {{"x.json", R"({"template": "t", "entity": {"name": "A"}})"},
                       {"y.json", R"({"template": "t", "entity": {"name": "B"}})"}},
                      "y.json: template \"t\": duplicate template id (also in x.json)"},
        BrokenContent{"TemplateMissingEntity",
                      {{"x.json", R"({"template": "t"})"}},
                      "x.json: template \"t\": missing required key \"entity\""},
        BrokenContent{"TemplateIdNotString",
                      {{"x.json", R"({"template": 1, "entity": {"name": "A"}})"}},
                      "x.json: template: expected a string"},
        // Checked when the library loads, not when the game first instantiates it.
        BrokenContent{
            "TemplateInternalReferenceUnresolved",
            {{"x.json", R"({"template": "t", "entity": {"id": "root", "name": "A", "children": [
                          {"name": "B", "components": [{"type": "Mover", "fields": {"target": {"entity": "rot"}}}]}]}})"}},
            "x.json: entity \"A/B\", component Mover, field \"target\": no entity with id \"rot\""},
        BrokenContent{"TemplateUnknownAsset",
                      {{"x.json", R"({"template": "t", "entity": {"name": "A", "components": [
                          {"type": "Mover", "fields": {"config": {"asset": "none"}}}]}})"}},
                      "field \"config\": no asset with id \"none\""},
        BrokenContent{
            "TemplateLayerFromItsTable",
            {{"x.json",
              R"({"template": "t", "layers": {"Coins": 40}, "entity": {"name": "A", "layer": "Coins"}})"}},
            "x.json: layers, \"Coins\": expected a layer number 0-31"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
