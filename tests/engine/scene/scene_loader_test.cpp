/*
 * Loads scene text against a small content library and checks the entities, components and
 * references that result. The fixture registers the test types, fills the library from two
 * strings, and then loads into a scene that has not started, since the loader refuses a started
 * one. Good input is followed through start and template instantiation to see when hooks run and
 * what they find. Bad input runs as a table of broken texts, each of which must give one message
 * on a single line and leave the scene empty.
 */
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/core/scene.h"
#include "engine/scene/content_library.h"
#include "tests/engine/scene/test_types.h"
#include "tests/support/expect_near.h"

using engine::ContentLibrary;
using engine::Entity;
using engine::Platform;
using engine::Scene;
using engine::SceneLoader;
using engine::Status;
using engine::Vec3;
using engine::testing::Marker;
using engine::testing::Mover;
using engine::testing::TestConfig;
using engine::testing::TestMaterial;

namespace {

using engine::testing::expectNear;

// The config asset names the coin template, and a component in that template names the config
// asset in turn. The two texts therefore refer to each other, and the library has to resolve ids
// across both, whichever it reads first.
const char* const kLibraryAssets = R"({"assets": [
    {"id": "config", "type": "TestConfig", "fields": {"gravity": -9.5, "piece": {"template": "coin"}}},
    {"id": "paint", "type": "TestMaterial", "fields": {"colors": {"_Color": [1, 0, 0, 1]}}}
]})";

// The ids "coin" and "coin.marker" are local to the template: the Sparkle child uses them to point
// at its own parent and at that parent's Marker, which each instance must resolve to itself.
const char* const kCoinTemplate = R"({"template": "coin", "entity": {
    "id": "coin", "name": "Coin", "tag": "Money",
    "components": [{"type": "Marker", "id": "coin.marker"}],
    "children": [{"name": "Sparkle", "position": [0, 1, 0], "components": [
        {"type": "Mover", "fields": {"speed": 3, "target": {"entity": "coin"},
                                     "marker": {"component": "coin.marker"},
                                     "config": {"asset": "config"}}}]}]
}})";

// Members are destroyed in reverse order, so the scene goes first, while the library's assets and
// templates that its components refer to still exist.
struct SceneLoaderFixture : ::testing::Test {
    SceneLoaderFixture() {
        // Types are registered before the library loads, because its texts name TestConfig,
        // TestMaterial, Marker and Mover, and an unknown type is an error.
        engine::testing::registerTestTypes(registry);
        // Stands for the project's layer names and knows just "Wall", as 8. Other names must come
        // from the scene's own "layers" table or be refused.
        registry.setLayerLookup([](const std::string& name) -> std::optional<int> {
            if (name == "Wall") return 8;
            return std::nullopt;
        });
        Status r = library.loadFromStrings(
            {{"assets.json", kLibraryAssets}, {"coin.json", kCoinTemplate}}, registry);
        EXPECT_TRUE(r.ok()) << r.message();
    }
    // The name "t.json" is only a label that the loader puts in front of its messages; no such
    // file is opened.
    Status load(const std::string& text, Scene& into) {
        return SceneLoader::loadFromString(text, "t.json", into, registry, library);
    }
    Status load(const std::string& text) { return load(text, scene); }

    engine::ComponentRegistry registry;
    ContentLibrary library;  // outlives the scenes
    Platform platform;
    Scene scene{platform};
};

// Exercises the loader's reference forms in one scene. "kid" refers to "later", which is defined
// further down, and "later" refers back to "kid", so ids cannot be resolved in a single forward
// pass. The layers come by three routes: "Guests" from this file's table, "Wall" from the project
// lookup, and a plain number.
const char* const kGoodScene = R"({
  "scene": "venue",
  "layers": {"Guests": 12},
  "entities": [
    {"id": "root", "name": "Root", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "children": [
       {"id": "kid", "name": "Kid", "tag": "Player", "layer": "Guests", "position": [0, 0, 1],
        "components": [
          {"type": "Mover", "id": "kid.mover", "fields": {
             "speed": 2.5, "count": 7, "flag": true, "label": "hi", "offset": [1, 2], "size": [1, 2, 3],
             "tint": [0.5, 0.25, 1, 1], "positive": 4,
             "target": {"entity": "later"}, "buddy": {"component": "later.mover"},
             "marker": {"entity": "later"},
             "waypoints": [{"entity": "root"}, {"entity": "later"}, null],
             "spawn": {"template": "coin"}, "config": {"asset": "config"}, "material": {"asset": "paint"}}}
        ]}
     ]},
    {"id": "later", "name": "Later", "layer": "Wall", "active": false,
     "components": [{"type": "Mover", "id": "later.mover", "enabled": false, "fields": {"buddy": {"entity": "kid"}}},
                    {"type": "Marker"}]},
    {"name": "Plain", "layer": 3}
  ]
})";

