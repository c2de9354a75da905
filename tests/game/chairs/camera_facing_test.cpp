/*
 * Checks that CameraFacing turns labels towards the main camera, whatever has moved since the last
 * turn. Both tests use one CameraFacing for several turns, so anything it keeps between calls is
 * put to the test. The expected direction is worked out apart from it, by a newly made entity's
 * lookAt or by plain vector arithmetic.
 */
#include "chairs/camera_facing.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "tests/support/expect_near.h"

namespace venue {
namespace {

using engine::Entity;
using engine::Vec3;
using engine::testing::expectNear;

// A label on a chair on a table, and two cameras. Each step changes one thing, and afterwards
// the label must face whichever camera is the main one, as a fresh turn would leave it.
TEST(CameraFacing, TheLabelFacesTheMainCameraAfterWhateverMoved) {
    engine::Platform platform;
    engine::Scene scene{platform};
    Entity& table = scene.createEntity("table");
    Entity& chair = scene.createEntity("chair", &table);
    Entity& label = scene.createEntity("label", &chair);
    Entity& other = scene.createEntity("other label");
    label.setLocalPosition({0, 1, 0});
    Entity& high = scene.createEntity("high camera");
    high.addComponent<engine::Camera>();
    high.setTag("MainCamera");
    high.setPosition({0, 10, -8});
    Entity& low = scene.createEntity("low camera");
    low.addComponent<engine::Camera>();
    low.setPosition({6, 2, 6});

    CameraFacing facing;
    // The camera the label is expected to face; the step that changes the main camera must change
    // this too.
    Entity* eye = &high;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps build on each other and their order matters: moving the old camera tests something
    // only after the tag has passed to the low one.
    const Step steps[] = {
        {"first turn", [] {}},
        {"nothing moved", [] {}},
        {"the camera moves",
         [&] {
             high.setPosition({2, 9, -7});
         }},
        {"the table turns",
         [&] {
             table.setEulerAngles({0, 70, 0});
         }},
        {"the table moves",
         [&] {
             table.setPosition({3, 0, 1});
         }},
        {"the chair is put on another table", [&] { chair.setParent(&other, false); }},
        {"the label is turned away by code",
         [&] {
             label.setEulerAngles({0, 180, 0});
         }},
        {"another camera becomes the main one",
         [&] {
             // The tag is taken from one camera before the other gets it, so the two never hold it
             // together.
             high.setTag("Untagged");
             low.setTag("MainCamera");
             eye = &low;
         }},
        {"the old camera moves",
         [&] {
             high.setPosition({-5, 5, 5});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The null entry belongs to the test: turn() has to cope with it and still turn the label.
        facing.turn(scene, {&label, nullptr});
        // A parentless entity at the label's world position has no earlier rotation to carry over.
        // Only the forward directions are compared, so roll about that axis is not checked.
        Entity& fresh = scene.createEntity("fresh");
        fresh.setPosition(label.position());
        fresh.lookAt(eye->position());
        expectNear(label.forward(), fresh.forward());
        scene.destroy(fresh);
    }
}

// Other parts given to the same CameraFacing are turned even though nothing moved.
TEST(CameraFacing, OtherPartsAreTurnedAtOnce) {
    engine::Platform platform;
    engine::Scene scene{platform};
    scene.createEntity("camera").addComponent<engine::Camera>().entity().setPosition({0, 10, -8});
    Entity& bar = scene.createEntity("bar");
    Entity& label = scene.createEntity("label");
    label.setPosition({2, 0, 0});
    CameraFacing facing;
    facing.turn(scene, {&bar});
    // The camera and both parts are where they were in the first call; only the list has grown.
    // The label must now point along (-2, 10, -8), normalized.
    facing.turn(scene, {&bar, &label});
    expectNear(label.forward(), (Vec3{0, 10, -8} - Vec3{2, 0, 0}).normalized());
}

}  // namespace
}  // namespace venue
