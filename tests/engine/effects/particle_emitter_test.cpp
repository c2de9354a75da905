#include "engine/effects/particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "tests/support/frame_length.h"

using namespace engine;

namespace {

using engine::testing::kFrame;

struct EmitterFixture : ::testing::Test {
    Platform platform;
    Scene scene{platform};
    Entity& entity = scene.createEntity("confetti");
    ParticleEmitter& emitter = entity.addComponent<ParticleEmitter>();

    void SetUp() override {
        entity.setPosition({1, 2, 3});
        emitter.burstCount = 30;
        emitter.lifetime = 1.0f;
        emitter.lifetimeVariation = 0.5f;
        emitter.speedMin = 1;
        emitter.speedMax = 2;
        emitter.spread = 45;
        emitter.gravity = 0;
        emitter.seed = 7;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.update(kFrame);
    }
};

TEST_F(EmitterFixture, ABurstFliesWithinItsSpeedAndIsGoneAfterItsLifetime) {
    scene.start();  // active: the burst on enable
    frames(15);
    const std::vector<ParticleEmitter::Particle> at = emitter.step(scene.time());
    ASSERT_EQ(at.size(), 30u);
    const float t = static_cast<float>(scene.time());
    for (const auto& p : at) {
        const float d = engine::distance(p.position, Vec3{1, 2, 3});
        EXPECT_GE(d, 1.0f * t - 1e-4f);
        EXPECT_LE(d, 2.0f * t + 1e-4f);
        EXPECT_GE(p.position.y, 2 + 1.0f * t * std::cos(45 * 0.0174533f) - 1e-4f);  // in the cone
    }
    frames(60);  // past the longest lifetime
    EXPECT_TRUE(emitter.step(scene.time()).empty());
    EXPECT_EQ(emitter.emitted(), 30u);
}

// The particles at a time depend on the seed and the time only, not on how often the emitter
// was stepped on the way (a window drawing every frame, a picture taken once).
TEST_F(EmitterFixture, TheSameSeedAndTimeGiveTheSameParticlesHoweverItWasStepped) {
    emitter.rate = 20;
    scene.start();
    std::vector<ParticleEmitter::Particle> everyFrame;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        everyFrame = emitter.step(scene.time());
    }

    Platform otherPlatform;
    Scene other{otherPlatform};
    Entity& e = other.createEntity("confetti");
    e.setPosition({1, 2, 3});
    ParticleEmitter& once = e.addComponent<ParticleEmitter>();
    once.burstCount = 30;
    once.lifetime = 1.0f;
    once.lifetimeVariation = 0.5f;
    once.speedMin = 1;
    once.speedMax = 2;
    once.spread = 45;
    once.gravity = 0;
    once.seed = 7;
    once.rate = 20;
    other.start();
    for (int i = 0; i < 40; ++i) other.update(kFrame);
    const std::vector<ParticleEmitter::Particle> stepOnce = once.step(other.time());

    ASSERT_EQ(stepOnce.size(), everyFrame.size());
    for (size_t i = 0; i < stepOnce.size(); ++i) {
        EXPECT_NEAR(stepOnce[i].position.x, everyFrame[i].position.x, 1e-4f);
        EXPECT_NEAR(stepOnce[i].position.y, everyFrame[i].position.y, 1e-4f);
        EXPECT_NEAR(stepOnce[i].size, everyFrame[i].size, 1e-5f);
    }

    once.seed = 8;  // another seed, other particles
    once.burst(1);
    other.update(kFrame);
    const auto& reseeded = once.step(other.time());
    EXPECT_NE(reseeded.back().position.x, everyFrame.back().position.x);
}

// Shown, it emits; hidden, it stops, and what is in the air lives out its time.
TEST_F(EmitterFixture, ActivationStartsTheEmissionAndDeactivationStopsIt) {
    emitter.burstCount = 0;
    emitter.rate = 30;
    emitter.lifetimeVariation = 0;
    entity.setActive(false);
    scene.start();
    frames(30);
    EXPECT_FALSE(emitter.emitting());
    EXPECT_TRUE(emitter.step(scene.time()).empty());

    entity.setActive(true);
    EXPECT_TRUE(emitter.emitting());
    frames(30);  // half a second at 30 a second
    EXPECT_EQ(emitter.step(scene.time()).size(), 15u);

    entity.setActive(false);
    EXPECT_FALSE(emitter.emitting());
    frames(15);
    const auto& flying = emitter.step(scene.time());
    EXPECT_EQ(emitter.emitted(), 15u);  // nothing new
    EXPECT_FALSE(flying.empty());       // the older ones still fly
    frames(60);
    EXPECT_TRUE(emitter.step(scene.time()).empty());
}

TEST_F(EmitterFixture, SizeAndColourFollowTheLifeAndGravityPullsDown) {
    emitter.burstCount = 1;
    emitter.lifetimeVariation = 0;
    emitter.startSize = 0.2f;
    emitter.endSize = 0.4f;
    emitter.startColor = {1, 0, 0, 1};
    emitter.endColor = {0, 0, 1, 0};
    emitter.speedMin = emitter.speedMax = 0;
    emitter.gravity = 10;
    scene.start();
    frames(30);
    const ParticleEmitter::Particle p = emitter.step(scene.time()).at(0);
    EXPECT_NEAR(p.size, 0.3f, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.position.y, 2 - 0.5f * 10 * 0.25f, 1e-3f);
}

TEST_F(EmitterFixture, NoMoreThanMaxParticlesFly) {
    emitter.burstCount = 50;
    emitter.maxParticles = 20;
    scene.start();
    emitter.burst();
    frames(1);
    EXPECT_EQ(emitter.step(scene.time()).size(), 20u);
}

// An emitter that nobody draws does nothing but note its events; drawn after a long while, it
// shows only what the last lifetime gave.
TEST_F(EmitterFixture, AnUndrawnEmitterKeepsOnlyTheLastLifetime) {
    emitter.burstCount = 5;
    scene.start();
    for (int i = 0; i < 200; ++i) {
        entity.setActive(false);
        entity.setActive(true);
        frames(6);
    }
    EXPECT_EQ(emitter.emitted(), 0u);  // nothing made yet
    const auto& now = emitter.step(scene.time());
    EXPECT_LE(now.size(), 5u * 11);  // one burst per 0.1 s over one second
    EXPECT_GT(now.size(), 0u);
}

TEST_F(EmitterFixture, DustOnlyWhileTheEntityMoves) {
    emitter.burstOnEnable = false;
    emitter.rate = 60;
    emitter.onlyWhileMoving = true;
    scene.start();
    for (int i = 0; i < 30; ++i) {
        frames(1);
        emitter.step(scene.time());
    }
    EXPECT_TRUE(emitter.particles().empty());
    for (int i = 0; i < 30; ++i) {
        entity.setPosition(entity.position() + Vec3{0.05f, 0, 0});
        frames(1);
        emitter.step(scene.time());
    }
    EXPECT_GE(emitter.particles().size(), 25u);
}

}  // namespace