TEST_F(SceneLoaderFixture, GoodSceneBuildsHierarchyPlacementAndFields) {
    Status r = load(kGoodScene);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_FALSE(scene.started());
    // Children count too: Root, Kid, Later and Plain.
    ASSERT_EQ(scene.entities().size(), 4u);

    Entity* root = scene.find("Root");
    Entity* later = scene.find("Later");
    ASSERT_TRUE(root && later && scene.find("Plain"));
    ASSERT_EQ(root->childCount(), 1u);
    Entity* kid = root->child(0);
    EXPECT_EQ(kid->name(), "Kid");
    EXPECT_EQ(kid->tag(), "Player");
    EXPECT_EQ(root->tag(), "Untagged");
    EXPECT_EQ(kid->layer(), 12);
    EXPECT_EQ(later->layer(), 8);  // from the project's layer names
    EXPECT_EQ(scene.find("Plain")->layer(), 3);
    expectNear(kid->localPosition(), {0, 0, 1});  // local placement relative to the parent
    // The root's scale doubles the local offset (0, 0, 1) to (0, 0, 2), its 90 degree turn about y
    // swings that to (2, 0, 0), and its position adds 10, giving x = 12.
    expectNear(kid->position(), {12, 0, 0});
    expectNear(root->forward(), {1, 0, 0});
    // The kid sets no scale of its own, so the root's 2 comes through unchanged.
    expectNear(kid->lossyScale(), {2, 2, 2});
    EXPECT_FALSE(later->activeSelf());

    Mover* m = kid->getComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, 7);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->label, "hi");
    EXPECT_EQ(m->offset.y, 2);
    EXPECT_EQ(m->size, (Vec3{1, 2, 3}));
    EXPECT_EQ(m->tint.g, 0.25f);
    EXPECT_EQ(m->positive, 4);
    // References to an entity defined later in the file.
    EXPECT_EQ(m->target.get(), later);
    Mover* laterMover = later->getComponent<Mover>();
    // The two buddies are given in different forms: this one by component id, the one in Later by
    // entity id, from which the loader picks the component of the field's type.
    EXPECT_EQ(m->buddy.get(), laterMover);
    // Here the entity id "later" leads to its Marker, although that entity's Mover is listed
    // first: the type of the field decides.
    EXPECT_EQ(m->marker.get(), later->getComponent<Marker>());
    ASSERT_EQ(m->waypoints.size(), 3u);
    EXPECT_EQ(m->waypoints[0].get(), root);
    EXPECT_EQ(m->waypoints[1].get(), later);
    // A null item keeps its place in the list as an empty reference instead of being dropped.
    EXPECT_FALSE(m->waypoints[2]);
    ASSERT_TRUE(m->spawn);
    EXPECT_EQ(m->spawn->id(), "coin");
    EXPECT_EQ(m->config.get(), library.asset("config"));
    EXPECT_EQ(m->material->colors.at("_Color"), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(laterMover->buddy.get(), m);
    EXPECT_FALSE(laterMover->enabled());

    // No hook ran while loading; starting runs them with every field already set.
    EXPECT_FALSE(m->created);
    scene.start();
    EXPECT_TRUE(m->created);
    // The AtCreate values were copied inside the hook, which shows that the fields were set before
    // it ran and not merely by the time of this check.
    EXPECT_EQ(m->speedAtCreate, 2.5f);
    EXPECT_EQ(m->targetAtCreate, later);
    EXPECT_FALSE(laterMover->created);  // inactive entity
}

TEST_F(SceneLoaderFixture, LoadsFromFileAndReportsMissingFile) {
    const std::string path = ::testing::TempDir() + "venue_scene_loader_test.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader reads it.
    std::ofstream(path) << kGoodScene;
    Status r = SceneLoader::load(path, scene, registry, library);
    // Removed before the assertion, since a failing ASSERT returns at once and would leave the
    // file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(scene.entities().size(), 4u);

    // A separate empty scene, so the result does not depend on the four entities already loaded.
    Scene other{platform};
    r = SceneLoader::load("/nonexistent/venue.json", other, registry, library);
    EXPECT_FALSE(r.ok());
    // The reader's bare "no such file" gains the path as a prefix here, just as text loads gain
    // "t.json: ".
    EXPECT_EQ(r.message(), "/nonexistent/venue.json: no such file");
}

