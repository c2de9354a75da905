// Scene entries that place templates: placement, scopes of ids, overrides, "parent", and the
// loader's messages for what it cannot use.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/scene.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/test_types.h"
#include "tests/support/expect_near.h"

using engine::ContentLibrary;
using engine::Entity;
using engine::Scene;
using engine::SceneLoader;
using engine::Status;
using engine::Vec3;
using engine::testing::expectNear;
using engine::testing::Marker;
using engine::testing::Mover;

namespace {

// A seat whose mover points at its own marker, and a table that places two seats and points at
// the second one.
const char* const kSeat = R"({"template": "seat", "entity": {
    "id": "seat", "name": "Seat", "position": [0, 0, 9], "scale": [1, 2, 1],
    "components": [{"type": "Mover", "id": "seat.mover",
                    "fields": {"speed": 1, "count": 2, "target": {"entity": "mark"}}}],
    "children": [{"id": "mark", "name": "Mark", "position": [0, 1, 0],
                  "components": [{"type": "Marker", "id": "mark.marker"}]}]
}})";
// Only the right seat gets a name and an override, so the two can be told apart: the left one
// stays "Seat" with speed 1, the right one is "RightSeat" with speed 5. The target "right" is an
// id inside the table, not one of the scene that places it.
const char* const kTable = R"({"template": "table", "entity": {
    "id": "table", "name": "Table",
    "components": [{"type": "Mover", "id": "table.mover", "fields": {"target": {"entity": "right"}}}],
    "children": [
        {"place": "seat", "id": "left", "position": [-1, 0, 0]},
        {"place": "seat", "id": "right", "name": "RightSeat", "position": [1, 0, 0],
         "overrides": {"seat.mover": {"speed": 5}}}
    ]
}})";
// Kept out of the fixture's library, because a load that includes it fails.
const char* const kLoop = R"({"template": "loop", "entity": {
    "name": "Loop", "children": [{"place": "loop"}]}})";

struct Placement : ::testing::Test {
    // The types are registered first, since the templates name them and are loaded against the
    // registry. The check is an EXPECT because the fatal ASSERT macros return from the function
    // and cannot be used in a constructor.
    Placement() {
        engine::testing::registerTestTypes(registry);
        Status r =
            library.loadFromStrings({{"seat.json", kSeat}, {"table.json", kTable}}, registry);
        EXPECT_TRUE(r.ok()) << r.message();
    }
    // Takes just the array of entities and wraps it in a scene. "t.json" is the name that error
    // messages begin with; no file is read for the scene.
    Status load(const std::string& entities) {
        return SceneLoader::loadFromString(R"({"scene": "s", "entities": )" + entities + "}",
                                           "t.json", scene, registry, library);
    }
    // Null for a null entity as well as for one without a Mover.
    Mover* mover(Entity* e) { return e ? e->getComponent<Mover>() : nullptr; }

    engine::ComponentRegistry registry;
    ContentLibrary library;
    engine::Platform platform;
    // Declared last, so it is destroyed first, while the platform, library and registry still
    // exist.
    Scene scene{platform};
};

TEST_F(Placement, EachPlacementIsAnInstanceAtItsOwnPlace) {
    Status r = load(R"([
        {"place": "seat", "id": "a", "name": "SeatA", "position": [3, 0, 0], "rotation": [0, 90, 0]},
        {"place": "seat", "id": "b"}
    ])");
    ASSERT_TRUE(r.ok()) << r.message();
    // Children count too: two seats, each a root with its mark.
    ASSERT_EQ(scene.entities().size(), 4u);
    Entity* a = scene.find("SeatA");
    // The first seat was renamed by its entry, so the template's name finds the second one.
    Entity* b = scene.find("Seat");
    ASSERT_TRUE(a && b);
    // What the entry gives replaces the template root's; the rest stays the template's.
    expectNear(a->position(), {3, 0, 0});
    // A quarter turn about y points forward along +x.
    expectNear(a->forward(), {1, 0, 0});
    expectNear(a->localScale(), {1, 2, 1});
    // This entry gives no position, so the 9 of the template's root stands.
    expectNear(b->position(), {0, 0, 9});
    // Each instance's references stay inside it.
    EXPECT_EQ(mover(a)->target.get(), a->child(0));
    // Both instances hold an entity with the id "mark". They do not clash, and each mover finds
    // its own.
    EXPECT_EQ(mover(b)->target.get(), b->child(0));
    EXPECT_EQ(mover(a)->speed, 1);
}

