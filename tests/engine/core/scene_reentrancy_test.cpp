/*
 * Changes the scene from inside its own hooks, or several times within one frame, and checks that
 * each object still gets a consistent set of hooks. Hooked components carry the action to run,
 * Recorders write the resulting hook order to a journal, and DestroyLog notes what the scene's
 * systems are told. Destroy requests gather during a frame and are settled at the end of update,
 * so most tests make their requests, run a frame and then compare the journal with the expected
 * order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/frame_length.h"

using engine::Component;
using engine::Entity;
using engine::Platform;
using engine::Ref;
using engine::Scene;
using engine::SceneSystem;
using engine::testing::Recorder;
using ::testing::ElementsAre;

namespace {

using engine::testing::kFrame;

// Runs a test-given action from one hook.
struct Hooked : Component {
    // An empty function means that hook does nothing, so a test sets just the one it needs. The
    // component itself is passed in, which lets the action reach its entity.
    std::function<void(Hooked&)> create, enable, disable, destroy;
    void onCreate() override {
        if (create) create(*this);
    }
    void onEnable() override {
        if (enable) enable(*this);
    }
    void onDisable() override {
        if (disable) disable(*this);
    }
    void onDestroy() override {
        if (destroy) destroy(*this);
    }
};

// Notes which entities the scene reports as destroyed.
struct DestroyLog : SceneSystem {
    // Holds copies of the names, since the entities are gone by the time a test compares them.
    std::vector<std::string> names;
    void entityDestroyed(Scene&, Entity& e) override { names.push_back(e.name()); }
};

struct ReentrancyFixture : ::testing::Test {
    // Declared ahead of the scene so that it is destroyed after it; recorders still write here
    // during teardown.
    std::vector<std::string> journal;
    Platform platform;
    Scene scene{platform};
};

TEST(SceneDestroyOrder, EntityDestroyedSeveralWaysInOneFrameEndsOnce) {
    struct Case {
        // Two requests, made in this order within one frame. The failure messages read both
        // entries.
        std::vector<std::string> destroyOrder;
        std::vector<std::string> hooks;
        std::vector<std::string> reported;  // entities the systems hear of
    };
    // The order of requests decides the grouping. Child first: the child is ended completely, then
    // the parent. Parent first: the whole subtree is disabled, then destroyed, parent ahead of
    // child, and the later request for the child adds nothing. Child twice: it ends once, and the
    // parent, which is not doomed, still gets its update.
    const Case cases[] = {
        {{"child", "parent"},
         {"child.disable", "child.destroy", "parent.disable", "parent.destroy"},
         {"child", "parent"}},
        {{"parent", "child"},
         {"parent.disable", "child.disable", "parent.destroy", "child.destroy"},
         {"parent", "child"}},
        {{"child", "child"}, {"parent.update", "child.disable", "child.destroy"}, {"child"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;
        Platform platform;
        Scene scene{platform};
        // Fetched before anything is destroyed, so that it hears of both entities.
        DestroyLog& log = scene.system<DestroyLog>();
        Entity& parent = scene.createEntity("parent");
        parent.addComponent<Recorder>(journal, "parent");
        Entity& child = scene.createEntity("child", &parent);
        child.addComponent<Recorder>(journal, "child");
        scene.start();
        journal.clear();
        for (const std::string& name : c.destroyOrder)
            scene.destroy(name == "child" ? child : parent);
        scene.update(kFrame);
        EXPECT_EQ(journal, c.hooks) << c.destroyOrder[0] << " then " << c.destroyOrder[1];
        EXPECT_EQ(log.names, c.reported) << c.destroyOrder[0] << " then " << c.destroyOrder[1];
    }
}

TEST_F(ReentrancyFixture, ComponentAddedToItsDoomedEntityFromOnDestroyRunsNoHooks) {
    Entity& e = scene.createEntity("e");
    auto& h = e.addComponent<Hooked>();
    h.destroy = [&](Hooked& self) {
        // Enough additions to move the entity's component storage.
        for (int i = 0; i < 8; ++i) self.entity().addComponent<Recorder>(journal, "late");
    };
    e.addComponent<Recorder>(journal, "r");
    scene.start();
    journal.clear();
    scene.destroy(e);
    scene.update(kFrame);
    // None of the eight late recorders leaves an entry, not even a create. The recorder r, added
    // before them, still gets its own two hooks although the storage may have moved during the
    // walk over the components.
    EXPECT_THAT(journal, ElementsAre("r.disable", "r.destroy"));
    EXPECT_EQ(scene.find("e"), nullptr);
}

TEST_F(ReentrancyFixture, EntityPutUnderADoomedEntityByItsHooksIsDestroyedWithIt) {
    Entity& doomed = scene.createEntity("doomed");
    Entity& outsider = scene.createEntity("outsider");
    outsider.addComponent<Recorder>(journal, "outsider");
    auto& h = doomed.addComponent<Hooked>();
    // Runs while doomed is already being destroyed, and gives it two new children: one made on the
    // spot and one moved in from outside.
    h.destroy = [&](Hooked& self) {
        scene.createEntity("spawned", &self.entity()).addComponent<Recorder>(journal, "spawned");
        outsider.setParent(&self.entity());
    };
    scene.start();
    Ref<Entity> outsiderRef(outsider);
    journal.clear();
    scene.destroy(doomed);
    scene.update(kFrame);
    EXPECT_FALSE(outsiderRef);
    EXPECT_EQ(scene.find("spawned"), nullptr);
    EXPECT_TRUE(scene.entities().empty());
    // The outsider is still a root when updates run, so it gets one. The hook then creates and
    // enables spawned at once, as the scene is running. Both newcomers are ended afterwards, in
    // the order in which they were attached.
    EXPECT_THAT(journal, ElementsAre("outsider.update", "spawned.create", "spawned.enable",
                                     "spawned.disable", "spawned.destroy", "outsider.disable",
                                     "outsider.destroy"));
}

TEST_F(ReentrancyFixture, ParentDeactivatedFromAChildsEnableStaysInactive) {
    Entity& parent = scene.createEntity("parent");
    Entity& child = scene.createEntity("child", &parent);
    auto& first = child.addComponent<Hooked>();
    child.addComponent<Recorder>(journal, "second");
    // Inactive before the start, so that the create and enable hooks of both components wait for
    // the activation below.
    parent.setActive(false);
    scene.start();
    scene.update(kFrame);

    bool once = true;
    first.enable = [&](Hooked&) {
        // The exchange returns true the first time and leaves false behind, so the second
        // activation further down goes through undisturbed.
        if (std::exchange(once, false)) parent.setActive(false);
    };
    parent.setActive(true);
    // The inner call to deactivate wins, although it was made while the outer activation was still
    // running.
    EXPECT_FALSE(parent.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
    scene.update(kFrame);
    // The interrupted activation never reached the second component, so it has not even been
    // created. The streamed front() is evaluated when the check fails, that is, when the journal
    // has an entry.
    EXPECT_TRUE(journal.empty()) << journal.front();

    parent.setActive(true);
    scene.update(kFrame);
    EXPECT_THAT(journal,
                ElementsAre("second.create", "second.enable", "second.start", "second.update"));
}

TEST_F(ReentrancyFixture, ComponentMayStartDisabledFromItsConstructor) {
    struct StartsDisabled : Recorder {
        explicit StartsDisabled(std::vector<std::string>& j) : Recorder(j, "off") {
            // Runs during construction, before addComponent has returned the component, and must
            // still hold once the scene starts.
            setEnabled(false);
        }
    };
    auto& c = scene.createEntity("e").addComponent<StartsDisabled>(journal);
    EXPECT_FALSE(c.enabled());
    scene.start();
    scene.update(kFrame);
    EXPECT_THAT(journal, ElementsAre("off.create"));
}

}  // namespace

namespace {

// Re-parenting within the frame decides what goes with a destroyed parent at its end.
TEST(SceneDestroyOrder, WhatGoesWithADestroyedParentIsDecidedAtTheEndOfTheFrame) {
    struct Case {
        const char* name;
        // The child gets its own destroy request, made before any move.
        bool childDestroyedToo;
        // The child is made a root after the destroy requests and before the frame ends.
        bool moveChildOut;
        bool childSurvives;
    };
    // Being under the parent counts at the end of the frame, so a child moved out in time
    // survives. A request of its own stays with the child wherever it goes, so in the last case
    // moving out does not save it.
    const Case cases[] = {
        {"child stays", false, false, false},
        {"child moved out", false, true, true},
        {"child destroyed itself, then moved out", true, true, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;
        Platform platform;
        Scene scene{platform};
        Entity& parent = scene.createEntity("parent");
        Entity& child = scene.createEntity("child", &parent);
        child.addComponent<Recorder>(journal, "child");
        scene.start();
        scene.update(kFrame);
        journal.clear();
        Ref<Entity> childRef(child);

        scene.destroy(parent);
        if (c.childDestroyedToo) scene.destroy(child);
        if (c.moveChildOut) child.setParent(nullptr);
        scene.update(kFrame);
        // A second frame shows that a survivor goes on updating, and is not ended one frame late.
        scene.update(kFrame);
        EXPECT_EQ(bool(childRef), c.childSurvives) << c.name;
        // The reference to a destroyed child must not be used, so the checks below are for
        // survivors.
        if (!c.childSurvives) continue;
        EXPECT_FALSE(child.destroyed()) << c.name;
        EXPECT_EQ(scene.find("child"), &child) << c.name;
        EXPECT_THAT(journal, ElementsAre("child.update", "child.update")) << c.name;
    }
}

}  // namespace