TEST_F(SceneLoaderFixture, TemplatesInstantiateWithTheirOwnReferencesAndHooks) {
    ASSERT_TRUE(load(R"({"scene": "s", "entities": [{"name": "Spawner", "components": [
        {"type": "Mover", "fields": {"spawn": {"template": "coin"}}}]}]})")
                    .ok());
    // The scene has to be running before the coins are made: their hooks are then expected to have
    // run by the time instantiate returns, with no further step.
    scene.start();
    const auto spawn = scene.find("Spawner")->getComponent<Mover>()->spawn;
    ASSERT_TRUE(spawn);

    Entity& a = scene.instantiate(*spawn, Vec3{1, 0, 0}, engine::Quat::identity());
    Entity& b = scene.instantiate(*spawn, Vec3{5, 0, 0}, engine::Quat::identity());
    for (Entity* coin : {&a, &b}) {
        EXPECT_EQ(coin->name(), "Coin");
        EXPECT_EQ(coin->tag(), "Money");
        ASSERT_EQ(coin->childCount(), 1u);
        Mover* m = coin->child(0)->getComponent<Mover>();
        ASSERT_NE(m, nullptr);
        // Both coins come from the same template ids. If the references were resolved once for the
        // template, the second coin's child would point at the first coin or at the template.
        EXPECT_EQ(m->target.get(), coin);  // this instance, not another one
        EXPECT_EQ(m->marker.get(), coin->getComponent<Marker>());
        // Unlike references inside the template, an asset reference is shared: both coins hold the
        // library's one object.
        EXPECT_EQ(m->config.get(), library.asset("config"));
        EXPECT_TRUE(m->created);
        EXPECT_TRUE(m->enabledHook);
        EXPECT_EQ(m->speedAtCreate, 3);
        EXPECT_EQ(m->targetAtCreate, coin);
    }
    // The child's local (0, 1, 0) is added to the spawn position (5, 0, 0); the identity rotation
    // leaves it unturned.
    expectNear(b.child(0)->position(), {5, 1, 0});
}

TEST_F(SceneLoaderFixture, AssetsAreSharedBetweenScenes) {
    const std::string text = R"({"scene": "s", "entities": [{"name": "A", "components": [
        {"type": "Mover", "fields": {"config": {"asset": "config"}}}]}]})";
    Scene second{platform};
    ASSERT_TRUE(load(text).ok());
    ASSERT_TRUE(load(text, second).ok());
    TestConfig* config = library.asset<TestConfig>("config");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->gravity, -9.5f);
    // Pointers are compared, not contents: two equal copies would fail, and a component that
    // changed the asset would change it for both scenes.
    EXPECT_EQ(scene.find("A")->getComponent<Mover>()->config.get(), config);
    EXPECT_EQ(second.find("A")->getComponent<Mover>()->config.get(), config);
}

TEST_F(SceneLoaderFixture, RefusesAStartedScene) {
    scene.start();
    Status r = load(R"({"scene": "s", "entities": []})");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), "t.json: the scene has already started");
}

// Entity A is valid and B fails on its last field, so the failure comes late. Neither may remain,
// while the entity that was there before the load must.
TEST_F(SceneLoaderFixture, FailedLoadLeavesTheSceneAsItWas) {
    scene.createEntity("Existing");
    Status r = load(R"({"scene": "s", "entities": [{"name": "A"}, {"name": "B", "components": [
        {"type": "Mover", "fields": {"speed": 1, "target": {"entity": "nobody"}}}]}]})");
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(scene.entities().size(), 1u);
    EXPECT_EQ(scene.entities()[0]->name(), "Existing");
}

// ---- broken files: one message each, and nothing built -----------------------------------------

struct Broken {
    const char* name;
    std::string text;
    std::string message;  // a fragment of the one error message
};
// Shows the case name in failure output rather than the bytes or text of the whole struct.
void PrintTo(const Broken& c, std::ostream* os) {
    *os << c.name;
}

// Wraps a JSON array of entities in the smallest valid scene, so a case's fault lies in the list
// it passes.
std::string entities(const std::string& list) {
    return R"({"scene": "s", "entities": )" + list + "}";
}
// Puts the given JSON in the fields of a Mover on entity "a". Entity "b" carries only a Marker,
// which gives the wrong-type and missing-component cases something real to point at. The argument
// is pasted in unchecked, so it may be an array or nest too deeply on purpose.
std::string mover(const std::string& fields) {
    return entities(
        R"([{"id": "a", "name": "A", "components": [{"type": "Mover", "fields": )" + fields +
        R"(}]}, {"id": "b", "name": "B", "components": [{"type": "Marker", "id": "b.marker"}]}])");
}

