// The notification hub, the level managers' choice of content, the developer key.
#include <gmock/gmock.h>

#include "core/level_type1.h"
#include "framework/level2_manager.h"
#include "framework/level3_manager.h"
#include "framework/level_content.h"
#include "framework/level_manager.h"
#include "framework/test_control_behaviour.h"
#include "tests/game/framework/framework_fixture.h"

namespace venue::testing {
namespace {

using ::testing::ElementsAre;

using Flow = FrameworkFixture;

// Listeners are counted by entry, not by object. With a added twice and b once, one raise adds two
// entries to a.seen and one to b.seen. Removing a once leaves one entry for each, so a.seen goes
// from 2 to 3, and after b is destroyed the next raise still reaches a and makes it 4.
TEST_F(Flow, ListenersRunInOrderTwiceWhenAddedTwiceAndNeverOnceDestroyed) {
    FlowJournal& a = add<FlowJournal>("A");
    FlowJournal& b = add<FlowJournal>("B");
    start();
    hub->LevelStarted();  // nobody listens yet: nothing happens
    hub->onLevelStarted.add(a, &FlowJournal::Started);
    hub->onLevelStarted.add(b, &FlowJournal::Started);
    hub->onLevelStarted.add(a, &FlowJournal::Started);
    hub->LevelStarted();
    EXPECT_EQ(a.seen.size(), 2u);
    EXPECT_EQ(b.seen.size(), 1u);

    hub->onLevelStarted.remove(a, &FlowJournal::Started);  // the later of the two goes
    EXPECT_EQ(hub->onLevelStarted.listenerCount(), 2u);
    hub->LevelStarted();
    EXPECT_EQ(a.seen.size(), 3u);

    // The reference b is not used after this point, because its component goes with the entity.
    // The last raise has to skip b without any explicit remove() call.
    scene->destroy(b.entity());
    run(kFrame);
    hub->LevelStarted();
    EXPECT_EQ(a.seen.size(), 4u);
}

// A listener added while a notification is being raised waits for the next raise.
class Recruiter : public engine::Component {
public:
    int heard = 0;
    void hear() {
        ++heard;
        // Adds this object once more on every call, so the number of listeners doubles with each
        // raise: 1, 2, 4.
        GameFlowActions::Instance(scene())->onLevelFailed.add(*this, &Recruiter::hear);
    }
};

TEST_F(Flow, RaisingWalksTheListAsItStoodWhenItBegan) {
    Recruiter& r = add<Recruiter>("R");
    start();
    hub->onLevelFailed.add(r, &Recruiter::hear);
    // The walk covers the one entry present at its start. If it also visited entries added on the
    // way, each call would append another and the raise would not end.
    hub->LevelFailed();
    EXPECT_EQ(r.heard, 1);
    // Two entries are listed by now, so heard goes from 1 to 1 + 2 = 3.
    hub->LevelFailed();
    EXPECT_EQ(r.heard, 3);
}

struct Levels {
    // Seven separate objects, told apart by address: a to c fill allLevels in the cases below and
    // x to w fill repeatLevels.
    LevelType1 a, b, c, x, y, z, w;
};

// The content each manager picks from the stored counter.
TEST_F(Flow, ManagersPickContentFromTheStoredCounters) {
    // Declared outside the loop, so the addresses held in the cases stay valid through every
    // newScene().
    Levels l;
    // The managers count differently. One takes the stored counter minus 1 as its position, so
    // stored 3 gives index 2, which is c. Two and Three take the counter itself, so stored 1 gives
    // Two index 1, which is b, and Three is already past its single level and moves on to the
    // repeats.
    enum class Kind { One, Two, Three };
    struct Case {
        Kind manager;
        int stored;  // GAME_TYPE_0; 0 means absent
        // Once the position reaches the size of all, the choice moves to repeat, at position mod
        // repeat's size. For One with stored 11 the position is 10, and 10 mod 4 = 2 picks z.
        std::vector<LevelType1*> all, repeat;
        LevelType1* expected;
        // Null means that the case makes no claim about the log; it does not assert that the log
        // is empty.
        const char* warning;
    } cases[] = {
        {Kind::One, 0, {&l.a, &l.b, &l.c}, {&l.x, &l.y}, &l.a, nullptr},  // first run
        {Kind::One, 3, {&l.a, &l.b, &l.c}, {&l.x, &l.y}, &l.c, nullptr},
        // Past allLevels: the whole position indexes the repeats (3 mod 2, 4 mod 2).
        {Kind::One, 4, {&l.a, &l.b, &l.c}, {&l.x, &l.y}, &l.y, nullptr},
        {Kind::One, 5, {&l.a, &l.b, &l.c}, {&l.x, &l.y}, &l.x, nullptr},
        {Kind::One, 11, {&l.a, &l.b, &l.c}, {&l.x, &l.y, &l.z, &l.w}, &l.z, nullptr},
        {Kind::Two, 1, {&l.a, &l.b, &l.c}, {&l.x, &l.y}, &l.b, nullptr},
        {Kind::Three, 1, {&l.a}, {&l.x, &l.y, &l.z}, &l.y, nullptr},  // 1 mod 3
        {Kind::Two, 3, {&l.a, &l.b, &l.c}, {&l.x, &l.y}, &l.y, nullptr},
        // A counter set below 1 by hand reads as 1.
        {Kind::One, -4, {&l.a, &l.b}, {&l.x}, &l.a, "GAME_TYPE_0 = -4 lies before the first"},
        // No repeats past the end: no content, and a warning.
        {Kind::One, 3, {&l.a, &l.b}, {}, nullptr, "repeatLevels is empty"},
    };
    for (const Case& c : cases) {
        newScene();
        // The preferences outlive a scene, so without this the counter of the previous case would
        // still be there when a case wants it absent.
        prefs->deleteAll();
        if (c.stored != 0) prefs->setInt("GAME_TYPE_0", c.stored);
        // Clears the warnings of earlier cases, which could otherwise satisfy the warned() check
        // of this one.
        platform.log.clearCaptured();
        add<SaveSystem>("Save");
        std::vector<engine::Ref<LevelType1>> all, repeat;
        for (LevelType1* p : c.all) all.emplace_back(p);
        for (LevelType1* p : c.repeat) repeat.emplace_back(p);
        engine::Entity& e = entity("Manager");
        // Hides the concrete manager type, so that one check below serves all three branches. The
        // lambdas hold a reference to a component of the current scene and must be called before
        // the next newScene().
        std::function<LevelType1*()> chosen;
        if (c.manager == Kind::One) {
            auto& m = e.addComponent<LevelManager>();
            m.allLevels = all;
            m.repeatLevels = repeat;
            chosen = [&m] { return m.currentLevelType1Content.get(); };
        } else if (c.manager == Kind::Two) {
            auto& m = e.addComponent<Level2Manager>();
            m.allLevels = all;
            m.repeatLevels = repeat;
            chosen = [&m] { return m.currentLevelType1Content.get(); };
        } else {
            auto& m = e.addComponent<Level3Manager>();
            m.allLevels = all;
            m.repeatLevels = repeat;
            chosen = [&m] { return m.currentLevelType1Content.get(); };
        }
        start();
        EXPECT_EQ(chosen(), c.expected) << "stored " << c.stored;
        if (c.warning) {
            EXPECT_TRUE(warned(c.warning)) << c.warning;
        }
    }
}

// The counter is 2 and allLevels holds only first, so picked can come from nowhere but
// levelType1ToTest. Test mode replaces the choice of content, while onLevelCreated is still
// raised.
TEST_F(Flow, TestModeUsesItsContentAndStillCreatesTheLevel) {
    LevelType1 picked, first;
    prefs->setInt("GAME_TYPE_0", 2);
    FlowJournal& journal = add<FlowJournal>("Journal");
    journal.listen(*hub);
    add<SaveSystem>("Save");
    engine::Entity& e = entity("Manager");
    auto& manager = e.addComponent<LevelManager>();
    manager.levelCreator = engine::Ref<LevelCreator>(&e.addComponent<LevelCreator>());
    manager.testMode = true;
    manager.levelType1ToTest = engine::Ref<LevelType1>(picked);
    manager.allLevels = {engine::Ref<LevelType1>(first)};
    start();  // the journal listened before the manager's creation: it hears onLevelCreated
    EXPECT_EQ(manager.currentLevelType1Content.get(), &picked);
    EXPECT_TRUE(warned(kCreateLevelReminder));
    EXPECT_THAT(journal.seen, ElementsAre("created"));
    // Creating the level does not count as starting it; the flag waits for the LevelStarted
    // notification.
    EXPECT_FALSE(manager.levelStarted);
    hub->LevelStarted();
    EXPECT_TRUE(manager.levelStarted);
}

// Both flags end up true: a failure raised after a completion does not clear levelCompleted.
TEST_F(Flow, CompletionAndFailureSetTheManagersFlagsFirst) {
    auto& manager = add<LevelManager>("Manager");
    start();
    hub->LevelCompleted(LevelType::LevelType_2);
    hub->LevelFailed();
    EXPECT_TRUE(manager.levelCompleted);
    EXPECT_TRUE(manager.gameOver);
}

// The key is turned into one completion for each manager in the scene, carrying that manager's own
// levelType. With no manager there is no type to report and nothing is raised; with One and Three
// present, two completions arrive in that order.
TEST_F(Flow, KeyNCompletesOncePerManagerAndNothingWithoutOne) {
    FlowJournal& journal = add<FlowJournal>("Journal");
    add<TestControlBehaviour>("Dev");
    start();
    // Listening begins after start(), so notifications raised during creation stay out of the
    // journal and the checks see just what the key causes.
    journal.listen(*hub);
    platform.input.pressKey("N");
    run(kFrame);
    EXPECT_TRUE(journal.seen.empty());

    newScene();
    FlowJournal& again = add<FlowJournal>("Journal");
    add<TestControlBehaviour>("Dev");
    add<LevelManager>("One").levelType = LevelType::LevelType_1;
    add<Level3Manager>("Three").levelType = LevelType::LevelType_3;
    start();
    again.listen(*hub);
    // The input state belongs to the platform and not to the scene, so N is still held from the
    // first half. It has to be let go before the second pressKey() can stand for a new press.
    platform.input.endFrame();
    platform.input.releaseKey("N");
    platform.input.pressKey("N");
    run(kFrame);
    EXPECT_THAT(again.seen, ElementsAre("completed LevelType_1", "completed LevelType_3"));
}

}  // namespace
}  // namespace venue::testing
