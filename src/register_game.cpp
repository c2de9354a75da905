/*
 * Fills the component registry with the game's component classes, each under the text name by
 * which scene and asset files ask for it, then tells the animator controllers which parameter
 * names the code drives. The core types go in first through registerCoreTypes, so one call covers
 * both sets, while the developer tools have their own function. A type has to be registered before
 * a scene that names it can be built from that name.
 */
#include "register_game.h"

#include "chairs/assistant_script.h"
#include "chairs/chair_base_script.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "chairs/follower_guest_creator_script.h"
#include "chairs/follower_guest_script.h"
#include "core/game_manager.h"
#include "core/register_core.h"
#include "engine/animation/animator_controller.h"
#include "money/money_area_script.h"
#include "money/money_script.h"
#include "money/money_taker_script.h"
#include "persistence/delete_preference_keys.h"
#include "player/player_script.h"
#include "tutorial/tutorial_manager.h"
#include "unlockables/capacity_upgrade_parent_script.h"
#include "unlockables/hiring_assistant_parent_script.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/carpet_roller.h"
#include "wedding/civil_couple_parent_script.h"
#include "wedding/door_swing.h"
#include "wedding/groom_and_bride_script.h"
#include "wedding/preparing_room_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {

void registerGameTypes(engine::ComponentRegistry& registry) {
    registerCoreTypes(registry);
    // The string is the key that content files carry and the template argument is the C++ class;
    // nothing ties the two together at compile time. A class can be renamed without touching
    // content as long as its string stays, but a changed string leaves scenes that hold the old
    // name without a match. A new component that scenes should name needs its own line here,
    // besides the include at the top.
    registry.addComponent<GameManager>("GameManager");
    registry.addComponent<PlayerScript>("PlayerScript");
    registry.addComponent<ChairBaseScript>("ChairBaseScript");
    registry.addComponent<ChairSlotGroupScript>("ChairSlotGroupScript");
    registry.addComponent<ChairScript>("ChairScript");
    registry.addComponent<PreparingRoomScript>("PreparingRoomScript");
    registry.addComponent<CivilCoupleParentScript>("CivilCoupleParentScript");
    registry.addComponent<WeddingTableScript>("WeddingTableScript");
    registry.addComponent<GroomAndBrideScript>("GroomAndBrideScript");
    registry.addComponent<CarpetRoller>("CarpetRoller");
    registry.addComponent<DoorSwing>("DoorSwing");
    registry.addComponent<MoneyAreaScript>("MoneyAreaScript");
    registry.addComponent<MoneyScript>("MoneyScript");
    registry.addComponent<MoneyTakerScript>("MoneyTakerScript");
    registry.addComponent<DeletePreferenceKeys>("DeletePreferenceKeys");
    registry.addComponent<UnlockableContentScript>("UnlockableContentScript");
    registry.addComponent<CapacityUpgradeParentScript>("CapacityUpgradeParentScript");
    registry.addComponent<HiringAssistantParentScript>("HiringAssistantParentScript");
    registry.addComponent<TutorialManager>("TutorialManager");
    registry.addComponent<FollowerGuestCreatorScript>("FollowerGuestCreatorScript");
    registry.addComponent<FollowerGuestScript>("FollowerGuestScript");
    registry.addComponent<AssistantScript>("AssistantScript");
    // Every animator parameter the game's code sets; a controller that waits on another name
    // would wait for ever, so content naming one is refused.
    engine::AnimatorController::declareParameters({"walk", "transport_walk", "carrying_to_idle",
                                                   "walking", "sit", "clap", "fall1", "fall2",
                                                   "kiss"});
}

}  // namespace venue
