#pragma once

#include <vector>

#include "core/non_persistent_singleton.h"
#include "engine/scene/fields.h"
#include "framework/level_type.h"

namespace venue {

// The level framework's progress in the preference store: the overall level number
// ("CURRENT_LEVEL") and one counter per level type ("GAME_TYPE_0" ...), all counting from 1.
// - Read at creation (absent keys read 1). A stored value below 1 lies before the first level:
//   it is read as 1, with a warning.
// - On each completion while enabled: the overall level rises by one and the type's counter is
//   stored as the value read at creation plus one (two completions in one scene raise the
//   overall level by two and the counter by one), then the store is flushed.
// - At quit, when resetSaveFile is set: the four level keys are deleted and the log says
//   "Reset save file successful!".
// Created after GameFlowActions and before the level managers, which read its counters.
class SaveSystem : public NonPersistentSingleton<SaveSystem> {
public:
    bool resetSaveFile = false;
    std::vector<int> currentLevelsForEachGameType;
    int currentLevel = 1;
    bool levelCountIncreased = false;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onQuit() override;

    int executionOrder() const override { return -990; }
    static void declareFields(engine::Fields<SaveSystem>& f) {
        f.add("resetSaveFile", &SaveSystem::resetSaveFile);
    }

private:
    void LevelCompleted(LevelType levelType);
    int readLevelKey(const std::string& key) const;
};

}  // namespace venue
