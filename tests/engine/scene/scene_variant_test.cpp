// A scene written as another scene with changes.
#include "engine/scene/scene_variant.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/test_types.h"
#include "tests/engine/storage/temp_dir.h"

using engine::Entity;
using engine::Scene;
using engine::SceneLoader;
using engine::Status;
using engine::testing::Mover;

namespace {

// The tests lean on these details. The mover of A gives speed 2 and count 1 and leaves out flag,
// so a replaced, a kept and an added field can be told apart. The mover of the child Inner has an
// id but no "fields" at all, and B names its layer through the base's own "layers" table.
const char* const kBase = R"({"scene": "base", "layers": {"Wall": 8}, "entities": [
    {"id": "a", "name": "A", "components": [
        {"type": "Mover", "id": "a.mover", "fields": {"speed": 2, "count": 1}}],
     "children": [{"name": "Inner", "components": [{"type": "Mover", "id": "inner.mover"}]}]},
    {"name": "B", "layer": "Wall"}]})";

// Both scenes are real files in one temporary directory, because "variantOf" names a file beside
// the variant.
struct SceneVariantFixture : ::testing::Test {
    engine::testing::TempDir dir;
    engine::ComponentRegistry registry;
    engine::ContentLibrary library;
    engine::Platform platform;
    // Built from the platform, so it has to be declared after it: members are constructed in order
    // of declaration and destroyed in reverse.
    Scene scene{platform};

    // The component types are registered before any load, since the scenes name them as text. A
    // test that needs another base writes over base.json before it calls load().
    SceneVariantFixture() {
        engine::testing::registerTestTypes(registry);
        engine::testing::writeText(dir.file("base.json"), kBase);
    }
    // Every call writes over the same variant.json and loads into the same scene, so a test that
    // loads more than once shares both between its loads.
    Status load(const std::string& variant) {
        engine::testing::writeText(dir.file("variant.json"), variant);
        return SceneLoader::load(dir.file("variant.json"), scene, registry, library);
    }
};

TEST_F(SceneVariantFixture, TheBaseWithItsOverridesAndTheAddedEntities) {
    // Overrides are keyed by the id of a component, not of an entity. For a.mover, speed goes from
    // 2 to 5, count stays 1 and flag appears; inner.mover gets its first field.
    const Status r = load(R"({"scene": "variant", "variantOf": "base.json",
        "overrides": {"a.mover": {"speed": 5, "flag": true}, "inner.mover": {"label": "in"}},
        "layers": {"Guests": 12},
        "entities": [{"name": "C", "layer": "Guests", "components": [
            {"type": "Mover", "fields": {"target": {"entity": "a"}}}]}]})");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(scene.name(), "variant");
    const Mover* a = scene.find("A")->getComponent<Mover>();
    EXPECT_EQ(a->speed, 5) << "replaced";
    EXPECT_EQ(a->count, 1) << "kept";
    EXPECT_TRUE(a->flag) << "added";
    EXPECT_EQ(scene.find("Inner")->getComponent<Mover>()->label, "in") << "inside children";
    // "Wall" is defined only in the base, "Guests" only in the variant. Both resolve, so the
    // variant's table adds to the base's and does not replace it.
    EXPECT_EQ(scene.find("B")->layer(), 8);
    const Entity* c = scene.find("C");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->layer(), 12);
    EXPECT_EQ(c->getComponent<Mover>()->target.get(), scene.find("A")) << "ids of the base reach";
}

