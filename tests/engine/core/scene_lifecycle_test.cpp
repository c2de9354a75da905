/*
 * Runs small scenes through start, update, destroy and quit, and checks the exact hook order that
 * each step leaves in a shared journal. Recorder components append "label.hook" strings to that
 * journal, so one comparison covers both which hooks ran and in what order. Tests clear the
 * journal once the setup hooks have run, to leave just the step under test. Destruction is asked
 * for first and carried out by the next update, which is why handles and lookups are checked after
 * a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/frame_length.h"

using engine::Entity;
using engine::FunctionTemplate;
using engine::Platform;
using engine::Ref;
using engine::Scene;
using engine::testing::Recorder;
using ::testing::ElementsAre;

namespace {

using engine::testing::kFrame;

struct SceneFixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
    Platform platform;
    // Built with the platform, so declared after it: members are destroyed in reverse order and
    // the scene goes first.
    Scene scene{platform};
};

TEST_F(SceneFixture, StartCreatesInSceneOrderThenStartsAll) {
    scene.createEntity("a").addComponent<Recorder>(journal, "a");
    scene.createEntity("b").addComponent<Recorder>(journal, "b");
    // The -100 puts hub ahead of a and b, although it is created last.
    scene.createEntity("hub").addComponent<Recorder>(journal, "hub", -100);
    scene.start();
    // Create and enable run as a pair for each component; start is a second pass. A start hook can
    // therefore count on the other components having been created and enabled.
    EXPECT_THAT(journal, ElementsAre("hub.create", "hub.enable", "a.create", "a.enable", "b.create",
                                     "b.enable", "hub.start", "a.start", "b.start"));
    journal.clear();
    scene.update(kFrame);
    EXPECT_THAT(journal, ElementsAre("hub.update", "a.update", "b.update"));
}

TEST_F(SceneFixture, InactiveEntityCreatesOnFirstActivation) {
    Entity& parent = scene.createEntity("parent");
    Entity& child = scene.createEntity("child", &parent);
    child.addComponent<Recorder>(journal, "c");
    // The child's own flag stays on. An inactive parent is enough to hold back even its create
    // hook.
    parent.setActive(false);
    scene.start();
    scene.update(kFrame);
    EXPECT_TRUE(journal.empty());

    parent.setActive(true);
    EXPECT_THAT(journal, ElementsAre("c.create", "c.enable"));
    scene.update(kFrame);
    // Activation creates and enables at once, but start waits for the next update and runs just
    // before the first update hook.
    EXPECT_THAT(journal, ElementsAre("c.create", "c.enable", "c.start", "c.update"));

    journal.clear();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_THAT(journal, ElementsAre("c.disable", "c.enable"));  // created only once
}

TEST_F(SceneFixture, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    auto& r = scene.createEntity("e").addComponent<Recorder>(journal, "r");
    r.setEnabled(false);
    scene.start();
    scene.update(kFrame);
    // Disabling holds back enable, start and update, but not create.
    EXPECT_THAT(journal, ElementsAre("r.create"));
    r.setEnabled(true);
    scene.update(kFrame);
    EXPECT_THAT(journal, ElementsAre("r.create", "r.enable", "r.start", "r.update"));
}

TEST_F(SceneFixture, TemplateInstanceCreatesAtOnceAndStartsBeforeNextUpdate) {
    scene.start();
    FunctionTemplate tmpl("piece", [&](Scene& s, Entity* parent) -> Entity& {
        Entity& root = s.createEntity("piece", parent);
        root.addComponent<Recorder>(journal, "root");
        s.createEntity("part", &root).addComponent<Recorder>(journal, "part");
        return root;
    });
    Entity& made = scene.instantiate(tmpl, {1, 2, 3}, engine::Quat::fromEuler({0, 90, 0}));
    // The scene is already running, so hooks fire while the template is being built: root is
    // created and enabled before part exists.
    EXPECT_THAT(journal, ElementsAre("root.create", "root.enable", "part.create", "part.enable"));
    EXPECT_EQ(made.position(), (engine::Vec3{1, 2, 3}));
    EXPECT_NEAR(made.eulerAngles().y, 90.0f, 1e-3f);
    journal.clear();
    scene.update(kFrame);
    EXPECT_THAT(journal, ElementsAre("root.start", "part.start", "root.update", "part.update"));
}

TEST_F(SceneFixture, DestroyTakesEffectAtEndOfFrameAndEmptiesHandles) {
    Entity& e = scene.createEntity("doomed");
    Entity& child = scene.createEntity("child", &e);
    auto& rec = child.addComponent<Recorder>(journal, "c");
    scene.start();
    Ref<Entity> handle(e), childHandle(child);
    Ref<Recorder> compHandle(rec);
    journal.clear();

    scene.destroy(e);
    EXPECT_TRUE(handle);  // still there until the end of the frame
    scene.update(kFrame);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(compHandle);
    EXPECT_EQ(scene.find("doomed"), nullptr);
    EXPECT_THAT(journal, ElementsAre("c.disable", "c.destroy"));  // no update once doomed
}

TEST_F(SceneFixture, DestroyOneComponentKeepsTheEntity) {
    Entity& e = scene.createEntity("e");
    auto& a = e.addComponent<Recorder>(journal, "a");
    e.addComponent<Recorder>(journal, "b");
    scene.start();
    journal.clear();
    Ref<Recorder> ha(a);
    scene.destroy(a);
    scene.update(kFrame);
    EXPECT_FALSE(ha);
    EXPECT_EQ(e.components().size(), 1u);
    // Unlike a component of a doomed entity, one destroyed on its own still gets this frame's
    // update before it is disabled and destroyed.
    EXPECT_THAT(journal, ElementsAre("a.update", "b.update", "a.disable", "a.destroy"));
}

TEST_F(SceneFixture, FindPrefersActiveEntities) {
    Entity& off = scene.createEntity("GameManager");
    off.setActive(false);
    Entity& on = scene.createEntity("GameManager");
    EXPECT_EQ(scene.find("GameManager"), &on);
    // Takes effect in the update below, after which the inactive namesake is the one left to find.
    scene.destroy(on);
    scene.update(kFrame);
    EXPECT_EQ(scene.find("GameManager"), &off);
}

TEST_F(SceneFixture, QuitRunsQuitHooks) {
    scene.createEntity("e").addComponent<Recorder>(journal, "e");
    scene.start();
    journal.clear();
    scene.quit();
    EXPECT_THAT(journal, ElementsAre("e.quit"));
    EXPECT_TRUE(platform.app.quitRequested);
}

}  // namespace
