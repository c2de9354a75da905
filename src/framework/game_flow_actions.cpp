/*
 * Turns level events into notifications for the scene's subscribers.
 */
#include "framework/game_flow_actions.h"

#include "framework/level_manager.h"

namespace venue {

void GameFlowActions::LevelStarted() {
    onLevelStarted.raise();
}

void GameFlowActions::LevelCreated() {
    onLevelCreated.raise();
}

void GameFlowActions::LevelCompleted(LevelType levelType) {
    // Set before raising, so a subscriber that reads levelCompleted while handling the
    // notification already finds it true.
    if (LevelManager* manager = LevelManager::Instance(scene())) manager->levelCompleted = true;
    onLevelCompleted.raise(levelType);
}

void GameFlowActions::LevelFailed() {
    if (LevelManager* manager = LevelManager::Instance(scene())) manager->gameOver = true;
    onLevelFailed.raise();
}

}  // namespace venue
