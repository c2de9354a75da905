#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene.h"
#include "tests/support/frame_length.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

using engine::testing::kFrame;

struct Runner : Component {};

struct TimingFixture : ::testing::Test {
    std::vector<std::string> journal;
    Platform platform;
    Scene scene{platform};
    Entity& entity = scene.createEntity("runner");
    Runner& runner = entity.addComponent<Runner>();
    void SetUp() override { scene.start(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.update(kFrame);
    }
};

Routine waitThenNote(std::vector<std::string>& journal, const Scene& scene, float seconds) {
    journal.push_back("begin");
    co_await wait(seconds);
    journal.push_back("waited@" + std::to_string(scene.frameCount()));
    co_await nextFrame();
    journal.push_back("next@" + std::to_string(scene.frameCount()));
}

TEST_F(TimingFixture, RoutineRunsToFirstWaitAtOnceThenResumesOnTime) {
    runner.startRoutine(waitThenNote(journal, scene, 0.05f));
    EXPECT_THAT(journal, ElementsAre("begin"));
    frames(5);
    // 0.05 s at 60 frames per second is exactly three frames.
    EXPECT_THAT(journal, ElementsAre("begin", "waited@3", "next@4"));
    EXPECT_EQ(scene.routines().running(), 0u);
}

TEST_F(TimingFixture, ZeroWaitStillYieldsOneFrame) {
    runner.startRoutine(waitThenNote(journal, scene, 0.0f));
    frames(1);
    EXPECT_THAT(journal, ElementsAre("begin", "waited@1"));
}

TEST_F(TimingFixture, TweenAndEqualWaitEndInTheSameFrameTweenFirst) {
    entity.setLocalPosition({0, 0, 0});
    scene.tweens().moveLocal(entity, {1, 0, 0}, 0.05f).onComplete([&] {
        journal.push_back("tween@" + std::to_string(scene.frameCount()));
    });
    runner.startRoutine([](std::vector<std::string>& j, const Scene& s) -> Routine {
        co_await wait(0.05f);
        j.push_back("wait@" + std::to_string(s.frameCount()));
    }(journal, scene));
    frames(4);
    EXPECT_THAT(journal, ElementsAre("tween@3", "wait@3"));
    EXPECT_EQ(entity.localPosition(), (Vec3{1, 0, 0}));
}

TEST_F(TimingFixture, RoutineEndsWhenItsRunnerIsDeactivatedOrDestroyed) {
    runner.startRoutine(waitThenNote(journal, scene, 0.05f));
    entity.setActive(false);
    entity.setActive(true);
    frames(10);
    EXPECT_THAT(journal, ElementsAre("begin"));

    runner.startRoutine(waitThenNote(journal, scene, 0.05f));
    scene.destroy(entity);
    frames(10);
    EXPECT_THAT(journal, ElementsAre("begin", "begin"));
    EXPECT_EQ(scene.routines().running(), 0u);
}

// A routine belongs to an active entity: one started while its runner's entity is inactive
// (here from a hook of the deactivation itself, after the runner's routines were ended) never
// runs.
TEST_F(TimingFixture, RoutineStartedForAnInactiveEntityNeverRuns) {
    struct StartsOnDisable : Component {
        std::function<void()> fn;
        void onDisable() override { fn(); }
    };
    struct Case {
        const char* name;
        bool fromDisableHook;
    };
    for (Case c : {Case{"from a disable hook", true}, Case{"while inactive", false}}) {
        journal.clear();
        entity.setActive(true);
        auto& hook = entity.addComponent<StartsOnDisable>();
        hook.fn = [&] {
            if (c.fromDisableHook) runner.startRoutine(waitThenNote(journal, scene, 0.02f));
        };
        entity.setActive(false);
        if (!c.fromDisableHook) runner.startRoutine(waitThenNote(journal, scene, 0.02f));
        frames(5);
        EXPECT_TRUE(journal.empty()) << c.name;
        EXPECT_EQ(scene.routines().running(), 0u) << c.name;
        scene.destroy(hook);
    }
}

TEST_F(TimingFixture, RoutineMayDeactivateItsOwnEntity) {
    runner.startRoutine([](Entity& e, std::vector<std::string>& j) -> Routine {
        co_await wait(0.02f);
        e.setActive(false);
        j.push_back("after");  // still runs to its next suspension
        co_await nextFrame();
        j.push_back("never");
    }(entity, journal));
    frames(5);
    EXPECT_THAT(journal, ElementsAre("after"));
}

TEST_F(TimingFixture, InvokeAfterCallsOnce) {
    int calls = 0;
    runner.invokeAfter(0.1f, [&] { ++calls; });
    frames(5);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimingFixture, EasingsShapeTheMiddle) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InSine, 1.0f - 0.70710678f},
                   Case{Ease::OutSine, 0.70710678f}, Case{Ease::InOutSine, 0.5f}}) {
        entity.setLocalPosition({0, 0, 0});
        scene.tweens().moveLocal(entity, {1, 0, 0}, 0.1f).setEase(c.ease);
        frames(3);  // 0.05 s of 0.1 s
        EXPECT_NEAR(entity.localPosition().x, c.atHalf, 1e-4f) << int(c.ease);
        frames(10);
        EXPECT_EQ(entity.localPosition().x, 1.0f);
    }
}

