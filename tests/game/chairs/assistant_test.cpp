// Hired assistants: walking between the chair base and the table's slot groups on the navigation
// mesh, carrying and placing chairs by the player's rules, standing still during a wedding.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "chairs/assistant_script.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "tests/game/venue_fixture.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;

namespace {

struct Assistants : VenueFixture {
    std::shared_ptr<engine::FunctionTemplate> assistantTemplate;

    Assistants() {
        groups[2]->entity().setActive(false);  // as the venue has it until its pay spot unlocks
        engine::Entity& floor = scene->createEntity("NavFloor");
        floor.setPosition({2, -0.05f, 3});
        floor.addComponent<engine::NavMeshSurface>().size = {30, 0.1f, 30};
        assistantTemplate = std::make_shared<engine::FunctionTemplate>(
            "assistant", [](engine::Scene& s, engine::Entity* parent) -> engine::Entity& {
                engine::Entity& e = s.createEntity("Assistant", parent);
                e.addComponent<engine::Animator>();
                e.addComponent<engine::NavMeshAgent>();
                trigger(e, {0.8f, 2, 0.8f});
                auto& script = e.addComponent<AssistantScript>();
                engine::Entity& back = s.createEntity("StackRoot", &e);
                back.setLocalPosition({0, 1, -0.4f});
                engine::Entity& mark = s.createEntity("ChairFirstPos", &back);
                script.chairFirstPosRef = engine::Ref<engine::Entity>(mark);
                engine::Entity& canvas = s.createEntity("Canvas", &e);
                script.playerCanvas = engine::Ref<engine::Entity>(canvas);
                script.chairFillBarBack =
                    engine::Ref<engine::Entity>(s.createEntity("Back", &canvas));
                script.charFillBarFiller = engine::Ref<engine::Image>(
                    s.createEntity("Fill", &canvas).addComponent<engine::Image>());
                script.maxCapacityText =
                    engine::Ref<engine::Entity>(s.createEntity("Full", &canvas));
                canvas.setActive(false);
                return e;
            });
    }

