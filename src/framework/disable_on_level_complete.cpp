/*
 * Subscribes to the scene hub's completion notification on enable and removes the same handler on
 * disable; a scene without a hub leaves both without effect.
 */
#include "framework/disable_on_level_complete.h"

#include "engine/core/entity.h"
#include "framework/game_flow_actions.h"

namespace venue {

void DisableOnLevelComplete::onEnable() {
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
        hub->onLevelCompleted.add(*this, &DisableOnLevelComplete::OnLevelCompleted);
}

void DisableOnLevelComplete::onDisable() {
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
        hub->onLevelCompleted.remove(*this, &DisableOnLevelComplete::OnLevelCompleted);
}

}  // namespace venue
