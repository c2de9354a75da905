// End to end on the shipped scenes: an assistant at work in the venue, and the follower-guest
// variant of the venue, loaded and played as the venue executable does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/headless_runner.h"
#include "apps/venue/report.h"
#include "chairs/assistant_script.h"
#include "chairs/chair_base_script.h"
#include "chairs/chair_slot_group_script.h"
#include "chairs/follower_guest_creator_script.h"
#include "chairs/follower_guest_script.h"
#include "core/game_manager.h"
#include "engine/scene/json_writer.h"
#include "tests/game/app/venue_run.h"
#include "tests/game/game_fixture.h"
#include "tests/support/shipped_scene.h"
#include "wedding/wedding_table_script.h"

namespace venue {
namespace {

using engine::Vec3;
using testing::kFrame;

struct ShippedVenue : ::testing::Test {
    testing::TempDir dir;

    std::unique_ptr<GameSession> open(const char* scene, uint64_t seed = 0) {
        return testing::openShippedScene(dir.str(), scene, seed);
    }
    static GameManager& gm(GameSession& s) {
        return *s.scene().find("GameManager")->getComponent<GameManager>();
    }
    // An assistant from the hiring chain's first template, beside the chair base.
    static AssistantScript& hire(GameSession& s) {
        GameManager& g = gm(s);
        const Vec3 base = g.currentChairBase->position();
        engine::Entity& e = s.scene().instantiate(*g.assistantList.at(0), base + Vec3{-2, 0, 0},
                                                  engine::Quat::identity());
        return *e.getComponent<AssistantScript>();
    }
    static std::vector<ChairSlotGroupScript*> groups(GameSession& s) {
        std::vector<ChairSlotGroupScript*> out;
        for (const auto& g :
             gm(s).currentWeddingTable->getComponent<WeddingTableScript>()->chairSlotGroupList)
            out.push_back(g.get());
        return out;
    }
};

// A minute of one assistant (capacity 3, as its template has it) in the venue: it fills the
// open groups, no slot ever holds two chairs, no chair is in two slots.
TEST_F(ShippedVenue, AnAssistantPlacesChairsForAMinuteWithOneChairPerSlot) {
    auto session = open("venue.json");
    ASSERT_TRUE(session);
    session->platform().log.setCapture(true);
    session->scene().start();
    AssistantScript& a = hire(*session);
    ASSERT_EQ(a.chairStackMaxCapacity, 3);
    int most = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        session->scene().update(kFrame);
        std::set<const engine::Entity*> seen;
        int placed = 0;
        for (ChairSlotGroupScript* g : groups(*session))
            for (const ChairSlot& slot : g->chairSlotList)
                if (slot.chairOnThisSlot) {
                    ASSERT_TRUE(seen.insert(slot.chairOnThisSlot.get()).second) << frame;
                    ++placed;
                }
        most = std::max(most, placed);
    }
    EXPECT_GE(most, 3) << "at least one full round placed";
    for (const engine::Log::Line& line : session->platform().log.lines())
        EXPECT_NE(line.level, engine::Log::Level::Warning) << line.text;
}

// The follower-guest variant: five guests wait in a row; walked past by the player they follow
// it to a group whose slots hold chairs, and sit on them.
TEST_F(ShippedVenue, FollowerGuestsFollowThePlayerAndSitOnPlacedChairs) {
    auto session = open("venue_followers.json");
    ASSERT_TRUE(session);
    engine::Scene& scene = session->scene();
    scene.start();
    for (int i = 0; i < 30; ++i) scene.update(kFrame);
    GameManager& g = gm(*session);
    ASSERT_TRUE(g.cpiFollowerGuests);
    auto* creator = g.followerGuestCreator->getComponent<FollowerGuestCreatorScript>();
    ASSERT_EQ(creator->followerGuestList.size(), 5u);

    // Past each guest in turn: all five follow.
    const auto waiting = creator->followerGuestList;
    for (const auto& guest : waiting) {
        g.player->setPosition(guest->position() + Vec3{0, 0, -0.5f});
        for (int i = 0; i < 3; ++i) scene.update(kFrame);
    }
    for (const auto& guest : waiting)
        EXPECT_TRUE(guest->getComponent<FollowerGuestScript>()->following());

    // Chairs in the first group's slots, and the player beside it.
    ChairSlotGroupScript* group = groups(*session).at(0);
    for (ChairSlot& slot : group->chairSlotList)
        slot.fill(scene.instantiate(
            *session->scene().find("ChairBase")->getComponent<ChairBaseScript>()->chairPrefab,
            &group->entity()));
    g.player->setPosition(group->entity().position() + Vec3{0, 0, -1.2f});
    for (int i = 0; i < 20 * 60; ++i) scene.update(kFrame);
    int seated = 0;
    for (const auto& guest : waiting)
        seated += guest && guest->getComponent<FollowerGuestScript>()->seated() ? 1 : 0;
    EXPECT_EQ(seated, std::min<int>(5, static_cast<int>(group->chairSlotList.size())));
}

// Through the executable: the venue with one assistant placed (a variant beside a copy of the
// venue), twice with one seed.
struct AssistantRun : testing::VenueRun {};

TEST_F(AssistantRun, SameSeedSameReport) {
    std::filesystem::copy_file(std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json",
                               dir.str() + "/venue.json");
    const std::string scene = write("venue_assistant.json", R"({"scene": "venueAssistant",
        "variantOf": "venue.json",
        "entities": [{"place": "assistant", "name": "Assistant", "position": [7.5, 0, -6.5]}]})");
    auto report = [&](int seed, const std::string& data) {
        testing::RunResult r = venue("--headless --seconds 20 --seed " + std::to_string(seed) +
                                     " --scene " + scene + " --data-dir " + data);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return engine::toJson(r.report, false);
    };
    const std::string first = report(4, dir.str() + "/a");
    EXPECT_NE(first.find("\"agents\":[{\"position\":"), std::string::npos) << first;
    EXPECT_EQ(report(4, dir.str() + "/b"), first);
}

}  // namespace
}  // namespace venue