// A variant may give a component another type and drop or replace items of a list field.
TEST_F(SceneVariantFixture, TypesChangeAndListItemsAreDroppedOrReplaced) {
    engine::testing::writeText(dir.file("base.json"), R"({"scene": "base", "entities": [
        {"id": "a", "name": "A"}, {"id": "b", "name": "B"}, {"id": "c", "name": "C"},
        {"name": "Walker", "components": [{"type": "Mover", "id": "walker.mover",
            "fields": {"speed": 2, "waypoints": [{"entity": "a"}, {"entity": "b"}, {"entity": "c"}]}}]},
        {"name": "Spot", "components": [{"type": "Mover", "id": "spot.component"}]}]})");
    // The numbers in brackets count in the base's list. From a, b, c, item 0 is dropped and item 2
    // becomes a, which leaves b, a. If the drop moved the items first, "waypoints[2]" would point
    // past the end of a list of two.
    const Status r = load(R"({"scene": "v", "variantOf": "base.json",
        "types": {"spot.component": "Marker"},
        "overrides": {"walker.mover": {"waypoints[0]": null, "waypoints[2]": {"entity": "a"}}}})");
    ASSERT_TRUE(r.ok()) << r.message();
    const Mover* walker = scene.find("Walker")->getComponent<Mover>();
    ASSERT_EQ(walker->waypoints.size(), 2u);
    EXPECT_EQ(walker->waypoints[0].get(), scene.find("B")) << "item 1 moved up";
    EXPECT_EQ(walker->waypoints[1].get(), scene.find("A")) << "item 2 replaced";
    EXPECT_EQ(walker->speed, 2);
    const Entity* spot = scene.find("Spot");
    // The component changes its type in place: no Mover is left beside the Marker. The base gives
    // it no fields, which matters because a Marker declares none.
    EXPECT_EQ(spot->getComponent<Mover>(), nullptr);
    EXPECT_NE(spot->getComponent<engine::testing::Marker>(), nullptr);

    // The base is still the one with three waypoints, so 0 to 2 are valid and 3 is the first
    // number past the end. The whole message is compared here, not a part of it.
    const Status past = load(R"({"scene": "v", "variantOf": "base.json",
        "overrides": {"walker.mover": {"waypoints[3]": null}}})");
    EXPECT_EQ(past.message(),
              dir.file("variant.json") +
                  ": overrides: \"walker.mover\": \"waypoints[3]\": the list has 3 items");
}

TEST_F(SceneVariantFixture, WhatCannotMakeAVariantIsRefusedNamingTheFile) {
    // A variant of a base that exists, so a scene built on it is refused for the chain and not for
    // a missing file.
    engine::testing::writeText(dir.file("second.json"),
                               R"({"scene": "s", "variantOf": "base.json", "entities": []})");
    // The message is a fragment that may stand anywhere in the error; the file name at its start
    // is checked apart.
    struct Case {
        const char* text;
        const char* message;
    };
    // Turning a.mover into a Marker fails because the base's fields stay with the component and
    // Marker has no speed. "speed[0]" is refused because speed is a number, "tags[0]" because
    // there is no such field; both read as a missing list.
    const Case cases[] = {
        {R"({"scene": "v", "variantOf": "missing.json"})", "variantOf: "},
        {R"({"scene": "v", "variantOf": "second.json"})", "is itself a variant"},
        {R"({"scene": "v", "variantOf": 3})", "variantOf: expected the name of a scene file"},
        {R"({"scene": "v", "variantOf": "../base.json"})", "is not a file name beside this scene"},
        {R"({"scene": "v", "variantOf": "/etc/passwd"})", "is not a file name beside this scene"},
        {R"({"variantOf": "base.json"})", "missing required key \"scene\""},
        {R"({"scene": "v", "variantOf": "base.json", "overrides": {"nobody": {"speed": 1}}})",
         "overrides: \"nobody\": no component with that id in "},
        {R"({"scene": "v", "variantOf": "base.json", "overrides": {"a.mover": 1}})",
         "expected an object of fields"},
        {R"({"scene": "v", "variantOf": "base.json", "overrides": {"a.mover": {"speed": "x"}}})",
         "field \"speed\": expected a number"},
        {R"({"scene": "v", "variantOf": "base.json", "extra": 1})", "unknown key \"extra\""},
        {R"({"scene": "v", "variantOf": "base.json", "entities": {}})",
         "entities: expected an array"},
        {R"({"scene": "v", "variantOf": "base.json", "types": {"nobody": "Marker"}})",
         "types: \"nobody\": no component with that id in "},
        {R"({"scene": "v", "variantOf": "base.json", "types": {"a.mover": 3}})",
         "types: \"a.mover\": expected the name of a component type, got a number"},
        {R"({"scene": "v", "variantOf": "base.json", "types": {"a.mover": "Nothing"}})",
         "unknown component type \"Nothing\""},
        {R"({"scene": "v", "variantOf": "base.json", "types": {"a.mover": "Marker"}})",
         "field \"speed\": no such field"},
        {R"({"scene": "v", "variantOf": "base.json", "overrides": {"a.mover": {"speed[0]": 1}}})",
         "overrides: \"a.mover\": \"speed[0]\": the component has no list field \"speed\""},
        {R"({"scene": "v", "variantOf": "base.json", "overrides": {"a.mover": {"tags[0]": 1}}})",
         "the component has no list field \"tags\""},
    };
    for (const Case& c : cases) {
        const Status r = load(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(r.message().rfind(dir.file("variant.json") + ": ", 0), 0u) << r.message();
        EXPECT_NE(r.message().find(c.message), std::string::npos) << c.text << "\n" << r.message();
        // The scene is shared by the cases, so it must be empty after each refusal, not just after
        // the last.
        EXPECT_TRUE(scene.entities().empty());
    }
}

}  // namespace
