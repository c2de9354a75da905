/*
 * Hands a touching entity tagged "Money" to the PlayerScript found in the parent chain; without
 * such a parent nothing happens.
 */
#include "money/money_taker_script.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "player/player_script.h"

namespace venue {

void MoneyTakerScript::onContactEnter(engine::Collider& other) {
    if (!other.entity().compareTag("Money")) return;
    if (PlayerScript* player = entity().getComponentInParent<PlayerScript>())
        player->TakePhysicalMoney(other.entity());
}

}  // namespace venue