    AssistantScript& hire(Vec3 at, int capacity) {
        engine::Entity& e = scene->instantiate(*assistantTemplate, at, engine::Quat::identity());
        auto* a = e.getComponent<AssistantScript>();
        a->chairStackMaxCapacity = capacity;
        return *a;
    }
    static int carriedBy(const AssistantScript& a) {
        return static_cast<int>(a.stackedChairList.size());
    }
    static engine::Animator& animOf(const AssistantScript& a) {
        return *a.entity().getComponent<engine::Animator>();
    }
    static engine::NavMeshAgent& agentOf(const AssistantScript& a) {
        return *a.entity().getComponent<engine::NavMeshAgent>();
    }
    // No slot holds two chairs, no chair sits in two slots, and none is both carried and placed.
    void expectOneChairPerSlot(const std::vector<AssistantScript*>& assistants) {
        std::set<const engine::Entity*> seen;
        for (auto* g : groups)
            for (const ChairSlot& s : g->chairSlotList)
                if (s.chairOnThisSlot) {
                    ASSERT_TRUE(seen.insert(s.chairOnThisSlot.get()).second)
                        << "a chair in two slots";
                    ASSERT_EQ(s.chairOnThisSlot->parent(), &g->entity());
                }
        for (auto* a : assistants)
            for (const auto& c : a->stackedChairList)
                ASSERT_FALSE(seen.count(c.get())) << "a chair both carried and placed";
    }
    Vec3 at(const AssistantScript& a) const { return a.entity().position(); }
};

// A minute's work of one assistant with room for three: it fetches chairs and places them in
// the two open groups (the third stays hidden behind its pay spot) without ever putting two
// chairs in one slot, and it never places into the hidden group.
TEST_F(Assistants, OneAssistantFillsTheOpenGroupsOverAMinuteWithOneChairPerSlot) {
    start();
    AssistantScript& a = hire({-6, 0, 0}, 3);
    for (int frame = 0; frame < 60 * 60; ++frame) {
        frames(1);
        expectOneChairPerSlot({&a});
        ASSERT_EQ(groups[2]->filledCount(), 0) << "the hidden group is never chosen";
        if (placed() == 2 * kSlots) break;
    }
    EXPECT_EQ(placed(), 2 * kSlots) << "both open groups filled";
}

// Every trip, not only the first, sets off from the base with a full stack: emptied at the
// groups, the stack is no longer full, so it fills again before it heads for a group. The groups
// are emptied after each trip, so each has room for a whole stack.
TEST_F(Assistants, EveryTripSetsOffFromTheBaseWithAFullStack) {
    start();
    AssistantScript& a = hire(kBase, 3);
    std::vector<int> loads;  // chairs carried as it turns from the base to a group, trip by trip
    bool toGroup = false;
    int last = 0;
    for (int frame = 0; frame < 60 * 120 && loads.size() < 3; ++frame) {
        frames(1);
        const auto& destination = agentOf(a).destination();
        const bool nowToGroup = destination && engine::distance(*destination, kBase) > 1;
        if (nowToGroup && !toGroup) loads.push_back(carriedBy(a));
        toGroup = nowToGroup;
        const int now = carriedBy(a);
        if (now == 0 && last > 0) {
            seconds(0.5);  // the last chair settles on its slot
            for (auto* g : groups)
                for (ChairSlot& slot : g->chairSlotList)
                    if (slot.chairOnThisSlot) {
                        scene->destroy(*slot.chairOnThisSlot);
                        slot.clear();
                    }
        }
        last = now;
    }
    EXPECT_EQ(loads, (std::vector<int>{3, 3, 3}));
}

TEST_F(Assistants, FacingTooFewReadyChairsItTakesWhatThereIsAndWaitsForMore) {
    start();  // the base places its two chairs
    const engine::TemplateRef model = base->chairPrefab;
    base->chairPrefab.reset();  // and makes no more for now
    AssistantScript& a = hire(kBase, 3);
    seconds(2.6);  // the bar, then both ready chairs
    EXPECT_EQ(carriedBy(a), 2);
    EXPECT_TRUE(animOf(a).getBool("transport_walk"));
    const Vec3 waiting = at(a);
    seconds(2);
    EXPECT_EQ(carriedBy(a), 2) << "nothing more is ready";
    EXPECT_LT(engine::distance(at(a), waiting), 0.3f) << "it stays at the base, not yet full";
    base->chairPrefab = model;
    seconds(1);  // a third chair grows in and is taken: full, it sets off to the first group
    EXPECT_EQ(carriedBy(a), 3);
    ASSERT_TRUE(agentOf(a).destination());
    EXPECT_LT(engine::distance(*agentOf(a).destination(), kGroup[0]), 1.0f);
}

// Every open slot filled by hand: full, with nowhere to go, it heads for the base and shows the
// full label there; one slot emptied, and it walks to that slot's group.
TEST_F(Assistants, AFullStackWithNoEmptySlotWaitsAtTheBaseUntilOneEmpties) {
    start();
    AssistantScript& a = hire(kBase, 2);
    seconds(3);
    ASSERT_EQ(carriedBy(a), 2);
    std::vector<engine::Entity*> fillers;
    for (int g = 0; g < 2; ++g)
        for (ChairSlot& s : groups[g]->chairSlotList) {
            engine::Entity& chair = scene->instantiate(*chairTemplate, &groups[g]->entity());
            s.fill(chair);
            fillers.push_back(&chair);
        }
    seconds(1);
    ASSERT_TRUE(agentOf(a).destination());
    EXPECT_LT(engine::distance(*agentOf(a).destination(), kBase), 1.0f);
    EXPECT_TRUE(a.maxCapacityText->activeSelf()) << "the full label at the base";
    EXPECT_EQ(carriedBy(a), 2);

    groups[1]->chairSlotList[1].clear();
    scene->destroy(*fillers.back());
    seconds(3);
    EXPECT_EQ(carriedBy(a), 1) << "walked to the second group and placed one";
    EXPECT_EQ(groups[1]->chairSlotList[1].chairOnThisSlot->parent(), &groups[1]->entity());
}

// FindEmptyChairSlot goes through the table's groups in order, skipping groups whose own entity
// is inactive and groups without an empty slot.
TEST_F(Assistants, TheFirstActiveGroupWithAnEmptySlotIsChosen) {
    start();
    AssistantScript& a = hire(kAway, 1);
    auto fill = [&](int g) {
        for (ChairSlot& s : groups[g]->chairSlotList)
            s.fill(scene->instantiate(*chairTemplate, &groups[g]->entity()));
    };
    EXPECT_EQ(a.FindEmptyChairSlot(), &groups[0]->entity());
    groups[0]->entity().setActive(false);
    EXPECT_EQ(a.FindEmptyChairSlot(), &groups[1]->entity()) << "an inactive group is skipped";
    fill(1);
    EXPECT_EQ(a.FindEmptyChairSlot(), nullptr) << "the hidden group stays out of reach";
    groups[2]->entity().setActive(true);
    thirdSpot->entity().setActive(false);
    EXPECT_EQ(a.FindEmptyChairSlot(), &groups[2]->entity()) << "its parents are not asked";
}

TEST_F(Assistants, DuringAWeddingEveryAssistantStandsStillWithBothWalksOff) {
    start();
    std::vector<AssistantScript*> team{&hire({-6, 0, 0}, 2), &hire({6, 0, 0}, 2), &hire(kBase, 2)};
    seconds(4);
    table->isWeddingActive = true;
    frames(1);
    std::vector<Vec3> stoodAt;
    for (auto* a : team) stoodAt.push_back(at(*a));
    seconds(3);
    for (size_t i = 0; i < team.size(); ++i) {
        EXPECT_LT(engine::distance(at(*team[i]), stoodAt[i]), 1e-3f) << i;
        EXPECT_FALSE(animOf(*team[i]).getBool("walk"));
        EXPECT_FALSE(animOf(*team[i]).getBool("transport_walk"));
        EXPECT_TRUE(agentOf(*team[i]).isStopped());
    }
    table->isWeddingActive = false;
    seconds(2);
    EXPECT_GT(engine::distance(at(*team[0]), stoodAt[0]), 0.5f) << "walks on afterwards";
}

// Arriving at a group that the player filled meanwhile, it keeps its chairs and walks on to the
// next group with an empty slot.
TEST_F(Assistants, AGroupFilledByOthersMeanwhileSendsItOnToTheNext) {
    start();
    AssistantScript& a = hire(kBase, 2);
    seconds(3);
    ASSERT_EQ(carriedBy(a), 2);
    for (ChairSlot& s : groups[0]->chairSlotList)
        s.fill(scene->instantiate(*chairTemplate, &groups[0]->entity()));
    a.entity().setPosition(kGroup[0]);
    frames(3);
    EXPECT_EQ(carriedBy(a), 2) << "no room: the chairs stay on the stack";
    ASSERT_TRUE(agentOf(a).destination());
    EXPECT_LT(engine::distance(*agentOf(a).destination(), kGroup[1]), 1.0f);
    seconds(4);
    EXPECT_EQ(groups[1]->filledCount(), 2);
    EXPECT_EQ(carriedBy(a), 0) << "and, empty, it is on its way back to the base";
}

// Chairs destroyed while carried leave the stack before its top is read: the assistant places
// the live chair beneath, and an emptied stack sends it back to the base.
TEST_F(Assistants, DestroyedCarriedChairsAreDroppedBeforeTheTopIsRead) {
    start();
    AssistantScript& a = hire(kBase, 3);
    seconds(3.2);
    ASSERT_EQ(carriedBy(a), 3);
    engine::Ref<engine::Entity> bottom = a.stackedChairList[0];
    scene->destroy(*a.stackedChairList[2]);
    scene->destroy(*a.stackedChairList[1]);
    frames(1);
    a.entity().setPosition(kGroup[0]);
    frames(3);
    EXPECT_EQ(groups[0]->chairSlotList[0].chairOnThisSlot, bottom);
    EXPECT_EQ(carriedBy(a), 0);
    seconds(0.5);
    ASSERT_TRUE(agentOf(a).destination());
    EXPECT_LT(engine::distance(*agentOf(a).destination(), kBase), 1.0f);
}

TEST_F(Assistants, WithoutATableItOnlyWalksToTheBase) {
    gm->currentWeddingTable.reset();
    start();
    AssistantScript& a = hire(kAway, 2);
    seconds(12);
    EXPECT_EQ(carriedBy(a), 2) << "fetched its chairs";
    EXPECT_EQ(placed(), 0);
    EXPECT_LT(engine::distance(at(a), kBase), 1.5f);
}

}  // namespace