// The fixture already derives from Test, so parameters are added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SceneLoaderErrors : public SceneLoaderFixture,
                          public ::testing::WithParamInterface<Broken> {};

TEST_P(SceneLoaderErrors, RejectsWithOneClearMessage) {
    Status r = load(GetParam().text);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message().find(GetParam().message), std::string::npos) << r.message();
    // rfind with start position 0 can match only at the very beginning, so this tests for the
    // prefix "t.json: ".
    EXPECT_EQ(r.message().rfind("t.json: ", 0), 0u) << r.message();
    EXPECT_EQ(r.message().find('\n'), std::string::npos) << r.message();
    // The scene began empty, so a single entity left here would mean that a failed load built
    // something.
    EXPECT_TRUE(scene.entities().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderErrors,
    ::testing::Values(
        // Values of fields.
        Broken{"WrongValueType", mover(R"({"speed": "fast"})"),
               "t.json: entity \"A\" (id a), component Mover, field \"speed\": expected a number, "
               "got a string"},
        Broken{"NotAWholeNumber", mover(R"({"count": 1.5})"),
               "field \"count\": expected a whole number"},
        Broken{"WrongVectorLength", mover(R"({"size": [1, 2]})"),
               "field \"size\": expected 3 numbers, got 2"},
        Broken{"RefusedByTheType", mover(R"({"positive": -1})"),
               "field \"positive\": must not be negative"},
        Broken{"UnknownField", mover(R"({"sped": 1})"),
               "entity \"A\" (id a), component Mover, field \"sped\": no such field (Mover has "
               "speed, count"},
        Broken{"FieldsNotAnObject", mover("[]"),
               "component Mover, fields: expected an object, got an array"},
        // References.
        Broken{"UnresolvedEntity", mover(R"({"target": {"entity": "ghost"}})"),
               "field \"target\": no entity with id \"ghost\""},
        Broken{"UnresolvedComponent", mover(R"({"buddy": {"component": "nope"}})"),
               "field \"buddy\": no component with id \"nope\""},
        Broken{"ComponentOfWrongType", mover(R"({"buddy": {"component": "b.marker"}})"),
               "field \"buddy\": the referenced component is of another type"},
        Broken{"EntityWithoutThatComponent", mover(R"({"buddy": {"entity": "b"}})"),
               "field \"buddy\": entity \"b\" has no component of the field's type"},
        Broken{"UnresolvedInList", mover(R"({"waypoints": [{"entity": "a"}, {"entity": "x"}]})"),
               "field \"waypoints\": item 1: no entity with id \"x\""},
        Broken{"MalformedReference", mover(R"({"target": "b"})"),
               "field \"target\": expected a reference {\"entity\": \"<id>\"}"},
        Broken{"UnknownTemplate", mover(R"({"spawn": {"template": "nope"}})"),
               "field \"spawn\": no template with id \"nope\""},
        Broken{"UnknownAsset", mover(R"({"config": {"asset": "nope"}})"),
               "field \"config\": no asset with id \"nope\""},
        Broken{"AssetOfWrongType", mover(R"({"config": {"asset": "paint"}})"),
               "field \"config\": the referenced asset is of another type"},
        // Entities and components.
        Broken{"UnknownComponentType",
               entities(R"([{"name": "A", "components": [{"type": "Nope"}]}])"),
               "t.json: entity \"A\", components[0]: unknown component type \"Nope\""},
        Broken{"MissingComponentType", entities(R"([{"name": "A", "components": [{"id": "x"}]}])"),
               "entity \"A\", components[0]: missing required key \"type\""},
        Broken{"UnknownComponentKey",
               entities(R"([{"name": "A", "components": [{"type": "Marker", "field": {}}]}])"),
               "components[0]: unknown key \"field\""},
        Broken{"EnabledNotBool",
               entities(R"([{"name": "A", "components": [{"type": "Marker", "enabled": 1}]}])"),
               "component Marker, enabled: expected a boolean, got a number"},
        Broken{
            "DuplicateEntityId",
            entities(
                R"([{"id": "a", "name": "A"}, {"name": "B", "children": [{"id": "a", "name": "C"}]}])"),
            "entity \"B/C\" (id a): duplicate entity id \"a\""},
        Broken{"DuplicateComponentId",
               entities(R"([{"name": "A", "components": [{"type": "Marker", "id": "c"}]},
                            {"name": "B", "components": [{"type": "Mover", "id": "c"}]}])"),
               "entity \"B\", component Mover (id c): duplicate component id \"c\""},
        Broken{"EmptyId", entities(R"([{"id": "", "name": "A"}])"),
               "entity \"A\" (id ), id: is empty"},
        Broken{"MissingName", entities(R"([{"id": "a"}, {"tag": "x"}])"),
               "t.json: entities[0]: missing required key \"name\""},
        Broken{"NameNotString", entities(R"([{"name": 3}])"),
               "entities[0], name: expected a string, got a number"},
        Broken{"UnknownEntityKey", entities(R"([{"name": "A", "positon": [0, 0, 0]}])"),
               "entity \"A\": unknown key \"positon\""},
        Broken{
            "NestedChildIsNamedByPath",
            entities(
                R"([{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "scale": 2}]}]}])"),
            "entity \"A/B/C\", scale: expected an array, got a number"},
        Broken{"ChildWithoutName", entities(R"([{"name": "A", "children": [{}, {}]}])"),
               "entity \"A\", children[0]: missing required key \"name\""},
        Broken{"PositionTooShort", entities(R"([{"name": "A", "position": [1, 2]}])"),
               "entity \"A\", position: expected 3 numbers, got 2"},
        Broken{"RotationNotNumbers", entities(R"([{"name": "A", "rotation": [0, "90", 0]}])"),
               "entity \"A\", rotation: item 1 is not a finite number"},
        // Numbers a double holds but a float does not.
        Broken{"FloatFieldBeyondFloatRange", mover(R"({"speed": 1e308})"),
               "field \"speed\": expected a number within the range of a float"},
        Broken{"NegativeFloatBeyondFloatRange", mover(R"({"speed": -3.5e38})"),
               "field \"speed\": expected a number within the range of a float"},
        Broken{"VectorItemBeyondFloatRange", mover(R"({"size": [1, 1e39, 1]})"),
               "field \"size\": item 1 is beyond the range of a float"},
        Broken{"PositionBeyondFloatRange",
               entities(R"([{"name": "A", "position": [1e308, 0, 0]}])"),
               "entity \"A\", position: item 0 is beyond the range of a float"},
        Broken{"ActiveNotBool", entities(R"([{"name": "A", "active": "yes"}])"),
               "active: expected a boolean"},
        Broken{"TagNotString", entities(R"([{"name": "A", "tag": null}])"),
               "tag: expected a string, got null"},
        Broken{"EntityNotObject", entities(R"([{"name": "A"}, 7])"),
               "entities[1]: expected an entity object"},
        Broken{"ChildrenNotArray", entities(R"([{"name": "A", "children": {}}])"),
               "children: expected an array"},
        // Layers.
        Broken{"UnknownLayerName", entities(R"([{"name": "A", "layer": "Wal"}])"),
               "entity \"A\", layer: unknown layer name \"Wal\""},
        Broken{"LayerOutOfRange", entities(R"([{"name": "A", "layer": 32}])"),
               "layer: expected a layer number 0-31"},
        Broken{"LayerTableOutOfRange", R"({"scene": "s", "layers": {"Big": 40}, "entities": []})",
               "layers, \"Big\": expected a layer number 0-31"},
        Broken{"LayerTableDisagreesWithProject",
               R"({"scene": "s", "layers": {"Wall": 9}, "entities": []})",
               "layers, \"Wall\": is 9 here but 8 in the project's layers"},
        // The file as a whole.
        Broken{"BadJsonWithPosition", "{\"scene\": \"s\",\n \"entities\": [}",
               "t.json: line 2, column 15: syntax error"},
        Broken{"DuplicateKey", entities(R"([{"name": "A", "name": "B"}])"),
               "t.json: duplicate key \"name\" in the object at /entities/0"},
        Broken{"TooDeep",
               mover(R"({"label": )" + std::string(70, '[') + std::string(70, ']') + "}"),
               "nesting deeper than 64 levels"},
        Broken{"NumberOverflow", mover(R"({"speed": -1e400})"), "number overflow"},
        Broken{"NotAnObject", "[]", "t.json: expected a scene object"},
        Broken{"MissingEntities", R"({"scene": "s"})", "t.json: missing required key \"entities\""},
        Broken{"MissingSceneName", R"({"entities": []})", "t.json: missing required key \"scene\""},
        Broken{"UnknownTopKey", R"({"scene": "s", "entities": [], "extra": 1})",
               "t.json: unknown key \"extra\""},
        Broken{"EntitiesNotArray", R"({"scene": "s", "entities": {}})",
               "entities: expected an array, got an object"},
        Broken{"Empty", "", "t.json: line 1, column 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
