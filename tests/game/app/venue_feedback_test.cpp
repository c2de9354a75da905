// The shipped venue's feedback: the doors' confetti flies while the room shows it for the leaving
// pair and stops when it is hidden; the kiss brings the table's confetti and hearts; the wedding's
// bell sounds once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "apps/venue/game_session.h"
#include "engine/core/scene.h"
#include "engine/effects/particle_emitter.h"
#include "tests/game/game_fixture.h"
#include "tests/support/shipped_scene.h"
#include "wedding/preparing_room_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {
namespace {

struct VenueFeedback : ::testing::Test {
    testing::TempDir dir;
    std::unique_ptr<GameSession> session;

    void SetUp() override {
        session = testing::openShippedScene(dir.str(), "venue.json", 0);
        ASSERT_TRUE(session);
        session->scene().start();
    }
    void seconds(float s) {
        for (int f = 0; f < static_cast<int>(s * 60 + 0.5f); ++f)
            session->scene().update(testing::kFrame);
    }
    engine::ParticleEmitter& emitterOf(const engine::Ref<engine::Entity>& e) {
        engine::ParticleEmitter* emitter = e ? e->getComponent<engine::ParticleEmitter>() : nullptr;
        EXPECT_TRUE(emitter);
        return *emitter;
    }
    size_t flying(engine::ParticleEmitter& e) { return e.step(session->scene().time()).size(); }
    long played(const std::string& name) {
        const auto& all = session->platform().audio.played();
        return std::count(all.begin(), all.end(), name);
    }
};

TEST_F(VenueFeedback, TheDoorsConfettiFliesWhileShownAndTheKissBringsConfettiAndHearts) {
    engine::Scene& scene = session->scene();
    auto* room = scene.find("PreparingRoom")->getComponent<PreparingRoomScript>();
    WeddingTableScript* wedding = nullptr;
    for (const auto& e : scene.entities())
        if (auto* t = e->getComponent<WeddingTableScript>()) wedding = t;
    ASSERT_TRUE(room && wedding);
    engine::ParticleEmitter& doors = emitterOf(room->confettis);
    engine::ParticleEmitter& feathers = emitterOf(room->feathers);
    engine::ParticleEmitter& kiss = emitterOf(wedding->confetti_1);
    seconds(4);  // the couple has arrived in the room
    EXPECT_FALSE(doors.emitting());
    EXPECT_EQ(flying(doors), 0u);

    ASSERT_TRUE(wedding->StartWedding());
    seconds(1);  // the doors opened at 0.75 s
    EXPECT_TRUE(doors.emitting());
    EXPECT_TRUE(feathers.emitting());
    EXPECT_GT(flying(doors), 0u);
    EXPECT_EQ(played("ceremony"), 1);

    seconds(6.1);  // 7.1 s: arrived at 6.7 s, kissed at 7.1 s
    EXPECT_FALSE(doors.emitting());
    EXPECT_TRUE(kiss.emitting());
    EXPECT_GT(flying(kiss), 0u);
    engine::Entity* hearts = wedding->confetti_1->findChild("KissHearts");
    ASSERT_TRUE(hearts);
    EXPECT_GT(flying(*hearts->getComponent<engine::ParticleEmitter>()), 0u);

    seconds(4);  // long after the doors closed: their confetti has all come down
    EXPECT_EQ(flying(doors), 0u);
    EXPECT_EQ(played("ceremony"), 1);
}

}  // namespace
}  // namespace venue
