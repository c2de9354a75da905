#pragma once

#include <vector>

#include "core/level_type1.h"
#include "core/non_persistent_singleton.h"
#include "engine/core/scene.h"
#include "engine/scene/fields.h"
#include "framework/game_flow_actions.h"
#include "framework/i_level_manager.h"
#include "framework/level_content.h"
#include "framework/level_type.h"

namespace venue {

// What Level2Manager and Level3Manager share; they differ only in their creator's type. Like
// LevelManager, but counter c is position c itself (so counter 1 picks allLevels[1]), and it has
// no flags and subscribes to nothing. Self is the named manager (its own singleton, its own
// scene type) and gives its name to the warnings as Self::kName.
template <class Self, class Creator>
class PlainLevelManager : public NonPersistentSingleton<Self>, public ILevelManager {
public:
    bool testMode = false;
    engine::Ref<LevelType1> levelType1ToTest;
    engine::Ref<Creator> levelCreator;
    LevelType levelType = LevelType::LevelType_1;
    std::vector<engine::Ref<LevelType1>> allLevels;
    std::vector<engine::Ref<LevelType1>> repeatLevels;
    engine::Ref<LevelType1> currentLevelType1Content;

    void onCreate() override {
        this->registerInstance();
        SetupLevelIndex();
        if (levelCreator) levelCreator->CreateLevel();
        if (GameFlowActions* hub = GameFlowActions::Instance(this->scene()))
            hub->LevelCreated();
        else
            log().warning(std::string(Self::kName) + ": no GameFlowActions in the scene");
    }

    void SetupLevelIndex() override {
        const int counter =
            LevelContent::counter(this->scene(), levelTypeValue(levelType), log(), Self::kName);
        if (testMode) {
            currentLevelType1Content = levelType1ToTest;
            return;
        }
        currentLevelType1Content =
            LevelContent::pick(counter, allLevels, repeatLevels, log(), Self::kName);
    }

    static void declareFields(engine::Fields<Self>& f) {
        f.add("testMode", &PlainLevelManager::testMode)
            .add("levelType1ToTest", &PlainLevelManager::levelType1ToTest)
            .add("levelCreator", &PlainLevelManager::levelCreator)
            .add("levelType", &PlainLevelManager::levelType)
            .add("allLevels", &PlainLevelManager::allLevels)
            .add("repeatLevels", &PlainLevelManager::repeatLevels);
    }

private:
    engine::Log& log() { return this->scene().platform().log; }
};

}  // namespace venue
