/*
 * Checks what follows a payment or a reveal: the kind chosen from the flags, the camera and sign
 * of a decorative spot, the new floor and the upgraded table. Timed effects are sampled frame by
 * frame with watch(), which turns an animation into a list of changes with their times. A later
 * run is played by calling buildScene() on the same data directory, adding the same spots again
 * and calling start(), so what was saved is what gets restored. Pointers taken from the earlier
 * scene must be replaced at that point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/camera/focus_camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/unlockables/spot_fixture.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;
using UnlockKind = UnlockableContentScript::Kind;

namespace {

struct UnlockEffects : SpotFixture {
    // When a watched number changed, in seconds from the start of watch(), and to what.
    struct Change {
        double t;
        float value;
    };

    // Steps frames for `seconds`, noting each change of `read`.
    std::vector<Change> watch(double seconds, const std::function<float()>& read) {
        // The value at the start is not a change, so an empty result means that it held still
        // throughout. Times fall on frame ends, hence the 0.02 s tolerance in the tests.
        std::vector<Change> changes;
        const double t0 = scene->time();
        float last = read();
        // The small slack keeps rounding in the summed frame times from adding one more frame at
        // the end.
        while (scene->time() - t0 < seconds - 1e-9) {
            frames(1);
            const float now = read();
            if (now != last) changes.push_back({scene->time() - t0, now});
            last = now;
        }
        return changes;
    }

    // Priority 5 is the resting value. The effects raise it to 15 and later put it back to 5,
    // which watch() reports as two changes.
    engine::FocusCamera& addFocusCamera(const char* name) {
        auto& cam = scene->createEntity(name).addComponent<engine::FocusCamera>();
        cam.setPriority(5);
        return cam;
    }

    // A revealing spot A and the decorative spot B it names, B's sign hidden as the scene has it.
    struct Reveal {
        // Valid for one scene; call addReveal() again after buildScene().
        Spot a, b;
        engine::FocusCamera* cam;
    };
    Reveal addReveal() {
        player->setPosition({50, 0, 50});
        // Spot a is created before b on purpose: the test of stored progress depends on the
        // revealing spot coming first in the scene.
        Spot a = addSpot({0, 0, 0}, 30, 1);
        Spot b = addSpot({4, 0, 0}, 50, 2);
        b.script->isDecorative = true;
        b.sign->setLocalScale(Vec3::zero());
        engine::FocusCamera& cam = addFocusCamera("DecorativeCam");
        b.script->decorativeFocusCam = engine::Ref<engine::FocusCamera>(cam);
        // The link runs from a to b, while the camera is held by b, the spot being shown.
        a.script->decorativeToFocus = engine::Ref<engine::Entity>(b.entity());
        return {a, b, &cam};
    }
};

TEST_F(UnlockEffects, KindFollowsTheFirstFlagSetInTheirOrder) {
    struct Case {
        bool capacity, hiring, ground, table;
        UnlockKind kind;
    };
    // The first true flag from left to right decides. The row with all four set gives Capacity,
    // and clearing capacity alone gives Hiring.
    const Case cases[] = {
        {false, false, false, false, UnlockKind::Plain},
        {true, true, true, true, UnlockKind::Capacity},
        {false, true, true, true, UnlockKind::Hiring},
        {false, false, true, true, UnlockKind::GroundTexture},
        {false, false, false, true, UnlockKind::TableUpgrade},
    };
    for (const Case& c : cases) {
        // A bare script without entity or scene is enough, since the flags are set on it directly.
        UnlockableContentScript spot;
        spot.isCapacityUpgrade = c.capacity;
        spot.isHiringAssistant = c.hiring;
        spot.isGroundTextureChanger = c.ground;
        spot.isWeddingTableUpgrade = c.table;
        EXPECT_EQ(spot.kind(), c.kind) << c.capacity << c.hiring << c.ground << c.table;
    }
}

TEST_F(UnlockEffects, FirstRunRevealsTheDecorativeSpotWithItsCameraAndLaterRunsDoNot) {
    Reveal r = addReveal();
    start();
    EXPECT_TRUE(r.b.script->isDecorativeUnlockable);  // saved at once
    // The camera is raised 0.75 s after the start and lowered at 2.0 s, so it is held for 1.25 s.
    // The 2.5 s window leaves time to catch a third change.
    const std::vector<Change> priority =
        watch(2.5, [&] { return static_cast<float>(r.cam->priority()); });
    ASSERT_EQ(priority.size(), 2u);
    EXPECT_NEAR(priority[0].t, 0.75, 0.02);
    EXPECT_EQ(priority[0].value, 15);
    EXPECT_NEAR(priority[1].t, 2.0, 0.02);
    EXPECT_EQ(priority[1].value, 5);
    EXPECT_EQ(r.b.sign->localScale(), Vec3::one());

    // The reveal was saved in the run above, so now the sign is at full size straight after
    // start() and the camera keeps its priority.
    buildScene();
    r = addReveal();
    start();
    EXPECT_EQ(r.b.sign->localScale(), Vec3::one());  // shown at once
    EXPECT_TRUE(watch(2.5, [&] { return static_cast<float>(r.cam->priority()); }).empty());
}

TEST_F(UnlockEffects, SignGrowsFromOneSecondToOneAndAQuarter) {
    Reveal r = addReveal();
    start();
    // The growth from 1.0 s to 1.25 s lies inside the time the camera is raised, 0.75 s to 2.0 s.
    const std::vector<Change> growth = watch(1.5, [&] { return r.b.sign->localScale().x; });
    ASSERT_FALSE(growth.empty());
    EXPECT_NEAR(growth.front().t, 1.0, 0.02);
    EXPECT_NEAR(growth.back().t, 1.25, 0.02);
    EXPECT_EQ(growth.back().value, 1.0f);
}

// The revealing spot comes first in the scene; the decorative spot's stored progress must be
// restored before it is read, or it is revealed again and its scene price saved over the payment.
TEST_F(UnlockEffects, StoredProgressOfARevealedSpotSurvivesTheRevealCheck) {
    // Spot 2 has 20 of 50 left to pay and is already revealed. This has to be on disk before
    // start().
    writeRecord(2, 20, 50, true);
    Reveal r = addReveal();
    start();
    EXPECT_EQ(r.b.script->price, 20);
    EXPECT_EQ(r.b.sign->localScale(), Vec3::one());
    EXPECT_TRUE(watch(2.5, [&] { return static_cast<float>(r.cam->priority()); }).empty());
    // The second run reads the file the first one left behind. A price of 50 here would mean that
    // the scene price had been saved over the record.
    buildScene();
    r = addReveal();
    start();
    EXPECT_EQ(r.b.script->price, 20);
}

TEST_F(UnlockEffects, UnrevealedDecorativeSpotTakesNoPayment) {
    Spot b = addSpot({0, 0, 0}, 30, 2);
    b.script->isDecorative = true;
    b.sign->setLocalScale(Vec3::zero());
    carry(3);
    start();
    // The player stands in the sign's volume with three pieces for longer than the one second
    // after which an open spot starts to take money.
    seconds(2.5);
    EXPECT_EQ(b.script->price, 30);
    EXPECT_EQ(gm->totalMoney, 30);
    EXPECT_EQ(playerScript->stackedMoneyList.size(), 3u);
    // Calling the method directly passes by the countdown and the carried stack, so the refusal
    // has to come from the payment itself.
    b.script->PayToUnlock();
    EXPECT_EQ(b.script->price, 30);
}

// The two materials belong to the fixture and not to a scene, so floorIs() can compare the same
// addresses across runs. The pieces do belong to a scene.
struct FloorEffect : UnlockEffects {
    engine::Material oldFloor, newFloor;
    engine::Entity* floor = nullptr;
    std::vector<engine::MeshRenderer*> pieces;
    Spot spot{};

    // Appends to pieces, so a test that builds a second scene clears the list first.
    void build(bool variantOn) {
        player->setPosition({50, 0, 50});
        floor = &scene->createEntity("Floor");
        // With a width of 2, returning to the floor's own size differs from returning to one.
        floor->setLocalScale({2, 1, 2});
        for (int i = 0; i < 2; ++i) {
            auto& r = scene->createEntity("Piece", floor).addComponent<engine::MeshRenderer>();
            r.setMaterial(engine::Ref<engine::Material>(oldFloor));
            pieces.push_back(&r);
            gm->groundPiecesList.emplace_back(r.entity());
        }
        gm->cpiGroundTexture = variantOn;
        spot = addSpot({0, 0, 0}, 20, 4);
        spot.script->isGroundTextureChanger = true;
        spot.script->groundMat = engine::Ref<engine::Material>(newFloor);
    }
    bool floorIs(const engine::Material& m) const {
        // Compares addresses, not contents, and is true for an empty list, so it means something
        // only after build().
        for (auto* p : pieces)
            if (p->material() != &m) return false;
        return true;
    }
};

TEST_F(FloorEffect, FloorDipsTakesTheNewMaterialAndSpringsBack) {
    build(true);
    start();
    payOff(*spot.script);
    // The sign takes 0.25 s to shrink, so at 0.2 s the floor has not been touched yet.
    seconds(0.2);
    EXPECT_TRUE(floorIs(oldFloor));  // the sign is still shrinking
    // The window runs from 0.2 s to 0.6 s after the payment and takes in the whole dip.
    const std::vector<Change> dip = watch(0.4, [&] { return floor->localScale().x; });
    ASSERT_FALSE(dip.empty());
    // Starts at the floor's full width. The lowest sample is near 1.8, a dip to nine tenths of 2.
    float lowest = 2;
    for (const Change& c : dip) lowest = std::min(lowest, c.value);
    EXPECT_NEAR(lowest, 1.8f, 0.01f);
    EXPECT_EQ(floor->localScale(), (Vec3{2, 1, 2}));
    EXPECT_TRUE(floorIs(newFloor));
    EXPECT_EQ(spot.sign->localScale(), Vec3::zero());
    EXPECT_NE(spot.sign->getComponent<engine::Collider>(), nullptr);  // its trigger stays
}

TEST_F(FloorEffect, WithTheVariantOffOnlyTheSignShrinks) {
    build(false);
    start();
    payOff(*spot.script);
    // Longer than the 0.6 s in which the other test sees the whole dip, so a late floor change
    // would show too.
    seconds(1);
    EXPECT_EQ(spot.sign->localScale(), Vec3::zero());
    EXPECT_TRUE(floorIs(oldFloor));
    EXPECT_EQ(floor->localScale(), (Vec3{2, 1, 2}));
}

// A paid floor is the floor of the next run, laid at once: no dip, the sign hidden.
TEST_F(FloorEffect, PaidFloorStaysLaidAtTheNextRun) {
    build(true);
    start();
    payOff(*spot.script);
    seconds(1);
    buildScene();
    // The old pointers lead into the scene before; left in the list, floorIs() would look at them
    // as well.
    pieces.clear();
    build(true);
    start();
    EXPECT_EQ(spot.script->price, 0);
    EXPECT_TRUE(floorIs(newFloor));
    EXPECT_EQ(floor->localScale(), (Vec3{2, 1, 2}));
    // Sampling for half a second after the start would catch a dip, which the scale check above
    // cannot, as it looks at a single moment.
    EXPECT_TRUE(watch(0.5, [&] { return floor->localScale().x; }).empty()) << "the floor dipped";
    EXPECT_FALSE(spot.sign->activeSelf());
}

// A part payment of a floor spot is kept like any other spot's.
TEST_F(FloorEffect, PartPaymentIsKeptAtTheNextRun) {
    build(true);
    start();
    carry(1);
    // One payment takes 10 off the 20, which gives the half fill and the "10$" label expected
    // after the restart.
    spot.script->PayToUnlock();
    ASSERT_EQ(spot.script->price, 10);
    buildScene();
    pieces.clear();
    build(true);
    start();
    // One frame passes before the label and the fill are read.
    frames(1);
    EXPECT_EQ(spot.script->price, 10);
    EXPECT_EQ(spot.label->text, "10$");
    EXPECT_NEAR(spot.fill->fillAmount(), 0.5f, 1e-6f);
    EXPECT_TRUE(floorIs(oldFloor));
}

// With several floor spots paid, the next run lays the one paid last, whatever their order in
// the scene.
TEST_F(FloorEffect, TheFloorPaidLastIsTheFloorOfTheNextRun) {
    engine::Material thirdFloor;
    Spot other{};
    // Spot 9 comes after spot 4 both in the scene and by id, yet spot 4 is paid last. The expected
    // floor therefore cannot come from either order, just from the order of payment.
    auto buildBoth = [&] {
        build(true);
        other = addSpot({3, 0, 0}, 20, 9);
        other.script->isGroundTextureChanger = true;
        other.script->groundMat = engine::Ref<engine::Material>(thirdFloor);
    };
    buildBoth();
    start();
    payOff(*other.script);  // id 9 first, then id 4
    seconds(1);
    payOff(*spot.script);
    seconds(1);
    ASSERT_TRUE(floorIs(newFloor));
    // Two restarts in a row show that restoring both floors does not itself change which one
    // counts as paid last.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        buildScene();
        pieces.clear();
        buildBoth();
        start();
        EXPECT_TRUE(floorIs(newFloor));
    }
    payOff(*other.script);  // already paid: nothing changes
    EXPECT_TRUE(floorIs(newFloor));
}

TEST_F(UnlockEffects, TableUpgradeSwapsTheTablesUnderItsCamera) {
    player->setPosition({50, 0, 50});
    Spot spot = addSpot({0, 0, 0}, 10, 6);
    engine::Entity& oldTable = scene->createEntity("Table1");
    engine::Entity& newTable = scene->createEntity("Table2");
    // The tables differ in size, 2 and 3, so a mix-up of their scales would show.
    oldTable.setLocalScale({2, 2, 2});
    newTable.setLocalScale({3, 3, 3});
    newTable.setActive(false);
    engine::FocusCamera& cam = addFocusCamera("TableCam");
    spot.script->isWeddingTableUpgrade = true;
    spot.script->table_1 = engine::Ref<engine::Entity>(oldTable);
    spot.script->table_2 = engine::Ref<engine::Entity>(newTable);
    spot.script->vcamForWeddingTableUpgrade = engine::Ref<engine::FocusCamera>(cam);
    start();
    // The price is 10, so a single payment unlocks the spot.
    spot.script->PayToUnlock();
    // The sign shrinks in 0.25 s; then the swap starts.
    float newTableLargest = 0;
    // The reader does two jobs: it returns the priority for watch() and notes the new table's
    // largest width. It looks at the table just while active, because before the swap the table
    // already has its scene scale of 3.
    const std::vector<Change> priority = watch(2.5, [&] {
        if (newTable.activeSelf())
            newTableLargest = std::max(newTableLargest, newTable.localScale().x);
        return static_cast<float>(cam.priority());
    });
    ASSERT_EQ(priority.size(), 2u);
    EXPECT_NEAR(priority[0].t, 0.25, 0.02);
    EXPECT_EQ(priority[0].value, 15);
    // Raised at 0.25 s and lowered at 2.25 s, the camera is held for 2 s.
    EXPECT_NEAR(priority[1].t, 2.25, 0.02);
    EXPECT_EQ(priority[1].value, 5);
    EXPECT_FALSE(oldTable.activeSelf());
    EXPECT_NEAR(oldTable.localScale().x, 0.8f, 1e-5f);
    EXPECT_TRUE(newTable.activeSelf());
    EXPECT_EQ(newTable.localScale(), (Vec3{3, 3, 3}));
    // The new table grows in without overshooting its own size.
    EXPECT_LE(newTableLargest, 3.0f);
}

// A paid table upgrade stands at the next run, at once: the upgraded table in place, at its own
// size, and the camera left alone.
TEST_F(UnlockEffects, PaidTableUpgradeStandsAtTheNextRun) {
    // Declared outside the lambda so that the second build() replaces the pointers into the first
    // scene.
    engine::Entity* oldTable = nullptr;
    engine::Entity* newTable = nullptr;
    engine::FocusCamera* cam = nullptr;
    Spot spot{};
    auto build = [&] {
        player->setPosition({50, 0, 50});
        spot = addSpot({0, 0, 0}, 10, 6);
        oldTable = &scene->createEntity("Table1");
        newTable = &scene->createEntity("Table2");
        newTable->setLocalScale({3, 3, 3});
        newTable->setActive(false);
        cam = &addFocusCamera("TableCam");
        spot.script->isWeddingTableUpgrade = true;
        spot.script->table_1 = engine::Ref<engine::Entity>(*oldTable);
        spot.script->table_2 = engine::Ref<engine::Entity>(*newTable);
        spot.script->vcamForWeddingTableUpgrade = engine::Ref<engine::FocusCamera>(*cam);
    };
    build();
    start();
    spot.script->PayToUnlock();
    // The swap ends with the camera at 2.25 s, so 3 s covers it.
    seconds(3);
    ASSERT_FALSE(oldTable->activeSelf());
    buildScene();
    build();
    start();
    EXPECT_EQ(spot.script->price, 0);
    // Read straight after start() with no frame run, so the tables must be swapped during the
    // start and not by an animation.
    EXPECT_FALSE(oldTable->activeSelf());
    EXPECT_TRUE(newTable->activeSelf());
    EXPECT_EQ(newTable->localScale(), (Vec3{3, 3, 3}));
    EXPECT_FALSE(spot.sign->activeSelf());
    EXPECT_TRUE(watch(2.5, [&] { return static_cast<float>(cam->priority()); }).empty());
}

}  // namespace
