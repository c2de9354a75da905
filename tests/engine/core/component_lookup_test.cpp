#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/frame_length.h"

using engine::Component;
using engine::ComponentChange;
using engine::Entity;
using engine::FunctionTemplate;
using engine::Platform;
using engine::Scene;
using engine::SceneObserver;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using engine::testing::kFrame;

struct Shape : Component {};
struct Box : Shape {};
struct Crate : Box {};
struct Light : Component {};
struct Touchable {
    virtual ~Touchable() = default;
};
struct TouchButton : Component, Touchable {};

// Each case puts one component of a class on an entity and asks for another class: the answer
// must be the component exactly when its class is, or derives from, the one asked for, however
// often and in whatever order the pair is asked.
TEST(ComponentLookup, FindsByClassAndBaseClassOnly) {
    Platform platform;
    Scene scene(platform);
    Entity& box = scene.createEntity("box");
    Box& b = box.addComponent<Box>();
    Entity& shape = scene.createEntity("shape");
    Shape& s = shape.addComponent<Shape>();
    Entity& crate = scene.createEntity("crate");
    Crate& c = crate.addComponent<Crate>();
    Entity& button = scene.createEntity("button");
    TouchButton& bt = button.addComponent<TouchButton>();

    for (int round = 0; round < 2; ++round) {  // the second round answers from what it learned
        SCOPED_TRACE(round);
        EXPECT_EQ(box.getComponent<Box>(), &b);
        EXPECT_EQ(box.getComponent<Shape>(), &b);
        EXPECT_EQ(box.getComponent<Crate>(), nullptr);
        EXPECT_EQ(box.getComponent<Light>(), nullptr);
        EXPECT_EQ(shape.getComponent<Shape>(), &s);
        EXPECT_EQ(shape.getComponent<Box>(), nullptr);
        EXPECT_EQ(crate.getComponent<Shape>(), &c);
        EXPECT_EQ(crate.getComponent<Box>(), &c);
        EXPECT_EQ(button.getComponent<Touchable>(), static_cast<Touchable*>(&bt));
        EXPECT_EQ(box.getComponent<Touchable>(), nullptr);
        EXPECT_EQ(button.getComponent<Component>(), &bt);
    }
}

TEST(ComponentLookup, SkipsComponentsOnTheirWayOut) {
    Platform platform;
    Scene scene(platform);
    Entity& e = scene.createEntity("e");
    Box& first = e.addComponent<Box>();
    Box& second = e.addComponent<Box>();
    scene.start();
    scene.destroy(first);
    scene.update(kFrame);
    EXPECT_EQ(e.getComponent<Shape>(), &second);
    EXPECT_THAT(e.getComponents<Box>(), ElementsAre(&second));
}

struct IndexFixture : ::testing::Test {
    Platform platform;
    Scene scene{platform};
};

// The index lists what a walk over the scene's entities would meet, in the same order, as
// components come and go.
TEST_F(IndexFixture, KeepsSceneOrderAsComponentsComeAndGo) {
    Entity& a = scene.createEntity("a");
    Entity& b = scene.createEntity("b");
    Box& onB = b.addComponent<Box>();
    Shape& onA = a.addComponent<Shape>();
    EXPECT_THAT(scene.componentsOf<Shape>(), ElementsAre(&onA, &onB));
    EXPECT_THAT(scene.componentsOf<Box>(), ElementsAre(&onB));
    scene.start();

    // Added later to the older entity: it still comes first, as in a walk.
    Crate& late = a.addComponent<Crate>();
    Entity& c = scene.createEntity("c");
    Box& onC = c.addComponent<Box>();
    EXPECT_THAT(scene.componentsOf<Shape>(), ElementsAre(&onA, &late, &onB, &onC));
    EXPECT_THAT(scene.componentsOf<Box>(), ElementsAre(&late, &onB, &onC));

    // Inactive ones are listed; destroyed ones leave as their destruction begins.
    c.setActive(false);
    scene.destroy(b);
    scene.destroy(late);
    scene.update(kFrame);
    EXPECT_THAT(scene.componentsOf<Shape>(), ElementsAre(&onA, &onC));
    EXPECT_THAT(scene.componentsOf<Box>(), ElementsAre(&onC));
    EXPECT_THAT(scene.componentsOf<Light>(), IsEmpty());
}

// Writes every event it is told into a journal.
struct Journal : SceneObserver {
    std::vector<std::string> lines;
    static std::string nameOf(Component& c) { return c.entity().name(); }
    void componentAdded(Component& c) override { lines.push_back("added " + nameOf(c)); }
    void componentEnabled(Component& c) override { lines.push_back("enabled " + nameOf(c)); }
    void componentDisabled(Component& c) override { lines.push_back("disabled " + nameOf(c)); }
    void componentDestroyed(Component& c) override { lines.push_back("destroyed " + nameOf(c)); }
    void templateInstantiated(Entity& root) override {
        lines.push_back("instantiated " + root.name());
    }
    void componentChanged(Component& c, ComponentChange what) override {
        lines.push_back("changed " + nameOf(c) +
                        (what == ComponentChange::CameraPriority ? " priority" : " material"));
    }
};

TEST_F(IndexFixture, ObserversHearWhatHappens) {
    Journal journal;
    journal.watch(scene);
    Entity& lamp = scene.createEntity("lamp");
    Light& light = lamp.addComponent<Light>();
    scene.start();
    light.setEnabled(false);
    light.setEnabled(true);
    lamp.setActive(false);
    FunctionTemplate tmpl("piece", [](Scene& s, Entity* parent) -> Entity& {
        Entity& e = s.createEntity("piece", parent);
        e.addComponent<Box>();
        return e;
    });
    Entity& piece = scene.instantiate(tmpl);
    scene.notifyChanged(*piece.getComponent<Box>(), ComponentChange::RendererMaterial);
    scene.destroy(piece);
    scene.update(kFrame);
    EXPECT_THAT(journal.lines,
                ElementsAre("added lamp", "enabled lamp", "disabled lamp", "enabled lamp",
                            "disabled lamp", "added piece", "enabled piece", "instantiated piece",
                            "changed piece material", "disabled piece", "destroyed piece"));
}

// Either may go first: an observer leaves its scene as it goes, and a scene lets its observers
// go as it ends (after telling them of the teardown).
TEST(SceneObserverLifetime, EitherMayGoFirst) {
    Platform platform;
    auto journal = std::make_unique<Journal>();
    {
        Scene scene(platform);
        journal->watch(scene);
        scene.createEntity("e").addComponent<Light>();
        scene.start();
        {
            Journal early;
            early.watch(scene);
        }
        scene.update(kFrame);
    }
    EXPECT_EQ(journal->watched(), nullptr);
    EXPECT_THAT(journal->lines, ElementsAre("added e", "enabled e", "disabled e", "destroyed e"));
    journal.reset();
}

}  // namespace
