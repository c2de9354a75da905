#include "apps/venue/change_trace.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/focus_camera.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/json_writer.h"

namespace {

using engine::Entity;
using engine::FocusCamera;
using engine::Material;
using engine::MeshRenderer;
using engine::Platform;
using engine::Scene;
using venue::ChangeTrace;

constexpr float kFrame = 0.5f;

struct TraceFixture : ::testing::Test {
    TraceFixture() {
        red.setAssetId("red");
        blue.setAssetId("blue");
    }
    std::string journal() const { return engine::toJson(trace.report(), false); }

    Material red, blue;
    Platform platform;
    ChangeTrace trace;
};

// Changes are told at the end of the frame they happen in, cameras first, each list in the
// order of first sight (not scene order); a newcomer's first frame is its baseline, and a change
// undone within a frame or made by something destroyed in it is no change.
TEST_F(TraceFixture, TellsWhatChangedInTheOrderThingsWereFirstSeen) {
    auto scene = std::make_unique<Scene>(platform);
    Entity& first = scene->createEntity("first");
    MeshRenderer& early = first.addComponent<MeshRenderer>();
    early.setMaterial(&red);
    FocusCamera& cam = scene->createEntity("cam").addComponent<FocusCamera>();
    scene->start();
    trace.observe(*scene);

    MeshRenderer& fresh = scene->createEntity("fresh").addComponent<MeshRenderer>();
    fresh.setMaterial(&red);  // its baseline
    scene->update(kFrame);
    trace.observe(*scene);
    MeshRenderer& late = first.addComponent<MeshRenderer>();  // an older entity, seen later
    MeshRenderer& doomed = scene->createEntity("doomed").addComponent<MeshRenderer>();
    scene->update(kFrame);
    trace.observe(*scene);

    late.setMaterial(&blue);
    fresh.setMaterial(&blue);
    early.setMaterial(&blue);
    cam.setPriority(30);
    doomed.setMaterial(&blue);
    scene->destroy(doomed.entity());
    scene->update(kFrame);
    trace.observe(*scene);

    early.setMaterial(&red);
    early.setMaterial(&blue);  // back as it was: nothing to tell
    scene->update(kFrame);
    trace.observe(*scene);

    EXPECT_EQ(journal(),
              "[{\"t\":1.5,\"event\":\"priority\",\"name\":\"cam\",\"value\":30},"
              "{\"t\":1.5,\"event\":\"material\",\"name\":\"first\",\"value\":\"blue\"},"
              "{\"t\":1.5,\"event\":\"material\",\"name\":\"fresh\",\"value\":\"blue\"},"
              "{\"t\":1.5,\"event\":\"material\",\"name\":\"first\",\"value\":\"blue\"}]");

    // A scene loaded in its place is followed from its first frame on.
    scene = std::make_unique<Scene>(platform);
    MeshRenderer& next = scene->createEntity("next").addComponent<MeshRenderer>();
    scene->start();
    trace.observe(*scene);
    next.setMaterial(&red);
    scene->update(kFrame);
    trace.observe(*scene);
    EXPECT_NE(
        journal().find("{\"t\":0.5,\"event\":\"material\",\"name\":\"next\",\"value\":\"red\"}"),
        std::string::npos)
        << journal();
}

}  // namespace
