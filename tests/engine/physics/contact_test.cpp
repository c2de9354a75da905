#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/contact_log.h"
#include "tests/support/frame_length.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Component;
using engine::Entity;
using engine::PhysicsWorld;
using engine::Platform;
using engine::Quat;
using engine::Rigidbody;
using engine::Scene;
using engine::SphereCollider;
using engine::Vec3;
using engine::testing::ContactLog;
using engine::testing::countOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using engine::testing::kPhysicsStep;

struct PhysicsFixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the scene, whose teardown may still write
    Platform platform;
    Scene scene{platform};
    PhysicsWorld& world = scene.system<PhysicsWorld>();

    void SetUp() override { scene.start(); }

    BoxCollider& box(const std::string& name, Vec3 position, bool trigger,
                     Vec3 size = Vec3::one()) {
        Entity& e = scene.createEntity(name);
        e.setPosition(position);
        auto& c = e.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    ContactLog& log(Collider& c, const std::string& label) {
        return c.entity().addComponent<ContactLog>(journal, label);
    }
    void frames(int n, float dt = kPhysicsStep) {
        for (int i = 0; i < n; ++i) scene.update(dt);
    }
};

TEST_F(PhysicsFixture, EnterInFirstStepThenStayEveryStepThenExitWhenParting) {
    auto& pad = box("pad", {0, 0, 0}, true);
    auto& player = box("player", {0.5f, 0, 0}, false);
    log(pad, "pad");
    log(player, "player");

    frames(1);
    EXPECT_THAT(journal, ElementsAre("pad.enter:player", "player.enter:pad"));
    frames(2);
    EXPECT_THAT(journal, ElementsAre("pad.enter:player", "player.enter:pad", "pad.stay:player",
                                     "player.stay:pad", "pad.stay:player", "player.stay:pad"));
    journal.clear();
    player.entity().setPosition({3, 0, 0});
    frames(2);
    EXPECT_THAT(journal, ElementsAre("pad.exit:player", "player.exit:pad"));
    EXPECT_EQ(world.contactCount(), 0u);
}

// Each way a contact can end, done to either side of it. The remaining side always hears exactly
// one exit; the side acted on hears one only while its entity is still active.
enum class Ending { Parting, Disable, Remove, Deactivate, Destroy };
struct EndingCase {
    const char* name;
    Ending ending;
    bool exitAtOnce;      // delivered from the call itself, not in a later frame
    bool actedHearsExit;  // the acted-on side's own components hear the exit
    int staysAfter;       // stays the remaining side hears after the call (a pending
                          // destruction still lets the frame's physics step run first)
};

const EndingCase kEndings[] = {
    {"parting", Ending::Parting, false, true, 0},
    {"disable", Ending::Disable, true, true, 0},
    {"remove", Ending::Remove, false, true, 1},
    {"deactivate", Ending::Deactivate, true, false, 0},
    {"destroy", Ending::Destroy, false, false, 1},
};

TEST(PhysicsContactEnding, EveryEndingDeliversOneExit) {
    for (const EndingCase& c : kEndings)
        for (bool actOnTrigger : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (actOnTrigger ? " on the trigger" : " on the solid"));
            std::vector<std::string> journal;
            Platform platform;
            Scene scene{platform};
            scene.start();
            Entity& padEntity = scene.createEntity("pad");
            auto& pad = padEntity.addComponent<BoxCollider>();
            pad.isTrigger = true;
            padEntity.addComponent<ContactLog>(journal, "pad");
            Entity& playerEntity = scene.createEntity("player");
            playerEntity.setPosition({0.5f, 0, 0});
            auto& player = playerEntity.addComponent<BoxCollider>();
            playerEntity.addComponent<ContactLog>(journal, "player");
            for (int i = 0; i < 3; ++i) scene.update(kPhysicsStep);

            Collider& acted = actOnTrigger ? static_cast<Collider&>(pad) : player;
            const std::string actedName = acted.entity().name();
            const std::string other = actOnTrigger ? "player" : "pad";
            const std::string remainingExit = other + ".exit:" + actedName;
            const std::string actedExit = actedName + ".exit:" + other;
            journal.clear();
            switch (c.ending) {
                case Ending::Parting:
                    acted.entity().setPosition({5, 0, 0});
                    break;
                case Ending::Disable:
                    acted.setEnabled(false);
                    break;
                case Ending::Remove:
                    scene.destroy(acted);
                    break;
                case Ending::Deactivate:
                    acted.entity().setActive(false);
                    break;
                case Ending::Destroy:
                    scene.destroy(acted.entity());
                    break;
            }
            EXPECT_EQ(countOf(journal, remainingExit), c.exitAtOnce ? 1 : 0);
            for (int i = 0; i < 3; ++i) scene.update(kPhysicsStep);

            EXPECT_EQ(countOf(journal, remainingExit), 1);
            EXPECT_EQ(countOf(journal, actedExit), c.actedHearsExit ? 1 : 0);
            EXPECT_EQ(countOf(journal, other + ".stay:" + actedName), c.staysAfter);
            EXPECT_EQ(countOf(journal, other + ".enter:" + actedName), 0);
            EXPECT_EQ(scene.system<PhysicsWorld>().contactCount(), 0u);
        }
}

