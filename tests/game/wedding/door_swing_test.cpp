#include "wedding/door_swing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "tests/support/expect_near.h"

using engine::Entity;
using engine::Vec3;
using engine::testing::expectNear;

namespace {

// A leaf of 0.9 m on a door that opens by sliding +0.45 m, hinged at its -x edge: wherever the
// door slides, the hinge edge keeps its place in the room and the free edge swings round
// towards -z, a quarter turn when the door is open, no further past it and shut when it slides
// the other way.
TEST(DoorSwing, TheDoorsSlideShowsAsATurnAboutTheHinge) {
    engine::Platform platform;
    engine::Scene scene{platform};
    Entity& room = scene.createEntity("Room");
    room.setPosition({10, 0, 5});
    Entity& door = scene.createEntity("Door", &room);
    door.setLocalPosition({-0.45f, 1, 0});
    Entity& leaf = scene.createEntity("Leaf", &door);
    auto& swing = leaf.addComponent<venue::DoorSwing>();
    swing.hinge = {-0.45f, 0, 0};
    swing.slide = 0.45f;
    swing.openAngle = 90;
    scene.update(1.0f / 60);

    const float r = 0.9f * std::sqrt(0.5f);
    struct Case {
        const char* name;
        float moved;    // along the door's x from shut
        Vec3 freeEdge;  // in the room
    } cases[] = {
        {"shut", 0, {0, 1, 0}},
        {"half open", 0.225f, {-0.9f + r, 1, -r}},
        {"open", 0.45f, {-0.9f, 1, -0.9f}},
        {"slid past open", 0.6f, {-0.9f, 1, -0.9f}},
        {"slid the other way", -0.2f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        door.setLocalPosition({-0.45f + c.moved, 1, 0});
        scene.update(1.0f / 60);
        SCOPED_TRACE(c.name);
        expectNear(leaf.transformPoint({-0.45f, 0, 0}), room.transformPoint({-0.9f, 1, 0}));
        expectNear(leaf.transformPoint({0.45f, 0, 0}), room.transformPoint(c.freeEdge));
    }
}

}  // namespace