TEST_F(TimingFixture, DelayTakesStartValueWhenMovingBegins) {
    entity.setLocalScale({1, 1, 1});
    bool done = false;
    scene.tweens().scale(entity, {0, 0, 0}, 0.05f).setDelay(0.05f).onComplete([&] { done = true; });
    EXPECT_TRUE(scene.tweens().isTweening(entity));
    frames(1);
    entity.setLocalScale({2, 2, 2});  // changed during the delay: the tween starts from here
    frames(2);
    EXPECT_NEAR(entity.localScale().x, 2.0f, 1e-5f);
    frames(1);
    EXPECT_NEAR(entity.localScale().x, 2.0f * 2.0f / 3.0f, 1e-4f);
    frames(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(scene.tweens().isTweening(entity));
}

TEST_F(TimingFixture, DestroyedTargetEndsItsTweensSilently) {
    Entity& other = scene.createEntity("other");
    bool called = false;
    scene.tweens().moveLocal(other, {5, 0, 0}, 0.1f).onComplete([&] { called = true; });
    frames(1);
    scene.destroy(other);
    frames(20);
    EXPECT_FALSE(called);
    EXPECT_EQ(scene.tweens().running(), 0u);
}

// Ending a target's tweens early: end values applied, each completion called once and never
// again; a delayed tween that had not begun lands too; other targets and ping-pong go on.
TEST_F(TimingFixture, CompleteAllEndsATargetsTweensAtOnce) {
    Entity& other = scene.createEntity("other");
    entity.setLocalPosition({0, 0, 0});
    scene.tweens().moveLocal(entity, {1, 0, 0}, 1.0f).onComplete([&] {
        journal.push_back("move");
    });
    scene.tweens().scale(entity, {2, 2, 2}, 1.0f).setDelay(5).onComplete([&] {
        journal.push_back("scale");
        scene.tweens().moveLocal(entity, {9, 0, 0}, 1.0f);  // started by a completion: runs on
    });
    scene.tweens().rotateLocalBy(entity, {0, 1, 0}, 90, 1.0f).pingPong();
    scene.tweens().moveLocal(other, {3, 0, 0}, 1.0f).onComplete([&] {
        journal.push_back("other");
    });
    frames(6);

    scene.tweens().completeAll(entity);
    EXPECT_THAT(journal, ElementsAre("move", "scale"));
    EXPECT_EQ(entity.localPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(entity.localScale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(scene.tweens().isTweening(entity));  // the ping-pong and the new move
    EXPECT_LT(other.localPosition().x, 3.0f);

    frames(120);
    EXPECT_THAT(journal, ElementsAre("move", "scale", "other"));
    EXPECT_EQ(entity.localPosition(), (Vec3{9, 0, 0}));
}

TEST_F(TimingFixture, PingPongGoesBackAndForthForEver) {
    entity.setLocalPosition({0, 0, 0});
    bool completed = false;
    scene.tweens().moveLocal(entity, {0, 1, 0}, 0.05f).pingPong().onComplete([&] {
        completed = true;
    });
    frames(3);
    EXPECT_NEAR(entity.localPosition().y, 1.0f, 1e-4f);
    frames(3);
    EXPECT_NEAR(entity.localPosition().y, 0.0f, 1e-4f);
    frames(60);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(scene.tweens().isTweening(entity));
}

TEST_F(TimingFixture, RotationTweensTakeTheShortArcOrTurnByAnAxis) {
    entity.setLocalEulerAngles({0, 350, 0});
    scene.tweens().rotateLocal(entity, {0, 10, 0}, 0.1f);
    frames(3);
    EXPECT_NEAR(entity.localEulerAngles().y, 0.0f, 0.01f);  // through 0, not through 180
    frames(5);
    EXPECT_NEAR(entity.localEulerAngles().y, 10.0f, 0.01f);

    entity.setLocalEulerAngles({0, 0, 0});
    scene.tweens().rotateLocalBy(entity, Vec3::up(), 270.0f, 0.1f);
    frames(3);
    EXPECT_NEAR(entity.localEulerAngles().y, 135.0f, 0.01f);
    frames(5);
    EXPECT_NEAR(entity.localEulerAngles().y, 270.0f, 0.01f);
}

TEST_F(TimingFixture, ValueTweenStepsAndEndsWithItsOwner) {
    std::vector<float> seen;
    scene.tweens().value(runner, 0.0f, 1.0f, 0.05f, [&](float v) { seen.push_back(v); });
    frames(4);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(seen[2], 1.0f);
}

}  // namespace

// A routine that runs the code of another component (a member coroutine of `Chair`, run by
// `runner`) touches that component on every step; it ends once the component is gone, even
// though its runner lives on.
struct Chair : Component {
    int claps = 0;
    Routine clap(std::vector<std::string>& journal) {
        for (;;) {
            ++claps;  // reads and writes this component
            journal.push_back("clap " + std::to_string(claps));
            co_await wait(0.05f);
        }
    }
};

TEST_F(TimingFixture, RoutineRunningAnotherComponentsCodeEndsWhenThatComponentIsGone) {
    Entity& chairEntity = scene.createEntity("chair");
    Chair& chair = chairEntity.addComponent<Chair>();
    runner.startRoutine(chair.clap(journal), {Ref<Object>(chair)});
    frames(3);
    EXPECT_THAT(journal, ElementsAre("clap 1", "clap 2"));
    scene.destroy(chairEntity);
    frames(10);  // without the handle the next step would write into the freed chair
    EXPECT_THAT(journal, ElementsAre("clap 1", "clap 2"));
    EXPECT_EQ(scene.routines().running(), 0u);
    EXPECT_TRUE(entity.activeSelf());

    // One that is already gone when the routine starts never runs.
    Entity& other = scene.createEntity("other");
    Chair& gone = other.addComponent<Chair>();
    Ref<Object> handle(gone);
    scene.destroy(other);
    frames(1);
    Chair spare;  // stands in for the coroutine's object; never resumed
    runner.startRoutine(spare.clap(journal), {handle});
    EXPECT_THAT(journal, ElementsAre("clap 1", "clap 2"));
    EXPECT_EQ(scene.routines().running(), 0u);
}

// Whatever the easing and start value, a tween's last step is its target, not one rounding off.
TEST_F(TimingFixture, TweensLandExactlyOnTheirTargets) {
    for (Ease ease : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine})
        for (float from : {-100.0f, -99.7f, 0.1f, 3.3f, 174.9f, 1e-3f}) {
            entity.setLocalPosition({from, from, from});
            entity.setLocalScale({from, 1, 1});
            scene.tweens().moveLocal(entity, {175, 0.3f, -7.1f}, 0.15f).setEase(ease);
            scene.tweens().scale(entity, {0.7f, 0.1f, 1.9f}, 0.15f).setEase(ease);
            float value = 0;
            scene.tweens()
                .value(runner, from, 0.3f, 0.15f, [&](float v) { value = v; })
                .setEase(ease);
            frames(10);
            EXPECT_EQ(entity.localPosition(), (Vec3{175, 0.3f, -7.1f})) << from;
            EXPECT_EQ(entity.localScale(), (Vec3{0.7f, 0.1f, 1.9f})) << from;
            EXPECT_EQ(value, 0.3f) << from;
        }
}

namespace {

// A flight to a pose reaches position, rotation and scale together, and its completion sees the
// whole pose.
TEST_F(TimingFixture, FlightToAPoseEndsWhollyAndCompletesOnce) {
    entity.setLocalPosition({0, 0, 0});
    const LocalPose pose{{2, 0, 0}, {0, 90, 0}, {0.5f, 0.5f, 0.5f}};
    int completions = 0;
    scene.tweens().flyTo(entity, pose, 0.1f).onComplete([&] {
        ++completions;
        const LocalPose at = LocalPose::of(entity);
        EXPECT_NEAR(at.position.x, 2, 1e-5);
        EXPECT_NEAR(at.eulerAngles.y, 90, 1e-3);
        EXPECT_NEAR(at.scale.x, 0.5f, 1e-5);
    });
    frames(3);  // half way, eased: in-out sine is at one half
    EXPECT_NEAR(entity.localPosition().x, 1, 1e-3);
    EXPECT_NEAR(entity.localScale().x, 0.75f, 1e-3);
    EXPECT_EQ(completions, 0);
    frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene.tweens().running(), 0u);
}

}  // namespace
