/*
 * Builds small scenes in which one reference is left out or points at the wrong kind of object,
 * and expects the wiring check to refuse them in words that name the place. A table pairs each
 * scene's builder with the text its refusal must contain, and an empty text means the scene must
 * pass. The loop makes a fresh scene, lets the builder add to it through the fixture's helpers,
 * then calls the check directly.
 */
#include "apps/venue/scene_wiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/unlockables/spot_fixture.h"
#include "tutorial/tutorial_manager.h"
#include "unlockables/capacity_upgrade_parent_script.h"
#include "unlockables/hiring_assistant_parent_script.h"

using namespace venue;
using namespace venue::testing;

namespace {

struct Wiring : SpotFixture {
    // Lives in the fixture so that it still exists when check() looks at a spot's groundMat, after
    // floorSpot() has returned.
    engine::Material floorMat;

    // The scene is built in code, so the file name serves only as the label that opens the
    // refusal: "venue.json: ...".
    engine::Status check() { return SceneWiring::check(*scene, "venue.json"); }

    // Sets up the spot, its material and the manager's switch, but no floor pieces, so a scene
    // with this alone is refused. The spot is returned so that a case can take one part away
    // again.
    UnlockableContentScript& floorSpot() {
        UnlockableContentScript& s = *addSpot({0, 0, 0}, 10, 1).script;
        s.isGroundTextureChanger = true;
        s.groundMat = engine::Ref<engine::Material>(floorMat);
        gm->cpiGroundTexture = true;
        return s;
    }
    void addFloorPiece(bool withRenderer) {
        engine::Entity& piece = scene->createEntity("FloorPiece");
        if (withRenderer) piece.addComponent<engine::MeshRenderer>();
        gm->groundPiecesList.emplace_back(piece);
    }
};

// Each scene leaves out one reference that play would index; the check names the entity,
// component and field before anything runs.
TEST_F(Wiring, MissingIndexedReferencesAreRefusedByName) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument, so the table can be filled before the first
        // buildScene(); scene and gm are looked up only when the builder runs.
        std::function<void(Wiring&)> build;
        std::string message;  // empty: accepted
    };
    const Case cases[] = {
        {"floor spot with its pieces",
         [](Wiring& w) {
             w.floorSpot();
             w.addFloorPiece(true);
         },
         ""},
        {"floor spot without pieces", [](Wiring& w) { w.floorSpot(); },
         "entity \"GameManager\", component GameManager, field \"groundPiecesList\": a "
         "floor-texture spot needs floor pieces, and there are none"},
        {"floor piece unset",
         [](Wiring& w) {
             w.floorSpot();
             w.addFloorPiece(true);
             // The unset item follows a good one, so the message must count from zero and say item
             // 1.
             w.gm->groundPiecesList.emplace_back();
         },
         "field \"groundPiecesList\": item 1 is not set"},
        {"floor piece without renderer",
         [](Wiring& w) {
             w.floorSpot();
             w.addFloorPiece(false);
         },
         "field \"groundPiecesList\": item 0 (\"FloorPiece\") has no MeshRenderer"},
        {"floor variant off",
         [](Wiring& w) {
             w.floorSpot();
             // With the switch off, the same spot passes without a single floor piece.
             w.gm->cpiGroundTexture = false;
         },
         ""},
        {"floor spot without material",
         [](Wiring& w) {
             // The piece added next is complete, which leaves the material as the one thing
             // missing.
             w.floorSpot().groundMat = {};
             w.addFloorPiece(true);
         },
         "entity \"Spot1\", component UnlockableContentScript, field \"groundMat\""},
        {"table upgrade without its new table",
         [](Wiring& w) {
             UnlockableContentScript& s = *w.addSpot({0, 0, 0}, 10, 1).script;
             s.isWeddingTableUpgrade = true;
             s.table_1 = engine::Ref<engine::Entity>(w.scene->createEntity("Table1"));
         },
         "component UnlockableContentScript, field \"table_2\""},
        {"tutorial arrow unset",
         [](Wiring& w) {
             auto& t = w.scene->createEntity("Tutorial").addComponent<TutorialManager>();
             t.tutorialArrowList.emplace_back(w.scene->createEntity("Arrow"));
             t.tutorialArrowList.emplace_back();
         },
         "entity \"Tutorial\", component TutorialManager, field \"tutorialArrowList\": item 1 is "
         "not set"},
        {"capacity step that is a plain spot",
         [](Wiring& w) {
             auto& c =
                 w.scene->createEntity("Capacity").addComponent<CapacityUpgradeParentScript>();
             // The reference is set, but the spot's isCapacityUpgrade was not switched on, so
             // being set is not enough.
             c.CapacityUpgradeUnlockableList.emplace_back(w.addSpot({0, 0, 0}, 10, 1).entity());
         },
         "component CapacityUpgradeParentScript, field \"CapacityUpgradeUnlockableList\": item 0 "
         "(\"Spot1\") is not a capacity-upgrade pay spot"},
        {"hiring chain without its mark",
         [](Wiring& w) {
             auto& h = w.scene->createEntity("Hiring").addComponent<HiringAssistantParentScript>();
             Spot s = w.addSpot({0, 0, 0}, 10, 1);
             // Makes the list entry a proper hiring step, so the refusal has to come from the
             // missing position.
             s.script->isHiringAssistant = true;
             h.HiringAssistantUnlockableList.emplace_back(s.entity());
         },
         "component HiringAssistantParentScript, field \"assistantInstanstiatePositionRef\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the builder, which uses the new scene; it also keeps the pieces of one
        // case out of the next.
        buildScene();
        c.build(*this);
        engine::Status r = check();
        if (c.message.empty()) {
            EXPECT_TRUE(r.ok()) << r.message();
        } else {
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.message().rfind("venue.json: ", 0), 0u) << r.message();
            // Searched anywhere in the message, since some expected texts begin only at the
            // component or the field.
            EXPECT_NE(r.message().find(c.message), std::string::npos) << r.message();
        }
    }
}

}  // namespace
