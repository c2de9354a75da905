/*
 * Subscribes to the scene hub's failure notification on enable and removes the same handler on
 * disable; without a hub, both do nothing.
 */
#include "framework/disable_on_fail.h"

#include "engine/core/entity.h"
#include "framework/game_flow_actions.h"

namespace venue {

void DisableOnFail::onEnable() {
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
        hub->onLevelFailed.add(*this, &DisableOnFail::OnLevelFailed);
}

void DisableOnFail::onDisable() {
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
        hub->onLevelFailed.remove(*this, &DisableOnFail::OnLevelFailed);
}

}  // namespace venue
