/*
 * Checks that renderers given one material read and write the same colours, and that a property
 * name keeps one id which serves for setting and getting.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace {

TEST(Material, SharedColourChangesEveryRendererUsingIt) {
    Platform platform;
    Scene scene{platform};
    Material shared;
    MeshRenderer& a = scene.createEntity("floor a").addComponent<MeshRenderer>();
    MeshRenderer& b = scene.createEntity("floor b").addComponent<MeshRenderer>();
    // The two renderers take the material in different ways. If either kept a copy, at least one
    // of the reads below would miss the new colour.
    a.setMaterial(&shared);
    b.sharedMaterial = shared;

    static const int kBaseColor = Material::propertyToId(Material::kBaseColor);
    EXPECT_TRUE(a.material()->setColor(kBaseColor, Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(b.material()->getColor("_BaseColor"), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(shared.getColor(kBaseColor), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST(Material, PropertyIdsAreStableAndUnknownOnesChangeNothing) {
    const int base = Material::propertyToId("_BaseColor");
    const int emission = Material::propertyToId("_EmissionColor");
    EXPECT_NE(base, emission);
    EXPECT_EQ(Material::propertyToId("_BaseColor"), base);
    EXPECT_EQ(Material::propertyName(emission), "_EmissionColor");

    Material m;
    // Neither number is an id that propertyToId gave out here. The set returns false and stores
    // nothing, so the reads below fall back to Color{} or to the default passed in.
    EXPECT_FALSE(m.setColor(-1, Color{0, 0, 0, 1}));
    EXPECT_FALSE(m.setColor(1 << 30, Color{0, 0, 0, 1}));
    EXPECT_TRUE(m.colors().empty());
    EXPECT_FALSE(m.hasColor("_BaseColor"));
    EXPECT_EQ(m.getColor(base), Color{});
    EXPECT_EQ(m.getColor("_BaseColor", Color{0, 0, 0, 0}), (Color{0, 0, 0, 0}));
}

}  // namespace