TEST_F(PhysicsFixture, ReenablingAColliderGivesANewEnter) {
    auto& pad = box("pad", {0, 0, 0}, true);
    auto& player = box("player", {0, 0, 0}, false);
    log(pad, "pad");
    frames(2);
    player.setEnabled(false);
    player.setEnabled(true);
    frames(2);
    EXPECT_THAT(journal, ElementsAre("pad.enter:player", "pad.stay:player", "pad.exit:player",
                                     "pad.enter:player", "pad.stay:player"));
}

TEST_F(PhysicsFixture, ContactsGoOnlyToEnabledComponentsOfTheCollidersOwnEntity) {
    Entity& character = scene.createEntity("character");
    log(character.addComponent<BoxCollider>(), "character");  // far from the money: no contact
    character.setPosition({0, 10, 0});
    Entity& taker = scene.createEntity("taker", &character);
    taker.setPosition({0, 0, 0});
    auto& trigger = taker.addComponent<SphereCollider>();
    trigger.isTrigger = true;
    auto& takerLog = log(trigger, "taker");
    log(trigger, "off").setEnabled(false);

    auto& money = box("coin", {0, 0, 0}, false, {0.2f, 0.2f, 0.2f});
    money.entity().setTag("Money");
    box("bystander", {0, 0, 0}, false).entity().setPosition({20, 0, 0});
    log(scene.createEntity("elsewhere").addComponent<BoxCollider>(), "elsewhere")
        .entity()
        .setPosition({-20, 0, 0});

    frames(1);
    EXPECT_THAT(journal, ElementsAre("taker.enter:coin"));
    EXPECT_THAT(takerLog.otherTags, ElementsAre("Money"));
}

TEST_F(PhysicsFixture, TwoSolidsMakeNoContact) {
    auto& a = box("a", {0, 0, 0}, false);
    auto& b = box("b", {0.5f, 0, 0}, false);
    log(a, "a");
    log(b, "b");
    frames(3);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(PhysicsFixture, TriggerMovedByCodeMeetsAStaticTrigger) {
    auto& pile = box("pile", {0, 0, 0}, true, {2, 0.2f, 2});
    Entity& player = scene.createEntity("player");
    player.setPosition({5, 0, 0});
    auto& volume = player.addComponent<CapsuleCollider>();
    volume.isTrigger = true;
    volume.radius = 0.4f;
    log(pile, "pile");
    frames(2);
    EXPECT_THAT(journal, IsEmpty());
    for (float x = 5; x > 0; x -= 0.25f) {
        player.setPosition({x, 0, 0});
        frames(1);
    }
    EXPECT_EQ(countOf(journal, "pile.enter:player"), 1);
    EXPECT_TRUE(world.inContact(pile, volume));
}

TEST_F(PhysicsFixture, ContactHookReadsThePhysicsStepAndSixtyFpsFramesStayOncePerStep) {
    auto& pad = box("pad", {0, 0, 0}, true);
    box("player", {0, 0, 0}, false);
    auto& padLog = log(pad, "pad");

    // Frames of 1/60 s against 0.02 s steps: 5 steps in every 6 frames (none in the first).
    const int stepsPerFrame[] = {0, 1, 1, 1, 1, 1};
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const size_t before = journal.size();
        scene.update(1.0f / 60.0f);
        EXPECT_EQ(journal.size() - before, size_t(stepsPerFrame[frame % 6])) << "frame " << frame;
        steps += stepsPerFrame[frame % 6];
    }
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(countOf(journal, "pad.enter:player"), 1);
    EXPECT_EQ(countOf(journal, "pad.stay:player"), 49);
    for (float dt : padLog.deltaTimes) EXPECT_FLOAT_EQ(dt, 0.02f);
}

