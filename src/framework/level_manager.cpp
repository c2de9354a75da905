/*
 * Runs a fixed sequence at creation: register, choose content, build the level, announce it, then
 * listen for the start.
 */
#include "framework/level_manager.h"

#include "framework/game_flow_actions.h"
#include "framework/level_content.h"

namespace venue {

void LevelManager::onCreate() {
    registerInstance();
    Initialize();
}

void LevelManager::Initialize() {
    SetupLevelIndex();
    // The content is chosen first, so a creator that reads currentLevelType1Content finds it set.
    if (levelCreator) levelCreator->CreateLevel();
    GameFlowActions* hub = GameFlowActions::Instance(scene());
    if (!hub) {
        scene().platform().log.warning("LevelManager: no GameFlowActions in the scene");
        return;
    }
    hub->LevelCreated();
    // After the raise: nothing raised during creation reaches it.
    hub->onLevelStarted.add(*this, &LevelManager::onLevelStarted);
}

void LevelManager::SetupLevelIndex() {
    engine::Log& log = scene().platform().log;
    const int counter =
        LevelContent::counter(scene(), levelTypeValue(levelType), log, "LevelManager");
    // The counter has already been read here, so its warning can appear in test mode too.
    if (testMode) {
        currentLevelType1Content = levelType1ToTest;
        return;
    }
    // Counter 1 becomes position 0; counter 0 becomes -1, which pick treats as 0.
    currentLevelType1Content = LevelContent::pick(static_cast<long>(counter) - 1, allLevels,
                                                  repeatLevels, log, "LevelManager");
}

}  // namespace venue
