#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/storage/preference_store.h"
#include "framework/game_flow_actions.h"
#include "framework/save_system.h"
#include "tests/game/game_fixture.h"

namespace venue::testing {

// A framework scene on a fresh data directory: the hub first, then what a test adds; start()
// runs the creation steps. newScene() stands for a scene load within the same run.
struct FrameworkFixture : ::testing::Test {
    TempDir dir;
    engine::Platform platform;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Scene> scene;
    GameFlowActions* hub = nullptr;

    FrameworkFixture() {
        platform.dataPath = dir.str();
        platform.log.setCapture(true);
        prefs = std::make_unique<engine::PreferenceStore>(dir.str() + "/preferences.txt");
        platform.prefs = prefs.get();
        newScene();
    }
    ~FrameworkFixture() override { scene.reset(); }

    void newScene(bool withHub = true) {
        scene.reset();
        scene = std::make_unique<engine::Scene>(platform);
        hub = withHub ? &add<GameFlowActions>("GameFlowActions") : nullptr;
    }
    template <class T>
    T& add(const std::string& name) {
        return scene->createEntity(name).addComponent<T>();
    }
    engine::Entity& entity(const std::string& name, engine::Entity* parent = nullptr) {
        return scene->createEntity(name, parent);
    }
    void start() { scene->start(); }
    // Whole frames of 1/60 s covering `seconds`.
    void run(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) scene->update(kFrame);
    }
    bool warned(const std::string& fragment) const { return platform.log.contains(fragment); }
};

// Counts what the hub raises, in order.
class FlowJournal : public engine::Component {
public:
    std::vector<std::string> seen;
    void listen(GameFlowActions& hub) {
        hub.onLevelCreated.add(*this, &FlowJournal::Created);
        hub.onLevelStarted.add(*this, &FlowJournal::Started);
        hub.onLevelCompleted.add(*this, &FlowJournal::Completed);
        hub.onLevelFailed.add(*this, &FlowJournal::Failed);
    }
    void Created() { seen.push_back("created"); }
    void Started() { seen.push_back("started"); }
    void Completed(LevelType t) { seen.push_back(std::string("completed ") + levelTypeName(t)); }
    void Failed() { seen.push_back("failed"); }
};

}  // namespace venue::testing
