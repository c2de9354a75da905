#pragma once

#include <vector>

#include "core/level_type1.h"
#include "core/non_persistent_singleton.h"
#include "engine/scene/fields.h"
#include "framework/i_level_manager.h"
#include "framework/level2_creator.h"
#include "framework/level_type.h"

namespace venue {

// Like LevelManager, but counter c is position c itself (so counter 1 picks allLevels[1]), and
// it has no flags and subscribes to nothing.
class Level2Manager : public NonPersistentSingleton<Level2Manager>, public ILevelManager {
public:
    bool testMode = false;
    engine::Ref<LevelType1> levelType1ToTest;
    engine::Ref<Level2Creator> levelCreator;
    LevelType levelType = LevelType::LevelType_1;
    std::vector<engine::Ref<LevelType1>> allLevels;
    std::vector<engine::Ref<LevelType1>> repeatLevels;
    engine::Ref<LevelType1> currentLevelType1Content;

    void onCreate() override;
    void SetupLevelIndex() override;

    static void declareFields(engine::Fields<Level2Manager>& f) {
        f.add("testMode", &Level2Manager::testMode)
            .add("levelType1ToTest", &Level2Manager::levelType1ToTest)
            .add("levelCreator", &Level2Manager::levelCreator)
            .add("levelType", &Level2Manager::levelType)
            .add("allLevels", &Level2Manager::allLevels)
            .add("repeatLevels", &Level2Manager::repeatLevels);
    }
};

}  // namespace venue
