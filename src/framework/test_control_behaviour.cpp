/*
 * Polls one key and passes completions to the GameFlowActions hub, using the levelType of each
 * manager it finds.
 */
#include "framework/test_control_behaviour.h"

#include "engine/core/scene.h"
#include "framework/game_flow_actions.h"
#include "framework/level2_manager.h"
#include "framework/level3_manager.h"
#include "framework/level_manager.h"

namespace venue {

void TestControlBehaviour::onUpdate() {
    if (!scene().platform().input.keyDown("N")) return;
    GameFlowActions* hub = GameFlowActions::Instance(scene());
    // Without a hub there is nothing to report to, so the key has no effect.
    if (!hub) return;
    if (LevelManager* m = LevelManager::Instance(scene())) hub->LevelCompleted(m->levelType);
    if (Level2Manager* m = Level2Manager::Instance(scene())) hub->LevelCompleted(m->levelType);
    if (Level3Manager* m = Level3Manager::Instance(scene())) hub->LevelCompleted(m->levelType);
}

}  // namespace venue
