#pragma once

#include <vector>

#include "core/level_type1.h"
#include "core/non_persistent_singleton.h"
#include "engine/scene/fields.h"
#include "framework/i_level_manager.h"
#include "framework/level_creator.h"
#include "framework/level_type.h"

namespace venue {

// Picks the level's content from the stored counter of its level type (counting from 1, so
// counter c is position c - 1 of the progression: allLevels first, then repeatLevels cycled by
// the whole position), asks its creator to build the level and raises onLevelCreated. The
// three flags are state for the game built on the framework; they last one scene.
class LevelManager : public NonPersistentSingleton<LevelManager>, public ILevelManager {
public:
    bool testMode = false;
    engine::Ref<LevelType1> levelType1ToTest;
    engine::Ref<LevelCreator> levelCreator;
    LevelType levelType = LevelType::LevelType_1;
    std::vector<engine::Ref<LevelType1>> allLevels;
    std::vector<engine::Ref<LevelType1>> repeatLevels;
    engine::Ref<LevelType1> currentLevelType1Content;
    bool levelCompleted = false;
    bool gameOver = false;
    bool levelStarted = false;

    void onCreate() override;
    void SetupLevelIndex() override;

    static void declareFields(engine::Fields<LevelManager>& f) {
        f.add("testMode", &LevelManager::testMode)
            .add("levelType1ToTest", &LevelManager::levelType1ToTest)
            .add("levelCreator", &LevelManager::levelCreator)
            .add("levelType", &LevelManager::levelType)
            .add("allLevels", &LevelManager::allLevels)
            .add("repeatLevels", &LevelManager::repeatLevels);
    }

protected:
    virtual void Initialize();

private:
    void onLevelStarted() { levelStarted = true; }
};

}  // namespace venue
