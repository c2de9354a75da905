#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/preference_store.h"
#include "persistence/game_keys.h"
#include "tests/game/unlockables/spot_fixture.h"

namespace venue::testing {

// An area entity with a chain of pay-spot steps below it, all but the first inactive as the
// scene has them.
struct ChainFixture : SpotFixture {
    static constexpr int kStepPrice = 20;
    engine::Entity* area = nullptr;
    std::vector<Spot> steps;

    template <class Chain>
    Chain& addArea(const char* name, int stepCount, int firstId,
                   std::vector<engine::Ref<engine::Entity>> Chain::*list,
                   bool UnlockableContentScript::*kindFlag) {
        player->setPosition({50, 0, 50});
        area = &scene->createEntity(name);
        area->setLocalScale({1.5f, 1.5f, 1.5f});
        Chain& chain = area->addComponent<Chain>();
        steps.clear();
        for (int i = 0; i < stepCount; ++i) {
            Spot s = addSpot({0, 0, 0}, kStepPrice, firstId + i, area);
            s.script->*kindFlag = true;
            s.entity().setActive(i == 0);
            steps.push_back(s);
            (chain.*list).emplace_back(s.entity());
        }
        return chain;
    }

    void seedFirstWedding() { prefs->setInt(keys::kFirstWeddingFinished, 1); }

    // A run after the first wedding on a fresh data directory, as one case of a table starts:
    // the steps listed (0-based, their ids counted from firstId) saved as paid. Add the area
    // next, then start().
    void freshRunAfterFirstWedding(int firstId, const std::vector<int>& paidSteps) {
        std::filesystem::remove_all(dir.str());
        std::filesystem::create_directories(dir.str());
        openPrefs();
        buildScene();
        seedFirstWedding();
        for (int i : paidSteps) writeRecord(firstId + i, 0, kStepPrice);
    }
    int level(const char* key) const { return prefs->getInt(key); }

    // The 0-based index of the one step shown (active), -1 for none, -2 for more than one.
    int shownStep() const {
        int shown = -1;
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i].entity().activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    bool touchable(const Spot& s) const {
        return s.sign->getComponent<engine::Collider>()->enabled();
    }
};

}  // namespace venue::testing
