// Follower guests: waiting, following the player once it comes near, and sitting on placed
// chairs of the slot groups they touch; the next group once the last guest sits.
#include <gtest/gtest.h>

#include "chairs/follower_guest_creator_script.h"
#include "chairs/follower_guest_script.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "tests/game/venue_fixture.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;

namespace {

struct Followers : VenueFixture {
    std::shared_ptr<engine::FunctionTemplate> followerTemplate;
    FollowerGuestCreatorScript* creator = nullptr;

    Followers() {
        gm->cpiFollowerGuests = true;
        engine::Entity& floor = scene->createEntity("NavFloor");
        floor.setPosition({2, -0.05f, 3});
        floor.addComponent<engine::NavMeshSurface>().size = {30, 0.1f, 30};
        followerTemplate = std::make_shared<engine::FunctionTemplate>(
            "follower", [](engine::Scene& s, engine::Entity* parent) -> engine::Entity& {
                engine::Entity& e = s.createEntity("Follower", parent);
                e.addComponent<engine::Animator>();
                e.addComponent<engine::NavMeshAgent>().setSpeed(3);
                trigger(e, {0.5f, 1.6f, 0.5f});
                e.addComponent<FollowerGuestScript>();
                return e;
            });
        engine::Entity& c = scene->createEntity("FollowerGuestCreator");
        creator = &c.addComponent<FollowerGuestCreatorScript>();
        creator->followerGuestPrefabs = {followerTemplate};
        for (int i = 0; i < 5; ++i) {
            engine::Entity& place = scene->createEntity("Wait", &c);
            place.setPosition({-6.0f + static_cast<float>(i), 0, -4});
            creator->guestWaitingPosRefs.emplace_back(place);
        }
        gm->followerGuestCreator = engine::Ref<engine::Entity>(c);
    }

    FollowerGuestScript& guest(size_t i) {
        return *creator->followerGuestList.at(i)->getComponent<FollowerGuestScript>();
    }
    engine::Entity& placeChair(int group, int slot) {
        engine::Entity& chair = scene->instantiate(*chairTemplate, &groups[group]->entity());
        groups[group]->chairSlotList[slot].fill(chair);
        return chair;
    }
    static engine::Animator& animOf(const engine::Entity& e) {
        return *e.getComponent<engine::Animator>();
    }
};

TEST_F(Followers, AGuestFollowsFromJustUnderOneUnitAway) {
    struct Case {
        size_t guest;
        Vec3 fromPlayer;
        bool follows;
    };
    const Case cases[] = {
        {0, {0.9f, 0, 0}, true}, {1, {0, 0, 1.0f}, false}, {2, {-3, 0, 0}, false}};
    start();
    frames(20);
    stand({0, 0, -2});
    for (const Case& c : cases)
        creator->followerGuestList[c.guest]->setPosition(player->position() + c.fromPlayer);
    frames(1);
    for (const Case& c : cases) EXPECT_EQ(guest(c.guest).following(), c.follows) << c.guest;
}

TEST_F(Followers, AFollowingGuestWalksAfterThePlayer) {
    start();
    frames(20);
    engine::Entity& g = *creator->followerGuestList[0];
    stand(g.position() + Vec3{0, 0, -0.5f});  // the next guest in the row is 1.1 away
    frames(2);
    ASSERT_TRUE(guest(0).following());
    stand({2, 0, 0});
    seconds(4);
    EXPECT_TRUE(animOf(g).getBool("walking"));
    EXPECT_LT(engine::distance(g.position(), player->position()), 0.5f);
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(guest(i).following()) << "the others wait";
}

// A guest touching a group sits on its first chair that no follower guest has taken, even one
// still flying in (the slot holds it from the start of the placement), exactly where the
// chair's own guest would sit, and has no further contacts.
TEST_F(Followers, ATouchedGroupSeatsTheGuestOnItsFirstFreePlacedChair) {
    start();
    frames(20);
    engine::Entity& first = placeChair(0, 0);
    first.getComponent<ChairScript>()->isFollowerGuestSeated = true;
    engine::Entity& second = placeChair(0, 1);  // not landed: isPlacedToChairSlot stays false
    engine::Entity& g = *creator->followerGuestList[0];
    const FollowerGuestScript& script = guest(0);
    g.setPosition(kGroup[0]);
    frames(3);
    ASSERT_TRUE(script.seated());
    ChairScript& chair = *second.getComponent<ChairScript>();
    EXPECT_TRUE(chair.isFollowerGuestSeated);
    EXPECT_EQ(g.parent(), chair.guestRef->parent());
    EXPECT_EQ(g.localPosition(), chair.guestRef->localPosition());
    EXPECT_EQ(animOf(g).triggerCount("sit"), 1);
    EXPECT_FALSE(animOf(g).getBool("walking"));
    EXPECT_FALSE(g.getComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_FALSE(g.getComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(creator->followerGuestList.size(), 4u);
}

TEST_F(Followers, GroupsWithNoFreePlacedChairSeatNobody) {
    start();
    frames(20);
    placeChair(1, 0).getComponent<ChairScript>()->isFollowerGuestSeated = true;
    for (int group : {0, 1}) {
        engine::Entity& g = *creator->followerGuestList[0];
        g.setPosition(kGroup[group]);
        frames(5);
        EXPECT_FALSE(guest(0).seated()) << "group " << group;
    }
}

// Two guests in one group in the same frame: the second takes the next chair.
TEST_F(Followers, TwoGuestsAtOnceTakeTwoChairs) {
    start();
    frames(20);
    placeChair(0, 0);
    placeChair(0, 1);
    for (size_t i = 0; i < 2; ++i) creator->followerGuestList[i]->setPosition(kGroup[0]);
    frames(3);
    EXPECT_TRUE(groups[0]
                    ->chairSlotList[0]
                    .chairOnThisSlot->getComponent<ChairScript>()
                    ->isFollowerGuestSeated);
    EXPECT_TRUE(groups[0]
                    ->chairSlotList[1]
                    .chairOnThisSlot->getComponent<ChairScript>()
                    ->isFollowerGuestSeated);
    EXPECT_EQ(creator->followerGuestList.size(), 3u);
}

// While any guest of a group is unseated no new group comes; the fifth seated brings the next
// five at once, from the first waiting place.
TEST_F(Followers, TheFifthGuestSeatedBringsTheNextGroup) {
    start();
    frames(20);
    const std::pair<int, int> chairs[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 1}};
    for (size_t i = 0; i < 5; ++i) {
        placeChair(chairs[i].first, chairs[i].second);  // the last one a fresh chair
        creator->followerGuestList[0]->setPosition(kGroup[chairs[i].first]);
        frames(3);
        if (i < 4) {
            EXPECT_EQ(creator->followerGuestList.size(), 4u - i) << "no new group yet";
        }
    }
    EXPECT_EQ(creator->followerGuestList.size(), 1u) << "the next group's first guest at once";
    EXPECT_EQ(creator->groupCount(), 2);
    frames(15);
    EXPECT_EQ(creator->followerGuestList.size(), 5u);
}

}  // namespace
