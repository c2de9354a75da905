/*
 * Sets up the level at creation in a fixed order: register, choose content, build, announce.
 */
#include "framework/level2_manager.h"

#include "framework/game_flow_actions.h"
#include "framework/level_content.h"

namespace venue {

void Level2Manager::onCreate() {
    RegisterInstance();
    SetupLevelIndex();
    // Runs after SetupLevelIndex, so the content is already chosen when building starts.
    if (levelCreator) levelCreator->CreateLevel();
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
        hub->LevelCreated();
    else
        scene().platform().log.warning("Level2Manager: no GameFlowActions in the scene");
}

void Level2Manager::SetupLevelIndex() {
    engine::Log& log = scene().platform().log;
    const int counter =
        LevelContent::counter(scene(), levelTypeValue(levelType), log, "Level2Manager");
    if (testMode) {
        // Test mode bypasses pick(), so allLevels and repeatLevels play no part in the choice.
        currentLevelType1Content = levelType1ToTest;
        return;
    }
    currentLevelType1Content =
        LevelContent::pick(counter, allLevels, repeatLevels, log, "Level2Manager");
}

}  // namespace venue