TEST_F(Placement, OverridesResolveWhereTheEntryIsWrittenAndReplaceOnlyTheirFields) {
    // "goal" and "goal.marker" are ids of the scene and unknown to the template, so these
    // references can resolve only where the entry is written. The second seat's override uses the
    // type name "Mover" as its key instead of an id.
    Status r = load(R"([
        {"id": "goal", "name": "Goal", "components": [{"type": "Marker", "id": "goal.marker"}]},
        {"place": "seat", "id": "a", "overrides": {
            "seat.mover": {"target": {"entity": "goal"}, "marker": {"component": "goal.marker"}}}},
        {"place": "seat", "id": "b", "overrides": {"Mover": {"speed": 7}}}
    ])");
    ASSERT_TRUE(r.ok()) << r.message();
    Entity* goal = scene.find("Goal");
    // Both seats are named "Seat", so they are taken by index. A root is followed by its children:
    // 0 is the goal, 1 the first seat, 2 its mark, 3 the second seat.
    Mover* a = mover(scene.entities()[1].get());
    Mover* b = mover(scene.entities()[3].get());
    EXPECT_EQ(a->target.get(), goal);
    EXPECT_EQ(a->marker.get(), goal->getComponent<Marker>());
    EXPECT_EQ(a->speed, 1);  // not overridden: the template's value
    EXPECT_EQ(b->speed, 7);  // the root's component named by its type
    EXPECT_EQ(b->count, 2);
}

TEST_F(Placement, IdsInsideAPlacementAreReachedByItsIdAndNested) {
    // A path goes down one placement at a time: "t1/right/mark" is the mark in the seat placed as
    // "right" in the table placed as "t1". The root of a placement answers to two ids, "t1" from
    // the entry and "t1/table" from the template.
    Status r = load(R"([
        {"place": "table", "id": "t1", "position": [0, 0, 5]},
        {"id": "watcher", "name": "Watcher", "components": [{"type": "Mover", "fields": {
            "target": {"entity": "t1/right/mark"}, "buddy": {"component": "t1/left/seat.mover"},
            "waypoints": [{"entity": "t1"}, {"entity": "t1/table"}, {"entity": "t1/left"}]}}]}
    ])");
    ASSERT_TRUE(r.ok()) << r.message();
    Entity* table = scene.find("Table");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->childCount(), 2u);
    Entity* left = table->child(0);
    Entity* right = table->child(1);
    EXPECT_EQ(right->name(), "RightSeat");
    // position() is in world space: the table's (0, 0, 5) plus the seat's (1, 0, 0). The 9 of the
    // seat template is gone, because the placement inside the table gives its own position.
    expectNear(right->position(), {1, 0, 5});
    EXPECT_EQ(mover(table)->target.get(), right);  // the table's own reference, in its instance
    EXPECT_EQ(mover(right)->speed, 5);             // the template's override of its seat
    EXPECT_EQ(mover(left)->speed, 1);

    Mover* w = mover(scene.find("Watcher"));
    // The mark is the only child of a seat, so child(0) of the right seat is the end of the path.
    EXPECT_EQ(w->target.get(), right->child(0));
    EXPECT_EQ(w->buddy.get(), mover(left));
    ASSERT_EQ(w->waypoints.size(), 3u);
    EXPECT_EQ(w->waypoints[0].get(), table);
    EXPECT_EQ(w->waypoints[1].get(), table);
    EXPECT_EQ(w->waypoints[2].get(), left);
}

TEST_F(Placement, ParentPutsAnEntryUnderAnEntityOfTheFileKeepingItsLocalPlacement) {
    // The two entries with a "parent" stand before the table they refer to, so a parent must be
    // found whatever the order of the entries.
    Status r = load(R"([
        {"place": "seat", "id": "s", "name": "Late", "parent": "t1/left", "position": [0, 0, 1]},
        {"name": "Plain", "parent": "t1", "position": [0, 3, 0]},
        {"place": "table", "id": "t1", "position": [10, 0, 0]}
    ])");
    ASSERT_TRUE(r.ok()) << r.message();
    Entity* late = scene.find("Late");
    Entity* plain = scene.find("Plain");
    ASSERT_TRUE(late && plain);
    // The left seat has no name of its own in the table and keeps the template's.
    EXPECT_EQ(late->parent()->name(), "Seat");
    // The entry's position is taken as local to its new parent: x is 10 from the table plus -1
    // from the left seat, z is the entry's own 1.
    expectNear(late->position(), {9, 0, 1});
    EXPECT_EQ(plain->parent(), scene.find("Table"));
    expectNear(plain->position(), {10, 3, 0});
}

TEST_F(Placement, TemplatesPlacingTemplatesInstantiateAtRunTime) {
    // The scene is already running, so this goes through instantiate() and not through the scene
    // loader.
    scene.start();
    auto table = library.entityTemplate("table");
    ASSERT_TRUE(table);
    Entity& t = scene.instantiate(*table, Vec3{0, 0, 2}, engine::Quat::identity());
    ASSERT_EQ(t.childCount(), 2u);
    // The nested placements, their ids and the table's override have to work here just as they do
    // from a scene file.
    EXPECT_EQ(mover(&t)->target.get(), t.child(1));
    EXPECT_EQ(mover(t.child(1))->speed, 5);
    // onCreate has run on the nested seat as well by the time instantiate() returns.
    EXPECT_TRUE(mover(t.child(1))->created);
}

