/*
 * Checks how singleton components register with their scene, what happens to a duplicate, and when
 * an instance stops being found. Registration happens in onCreate(), which runs during
 * scene.start(), so Instance(scene) is asked after that. A duplicate's entity is only queued for
 * destruction and goes in the next update(), which is why the tests look at it both before and
 * after a frame. The persistent kind marks its entity to outlive scene loads and gives it up at
 * quit.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/game_config_behaviour.h"
#include "core/persistent_singleton.h"
#include "engine/core/scene.h"
#include "tests/support/frame_length.h"

using engine::Platform;
using engine::Ref;
using engine::Scene;
using venue::GameConfigBehaviour;

namespace {

using engine::testing::kFrame;

// An override that does its own work after the base registration, as the game's do.
struct Hub : venue::NonPersistentSingleton<Hub> {
    int ownWork = 0;
    void onCreate() override {
        // Registers this object, or queues its entity for destruction if the scene already has an
        // instance. Either way it returns normally, so the line below runs on a duplicate too.
        NonPersistentSingleton::onCreate();
        ++ownWork;
    }
};

struct Keeper : venue::PersistentSingleton<Keeper> {};

TEST(NonPersistentSingleton, SecondInstanceLosesItsWholeEntity) {
    Platform platform;
    Scene scene(platform);
    auto& first = scene.createEntity("first").addComponent<GameConfigBehaviour>();
    engine::Entity& second = scene.createEntity("second");
    second.addComponent<GameConfigBehaviour>();
    // The handle turns false once the entity is gone, so it can still be asked after the update,
    // when the plain reference may no longer be used.
    Ref<engine::Entity> secondHandle(second);
    scene.start();
    EXPECT_EQ(GameConfigBehaviour::Instance(scene), &first);
    scene.update(kFrame);
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(GameConfigBehaviour::Instance(scene), &first);
}

TEST(NonPersistentSingleton, OverrideWorkStillRunsOnTheDuplicate) {
    Platform platform;
    Scene scene(platform);
    scene.createEntity("a").addComponent<Hub>();
    auto& dup = scene.createEntity("b").addComponent<Hub>();
    scene.start();
    // Reading the duplicate is valid here because no update() has run: its entity is pending, as
    // the next line confirms, but still exists.
    EXPECT_EQ(dup.ownWork, 1);
    EXPECT_EQ(scene.pendingDestructionCount(), 1u);
}

TEST(NonPersistentSingleton, ReadsEmptyOnceItsComponentIsDestroyed) {
    Platform platform;
    Scene scene(platform);
    EXPECT_EQ(Hub::Instance(scene), nullptr);  // nothing registered yet
    engine::Entity& e = scene.createEntity("hub");
    e.addComponent<Hub>();
    scene.start();
    ASSERT_NE(Hub::Instance(scene), nullptr);
    scene.destroy(e);
    scene.update(kFrame);
    EXPECT_EQ(Hub::Instance(scene), nullptr);  // never points at a destroyed component
}

// The instance belongs to its scene: a reloaded scene, or the scene of another game session
// playing at the same time, registers its own and is never taken for a duplicate.
TEST(NonPersistentSingleton, EachSceneRegistersItsOwnInstance) {
    Platform platform;
    // Held by pointer so that the scene can be destroyed halfway through while its platform lives
    // on for the next one.
    auto old = std::make_unique<Scene>(platform);
    auto& oldHub = old->createEntity("hub").addComponent<Hub>();
    old->start();

    Platform otherPlatform;
    Scene other(otherPlatform);
    auto& otherHub = other.createEntity("hub").addComponent<Hub>();
    other.start();
    // A wrongly detected duplicate would be destroyed in this frame, so the instance is checked
    // after it.
    other.update(kFrame);
    EXPECT_EQ(Hub::Instance(other), &otherHub);
    EXPECT_EQ(Hub::Instance(*old), &oldHub);
    old.reset();

    Scene fresh(platform);
    // The new scene uses the same platform as the destroyed one and still starts empty, so no
    // registration is carried over through the platform or a static.
    EXPECT_EQ(Hub::Instance(fresh), nullptr);
    auto& hub = fresh.createEntity("hub").addComponent<Hub>();
    fresh.start();
    EXPECT_EQ(Hub::Instance(fresh), &hub);
    EXPECT_EQ(Hub::Instance(other), &otherHub);
}

TEST(NonPersistentSingleton, RegisteringAgainChangesNothing) {
    Platform platform;
    Scene scene(platform);
    engine::Entity& e = scene.createEntity("hub");
    auto& hub = e.addComponent<Hub>();
    scene.start();
    // If the second call took the registered instance for a rival, the hub would queue its own
    // entity, and the update below would remove it.
    hub.onCreate();  // the instance is this one already
    scene.update(kFrame);
    EXPECT_EQ(Hub::Instance(scene), &hub);
    EXPECT_FALSE(e.destroyed());
}

TEST(PersistentSingleton, SurvivesSceneLoadsAndGoesAtQuit) {
    Platform platform;
    Scene scene(platform);
    engine::Entity& e = scene.createEntity("keeper");
    e.addComponent<Keeper>();
    Ref<engine::Entity> handle(e);
    scene.start();
    EXPECT_EQ(Keeper::Instance(scene), e.getComponent<Keeper>());
    EXPECT_TRUE(e.survivesSceneLoad());
    // quit() ends the protection from scene loads. The handle is checked after one more update(),
    // when the entity must be gone.
    scene.quit();
    scene.update(kFrame);
    EXPECT_FALSE(handle);
}

}  // namespace
