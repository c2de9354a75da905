// What the chair and wedding components need of their data is refused at load, by file, entity,
// component and field, instead of failing in play.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apps/venue/scene_wiring.h"
#include "engine/register_engine_types.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"
#include "register_game.h"
#include "tests/game/venue_fixture.h"

using namespace venue;
using namespace venue::testing;

namespace {

struct LoadCase {
    const char* what;
    const char* component;  // one component, as a scene file writes it
    const char* message;    // a fragment of the error
};

// Each case puts one faulty component into a small scene text and loads it. The load must fail
// with an error that names the file and the field, and must leave the scene empty.
TEST(ChairLoadChecks, BadValuesAreRefusedByFieldWhetherWrittenOrLeftOut) {
    engine::ComponentRegistry registry;
    engine::registerEngineTypes(registry);
    // Both sets of types are registered before the library is loaded, as the library reads its
    // templates through this registry.
    registerGameTypes(registry);
    engine::ContentLibrary library;
    // Stops the test on failure: the case with the zero producing interval names a template from
    // this library, and without it the load could fail for another reason.
    ASSERT_TRUE(library.loadDirectory(VENUE_CONTENT_DIR, registry).ok());
    // Where a component needs several fields, the row fills in the others, as the zero interval
    // row does with its prefab and stack refs, so that the expected field is the one reported.
    const LoadCase cases[] = {
        {"chair base without its model", R"({"type": "ChairBaseScript"})",
         "entity \"E\" (id e), component ChairBaseScript, field \"chairPrefab\": is not set"},
        {"chair base producing every instant",
         R"({"type": "ChairBaseScript", "fields": {"chairPrefab": {"template": "moneyPiece"},
             "leftChairStackRef": {"entity": "e"}, "rightChairStackRef": {"entity": "e"},
             "chairProducingInterval": 0}})",
         "field \"chairProducingInterval\": must be above 0"},
        {"no drop delay", R"({"type": "PlayerScript", "fields": {"dropChairDelay": 0}})",
         "component PlayerScript, field \"dropChairDelay\": must be above 0"},
        {"negative fill time",
         R"({"type": "PlayerScript", "fields": {"charFillBarFillingTime": -1}})",
         "field \"charFillBarFillingTime\": must be above 0"},
        {"pick-up delay not a number",
         R"({"type": "PlayerScript", "fields": {"collectChairDelay": 0}})",
         "field \"collectChairDelay\": must be above 0"},
        {"table of two groups",
         R"({"type": "WeddingTableScript", "fields": {"chairSlotGroupList": [
             {"component": "g"}, {"component": "g"}]}})",
         "component WeddingTableScript, field \"chairSlotGroupList\": holds 2 groups; the table "
         "needs at least 3"},
        {"couple without men", R"({"type": "CivilCoupleParentScript"})",
         "component CivilCoupleParentScript, field \"menList\": is empty"},
        {"slot without its pose",
         R"({"type": "ChairSlotGroupScript", "fields": {"chairSlotList": [{"emptySlotImage": null}]}})",
         "field \"chairSlotList\": item 0: chairRef: is not set"},
        {"room with nowhere to walk", R"({"type": "PreparingRoomScript"})",
         "component PreparingRoomScript, field \"roomDestination\": is not set"},
    };
    for (const LoadCase& c : cases) {
        // The tested component sits on entity "e", which the chair base row also uses for its own
        // stack refs. The second entity holds the group "g", which the table row lists twice to
        // reach two groups, one short of the three it needs.
        const std::string text =
            std::string(R"({"scene": "s", "entities": [{"id": "e", "name": "E", "components": [)") +
            c.component +
            R"(]}, {"name": "G", "components": [{"type": "ChairSlotGroupScript", "id": "g"}]}]})";
        // A new scene for each case, so the check for leftover entities below sees only this load.
        engine::Platform platform;
        engine::Scene scene(platform);
        engine::Status r =
            engine::SceneLoader::loadFromString(text, "t.json", scene, registry, library);
        EXPECT_FALSE(r.ok()) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the file name.
        EXPECT_EQ(r.message().rfind("t.json: ", 0), 0u) << r.message();
        EXPECT_NE(r.message().find(c.message), std::string::npos) << c.what << ": " << r.message();
        // A refused load must not leave half a scene behind, not even the valid entity "G".
        EXPECT_TRUE(scene.entities().empty()) << c.what;
    }
}

struct GuestWiring : VenueFixture {
    // Reads the scene as it is at the moment of the call, so the test can change a field and
    // simply check again.
    engine::Status check() { return SceneWiring::check(*scene, "venue.json"); }
};

// The steps build on each other: each edit stays in force for the checks after it, so their order
// matters.
TEST_F(GuestWiring, ChairsNeedGuestsAndTheRoomItsCoupleTemplate) {
    // The untouched fixture must pass first; otherwise the later errors could not be put down to
    // the edits.
    EXPECT_TRUE(check().ok()) << check().message();
    gm->guestPrefabList.clear();
    // Compares the whole message, so the empty list has to be the only thing reported.
    EXPECT_EQ(check().message(),
              "venue.json: entity \"GameManager\", component GameManager, field "
              "\"guestPrefabList\": is empty (a placed chair seats a guest from it)");
    // The guest list is still empty here; the flag alone makes the scene valid again.
    gm->cpiFollowerGuests = true;  // followers sit instead
    EXPECT_TRUE(check().ok());
    // The follower flag is still on, so this shows that the couple template is required in that
    // variant too.
    gm->civilCoupleParentPrefab = nullptr;
    EXPECT_NE(check().message().find("field \"civilCoupleParentPrefab\": is not set"),
              std::string::npos);
}

}  // namespace