// A contact needs the shapes to overlap, not just their bounding boxes.
struct OverlapCase {
    const char* name;
    std::function<Collider&(Entity&)> makeA;
    std::function<Collider&(Entity&)> makeB;
    Vec3 positionB;
    bool touching;
};

Collider& unitBox(Entity& e) {
    return e.addComponent<BoxCollider>();
}
Collider& ball(Entity& e) {
    return e.addComponent<SphereCollider>();
}  // radius 0.5
Collider& turnedBox(Entity& e) {  // a unit box turned 45 degrees about z
    e.setEulerAngles({0, 0, 45});
    return e.addComponent<BoxCollider>();
}
Collider& pill(Entity& e) {
    auto& c = e.addComponent<CapsuleCollider>();
    c.radius = 0.25f;
    c.height = 2;
    return c;
}

TEST(PhysicsOverlap, ContactFollowsTheRealShapes) {
    const OverlapCase cases[] = {
        {"ball off a box edge, bounds overlapping", unitBox, ball, {0.9f, 0.9f, 0}, false},
        {"ball over a box edge", unitBox, ball, {0.8f, 0.8f, 0}, true},
        {"ball beside a ball, bounds overlapping", ball, ball, {0.75f, 0.75f, 0}, false},
        {"ball touching a ball", ball, ball, {0.6f, 0.6f, 0}, true},
        {"capsule end above a box corner", unitBox, pill, {0.7f, 1.5f, 0.7f}, false},
        {"capsule side against a box", unitBox, pill, {0.7f, 0, 0}, true},
        {"capsule side near a box", unitBox, pill, {0.8f, 0, 0}, false},
        {"box standing on a box, face on face", unitBox, unitBox, {0.3f, 1, 0}, false},
        {"box sunk a millimetre into a box", unitBox, unitBox, {0.3f, 0.999f, 0}, true},
        {"turned box's corner in a box's side", unitBox, turnedBox, {1.2f, 0, 0}, true},
        {"turned box off a box's corner, bounds overlapping",
         unitBox,
         turnedBox,
         {1.2f, 0.9f, 0},
         false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        Platform platform;
        Scene scene{platform};
        scene.start();
        Entity& a = scene.createEntity("a");
        c.makeA(a).isTrigger = true;
        a.addComponent<ContactLog>(journal, "a");
        Entity& b = scene.createEntity("b");
        b.setPosition(c.positionB);
        c.makeB(b);
        scene.update(kPhysicsStep);
        EXPECT_EQ(countOf(journal, "a.enter:b"), c.touching ? 1 : 0);
    }
}

TEST_F(PhysicsFixture, ShapesFollowScaleRotationAndCenter) {
    Entity& parent = scene.createEntity("parent");
    parent.setLocalScale({3, 1, 1});
    auto& pad = box("pad", {0, 0, 0}, true);  // x from -1.5 to 1.5 once scaled
    pad.entity().setParent(&parent, false);
    log(pad, "pad");

    auto& ball = scene.createEntity("ball").addComponent<SphereCollider>();
    ball.radius = 0.1f;
    ball.entity().setPosition({1.4f, 0, 0});
    frames(1);
    EXPECT_EQ(countOf(journal, "pad.enter:ball"), 1);

    // A rotation by 90 degrees about y turns the long side along z.
    parent.setEulerAngles({0, 90, 0});
    frames(1);
    EXPECT_EQ(countOf(journal, "pad.exit:ball"), 1);

    // The center moves the shape along the entity's axes: local z points along world x now.
    pad.center = {0, 0, 0.9f};
    frames(1);
    EXPECT_EQ(countOf(journal, "pad.enter:ball"), 2);
}

// The world reads an entity's placement again only when something may have moved it. After
// some quiet steps, a change made by code anywhere above a collider is still seen in the next
// step: a pad held two levels down reaches a ball, or a body above both makes them one.
TEST(PhysicsQuietSteps, AChangeAboveAColliderIsSeenInTheNextStep) {
    struct Case {
        const char* label;
        std::function<void(Entity& top, Entity& holder, Entity& pad, Entity& near)> change;
        const char* event;
    };
    const Case cases[] = {
        {"the top moves",
         [](Entity& top, Entity&, Entity&, Entity&) {
             top.setPosition({-2.5f, 0, 0});
         },
         "pad.enter:ball"},
        {"the top turns",
         [](Entity& top, Entity&, Entity&, Entity&) {
             top.setEulerAngles({0, 180, 0});
         },
         "pad.enter:ball"},
        {"the holder grows",
         [](Entity&, Entity& holder, Entity&, Entity&) {
             holder.setLocalScale({10.5f, 1, 1});
         },
         "pad.enter:ball"},
        {"the pad is moved under another entity",
         [](Entity&, Entity&, Entity& pad, Entity& near) { pad.setParent(&near, false); },
         "pad.enter:ball"},
        {"a body joins above pad and ball",
         [](Entity&, Entity&, Entity&, Entity& near) {
             near.addComponent<Rigidbody>().isKinematic = true;
         },
         "pad.exit:ball"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> journal;
        Platform platform;
        Scene scene{platform};
        scene.system<PhysicsWorld>();
        scene.start();
        // The pad sits 5 m right of the ball, at the holder's place (2.5 m along the top, which
        // stands at 2.5 m); `near` holds the ball.
        Entity& top = scene.createEntity("top");
        top.setPosition({2.5f, 0, 0});
        Entity& holder = scene.createEntity("holder", &top);
        holder.setLocalPosition({2.5f, 0, 0});
        Entity& pad = scene.createEntity("pad", &holder);
        auto& padTrigger = pad.addComponent<BoxCollider>();
        padTrigger.isTrigger = true;
        pad.addComponent<ContactLog>(journal, "pad");
        Entity& near = scene.createEntity("near");
        Entity& ball = scene.createEntity("ball", &near);
        ball.addComponent<SphereCollider>().radius = 0.2f;
        // For the body case the pad starts on the ball, touching it.
        if (std::string(c.event) == "pad.exit:ball") pad.setParent(&near, false);
        for (int i = 0; i < 3; ++i) scene.update(kPhysicsStep);
        const size_t quiet = journal.size();
        c.change(top, holder, pad, near);
        scene.update(kPhysicsStep);
        EXPECT_EQ(countOf(journal, c.event), 1) << ::testing::PrintToString(journal);
        EXPECT_GT(journal.size(), quiet);
    }
}

// A collider shrunk to nothing along any axis of its world scale, on either side of a pair and
// by its own scale or a parent's, ends its contact and makes none until it grows again.
TEST(PhysicsContactScale, AColliderScaledToZeroTakesNoContactsUntilItGrows) {
    enum class Side { Pad, Coin, PadParent };
    struct Case {
        const char* label;
        Side side;
        Vec3 scale;
    };
    const Case cases[] = {
        {"pad, all axes", Side::Pad, {0, 0, 0}},      {"pad, x only", Side::Pad, {0, 1, 1}},
        {"pad, y only", Side::Pad, {1, 0, 1}},        {"coin, z only", Side::Coin, {1, 1, 0}},
        {"pad's parent", Side::PadParent, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> journal;
        Platform platform;
        Scene scene{platform};
        scene.start();
        Entity& parent = scene.createEntity("parent");
        Entity& pad = scene.createEntity("pad");
        pad.setParent(&parent, false);
        pad.addComponent<BoxCollider>().isTrigger = true;
        pad.addComponent<ContactLog>(journal, "pad");
        Entity& coin = scene.createEntity("coin");
        coin.setPosition({0.2f, 0, 0});
        coin.addComponent<BoxCollider>();

        Entity& scaled = c.side == Side::Pad ? pad : c.side == Side::Coin ? coin : parent;
        scene.update(kPhysicsStep);
        scaled.setLocalScale(c.scale);
        scene.update(kPhysicsStep);
        scene.update(kPhysicsStep);
        EXPECT_THAT(journal, ElementsAre("pad.enter:coin", "pad.exit:coin"));

        // Still nothing while it has a zero axis, however close the other comes.
        coin.setPosition({0, 0, 0});
        scene.update(kPhysicsStep);
        EXPECT_EQ(countOf(journal, "pad.enter:coin"), 1);

        scaled.setLocalScale({0.5f, 0.5f, 0.5f});
        scene.update(kPhysicsStep);
        EXPECT_THAT(journal, ElementsAre("pad.enter:coin", "pad.exit:coin", "pad.enter:coin"));
    }
}

// A collider that joins the world already scaled to nothing makes no contact either.
TEST_F(PhysicsFixture, AColliderJoiningScaledToZeroMakesNoContact) {
    Entity& sign = scene.createEntity("sign");
    sign.setLocalScale({0, 0, 0});
    sign.addComponent<BoxCollider>().isTrigger = true;
    sign.addComponent<ContactLog>(journal, "sign");
    box("player", {0, 0, 0}, false);
    frames(2);
    EXPECT_THAT(journal, IsEmpty());
    sign.setLocalScale({1, 1, 1});
    frames(1);
    EXPECT_THAT(journal, ElementsAre("sign.enter:player"));
}

TEST_F(PhysicsFixture, LayersThatDoNotInteractMakeNoContact) {
    auto& pad = box("pad", {0, 0, 0}, true);
    auto& coin = box("coin", {0, 0, 0}, false);
    coin.entity().setLayer(engine::PhysicsLayers::kMoney);
    log(pad, "pad");
    world.layers().setLayersCollide(0, engine::PhysicsLayers::kMoney, false);
    frames(1);
    EXPECT_THAT(journal, IsEmpty());
    world.layers().setLayersCollide(engine::PhysicsLayers::kMoney, 0, true);
    frames(1);
    EXPECT_THAT(journal, ElementsAre("pad.enter:coin"));
    // Moving the entity to a layer that does not interact ends the contact.
    world.layers().setLayersCollide(0, 5, false);
    coin.entity().setLayer(5);
    frames(1);
    EXPECT_THAT(journal, ElementsAre("pad.enter:coin", "pad.exit:coin"));
}

TEST_F(PhysicsFixture, CollidersOfOneBodyDoNotTouchEachOther) {
    Entity& character = scene.createEntity("character");
    auto& body = character.addComponent<CapsuleCollider>();
    body.isTrigger = true;
    log(body, "character");
    auto& rb = character.addComponent<Rigidbody>();
    rb.isKinematic = true;
    Entity& taker = scene.createEntity("taker", &character);
    auto& takerTrigger = taker.addComponent<SphereCollider>();
    takerTrigger.isTrigger = true;
    log(takerTrigger, "taker");
    auto& second = character.addComponent<BoxCollider>();
    second.isTrigger = true;
    frames(2);
    EXPECT_THAT(journal, IsEmpty());

    // Without the body the child and the entity's own colliders are separate again, but two
    // colliders of one entity still never touch.
    scene.destroy(rb);
    frames(2);
    EXPECT_THAT(journal, ElementsAre("character.enter:taker", "taker.enter:character",
                                     "taker.enter:character", "character.enter:taker"));
}

// The money taker's pattern: a hook that destroys what it touched.
struct Destroyer : Component {
    void onContactEnter(Collider& other) override { scene().destroy(other.entity()); }
};

TEST_F(PhysicsFixture, DestroyingTheOtherInAHookEndsTheContactAtTheEndOfTheFrame) {
    auto& taker = box("taker", {0, 0, 0}, true);
    taker.entity().addComponent<Destroyer>();
    log(taker, "taker");
    auto& coin = box("coin", {0, 0, 0}, false);
    log(coin, "coin");
    // Two physics steps in this frame: the pending coin still stays in the second, but its own
    // components hear nothing once it is being destroyed.
    scene.update(2 * kPhysicsStep);
    EXPECT_THAT(journal, ElementsAre("taker.enter:coin", "taker.stay:coin", "taker.exit:coin"));
    EXPECT_EQ(scene.find("coin"), nullptr);
    frames(1);
    EXPECT_EQ(journal.size(), 3u);
}

// A hook that disables a collider whose own contacts are still due in the same step.
struct Disabler : Component {
    engine::Ref<Collider> target;
    void onContactEnter(Collider&) override {
        if (target) target->setEnabled(false);
    }
};

TEST_F(PhysicsFixture, AColliderDisabledInAHookLosesItsPendingContacts) {
    auto& pad = box("pad", {0, 0, 0}, true);
    log(pad, "pad");
    auto& first = box("first", {0, 0, 0}, false);
    auto& second = box("second", {0, 0, 0}, false);
    log(second, "second");
    first.entity().addComponent<Disabler>().target = &second;
    frames(2);
    // first's enter hook disables second before second's enter is due: second never entered.
    EXPECT_THAT(journal, ElementsAre("pad.enter:first", "pad.stay:first"));
    EXPECT_FALSE(second.inWorld());
}

TEST_F(PhysicsFixture, SceneTeardownLeavesTheWorldEmpty) {
    auto& pad = box("pad", {0, 0, 0}, true);
    box("player", {0, 0, 0}, false);
    log(pad, "pad");
    frames(1);
    EXPECT_EQ(world.colliderCount(), 2u);
    EXPECT_EQ(world.contactCount(), 1u);
    // The scene's destructor disables everything before dropping the world; the sanitizer
    // builds catch a dangling body or proxy.
}

}  // namespace