TEST_F(Placement, ATemplateThatPlacesItselfIsRefusedWhenTheLibraryLoads) {
    // The inner placement has no name, so the message shows its template id in angle brackets, as
    // in "Loop/<loop>". The refusal comes while the library loads, before any scene places the
    // template.
    Status r = library.loadFromStrings({{"loop.json", kLoop}}, registry);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message().find("loop.json: entity \"Loop/<loop>\", place: template \"loop\" places "
                               "itself"),
              std::string::npos)
        << r.message();
    EXPECT_FALSE(library.entityTemplate("loop"));
}

// The entities go through the fixture's load(); the message is a fragment that the error must
// contain.
struct BrokenPlacement {
    const char* name;
    const char* entities;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. A failure then shows the case's name instead of raw bytes.
void PrintTo(const BrokenPlacement& c, std::ostream* os) {
    *os << c.name;
}
// TEST_P needs both a test fixture and the parameter interface. Placement already derives from
// Test, so only the interface is added.
struct PlacementErrors : Placement, ::testing::WithParamInterface<BrokenPlacement> {};

TEST_P(PlacementErrors, RefusedWithOneMessageAndNothingBuilt) {
    Status r = load(GetParam().entities);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message().find(GetParam().message), std::string::npos) << r.message();
    // The search can match only at position 0, so the message must begin with the file's name.
    EXPECT_EQ(r.message().rfind("t.json: ", 0), 0u) << r.message();
    // A refused scene leaves nothing behind, even where the broken entry places a template that is
    // itself fine.
    EXPECT_TRUE(scene.entities().empty());
}

// Some refusals draw a border. A type name as an override key reaches only the root's components,
// so "Marker" fails though the seat's child has one. An override cannot refer to "mark", an id
// inside the template. A '/' in an id would be confused with the separator of paths, and a parent
// of "t/left" would hang the table under its own child.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementErrors,
    ::testing::Values(
        BrokenPlacement{"UnknownTemplate", R"([{"place": "sofa", "id": "x"}])",
                        "t.json: entity \"<sofa>\" (id x), place: no template with id \"sofa\""},
        BrokenPlacement{"PlaceNotAString", R"([{"place": 3, "name": "X"}])",
                        "entity \"X\", place: expected a template id, got a number"},
        BrokenPlacement{"ComponentsOnAPlacement",
                        R"([{"place": "seat", "name": "X", "components": []}])",
                        "entity \"X\": unknown key \"components\" (expected place, id, name"},
        BrokenPlacement{
            "OverrideOfNothing", R"([{"place": "seat", "name": "X", "overrides": {"nope": {}}}])",
            "entity \"X\", overrides, \"nope\": the template has no component with this id"},
        BrokenPlacement{"OverrideOfAChildByType",
                        R"([{"place": "seat", "name": "X", "overrides": {"Marker": {}}}])",
                        "overrides, \"Marker\": the template has no component"},
        BrokenPlacement{
            "OverrideOfAnUnknownField",
            R"([{"place": "seat", "name": "X", "overrides": {"seat.mover": {"sped": 1}}}])",
            "entity \"X\", overrides, \"seat.mover\": field \"sped\": no such field (Mover has"},
        BrokenPlacement{
            "OverrideWithAWrongValue",
            R"([{"place": "seat", "id": "x", "name": "X", "overrides": {"seat.mover": {"speed": "fast"}}}])",
            "t.json: entity \"X\" (id x), overrides, component Mover (id seat.mover), field "
            "\"speed\": expected a number, got a string"},
        BrokenPlacement{
            "OverrideReferencesTheTemplatesInside",
            R"([{"place": "seat", "name": "X", "overrides": {"seat.mover": {"target": {"entity": "mark"}}}}])",
            "field \"target\": no entity with id \"mark\""},
        BrokenPlacement{
            "OverridesNotAnObject",
            R"([{"place": "seat", "name": "X", "overrides": {"seat.mover": 1}}])",
            "entity \"X\", overrides, \"seat.mover\": expected an object of fields, got a number"},
        BrokenPlacement{"UnknownParent", R"([{"name": "A", "parent": "ghost"}])",
                        "t.json: entity \"A\", parent: no entity with id \"ghost\""},
        BrokenPlacement{"ParentInsideItself",
                        R"([{"place": "table", "id": "t", "parent": "t/left"}])",
                        "parent: \"t/left\" lies inside this entity"},
        BrokenPlacement{"SlashInAnId", R"([{"id": "a/b", "name": "A"}])",
                        "entity \"A\" (id a/b), id: must not contain '/'"},
        BrokenPlacement{"DuplicatePlacementId",
                        R"([{"place": "seat", "id": "s"}, {"place": "seat", "id": "s"}])",
                        "duplicate entity id \"s\""}));

}  // namespace
