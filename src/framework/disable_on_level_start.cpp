/*
 * Ties the level-start subscription to the enabled state: added on enable, removed on disable with
 * the same handler, and skipped when the scene has no hub.
 */
#include "framework/disable_on_level_start.h"

#include "engine/core/entity.h"
#include "framework/game_flow_actions.h"

namespace venue {

void DisableOnLevelStart::onEnable() {
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
        hub->onLevelStarted.add(*this, &DisableOnLevelStart::OnLevelStarted);
}

void DisableOnLevelStart::onDisable() {
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
        hub->onLevelStarted.remove(*this, &DisableOnLevelStart::OnLevelStarted);
}

}  // namespace venue
