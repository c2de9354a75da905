#pragma once

#include <vector>

#include "core/level_type1.h"
#include "core/non_persistent_singleton.h"
#include "engine/scene/fields.h"
#include "framework/i_level_manager.h"
#include "framework/level3_creator.h"
#include "framework/level_type.h"

namespace venue {

// Like LevelManager, but counter c is position c itself (so counter 1 picks allLevels[1]), and
// it has no flags and subscribes to nothing.
class Level3Manager : public NonPersistentSingleton<Level3Manager>, public ILevelManager {
public:
    bool testMode = false;
    engine::Ref<LevelType1> levelType1ToTest;
    engine::Ref<Level3Creator> levelCreator;
    LevelType levelType = LevelType::LevelType_1;
    std::vector<engine::Ref<LevelType1>> allLevels;
    std::vector<engine::Ref<LevelType1>> repeatLevels;
    engine::Ref<LevelType1> currentLevelType1Content;

    void onCreate() override;
    void SetupLevelIndex() override;

    static void declareFields(engine::Fields<Level3Manager>& f) {
        f.add("testMode", &Level3Manager::testMode)
            .add("levelType1ToTest", &Level3Manager::levelType1ToTest)
            .add("levelCreator", &Level3Manager::levelCreator)
            .add("levelType", &Level3Manager::levelType)
            .add("allLevels", &Level3Manager::allLevels)
            .add("repeatLevels", &Level3Manager::repeatLevels);
    }
};

}  // namespace venue
