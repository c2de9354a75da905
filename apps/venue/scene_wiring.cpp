#include "apps/venue/scene_wiring.h"

#include "chairs/chair_base_script.h"
#include "chairs/chair_slot_group_script.h"
#include "chairs/follower_guest_creator_script.h"
#include "core/game_config_behaviour.h"
#include "core/game_manager.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "money/money_area_script.h"
#include "tools/mouse_brain_script.h"
#include "tools/navigation_test.h"
#include "tutorial/tutorial_manager.h"
#include "unlockables/capacity_upgrade_parent_script.h"
#include "unlockables/hiring_assistant_parent_script.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/preparing_room_script.h"

namespace venue {
namespace {

engine::LoadResult refuse(const std::string& file, const engine::Entity& e, const char* type,
                          const FieldFault& fault) {
    return engine::LoadResult::failure(file + ": entity \"" + e.name() + "\", component " + type +
                                       ", field \"" + fault.field + "\": " + fault.what);
}

// The first component of type T in the scene whose references are incomplete.
template <class T>
engine::LoadResult checkReferences(const engine::Scene& scene, const std::string& file,
                                   const char* type) {
    for (const auto& e : scene.entities())
        for (const T* c : e->getComponents<T>())
            if (MaybeFieldFault fault = c->missingReference())
                return refuse(file, *e, type, *fault);
    return engine::LoadResult::success();
}

engine::LoadResult checkTuning(const engine::Scene& scene, const std::string& file) {
    const engine::Entity* needsConfig = nullptr;
    const char* needingType = nullptr;
    const engine::Entity* inactiveConfig = nullptr;
    bool hasConfig = false;
    for (const auto& e : scene.entities()) {
        if (const GameConfigBehaviour* config = e->getComponent<GameConfigBehaviour>()) {
            if (!config->cfg)
                return engine::LoadResult::failure(
                    file + ": entity \"" + e->name() +
                    "\", component GameConfigBehaviour, field \"cfg\": is not set (the game's "
                    "tuning comes from it)");
            // Only a component on an active entity registers itself as the instance.
            if (e->activeInHierarchy())
                hasConfig = true;
            else if (!inactiveConfig)
                inactiveConfig = e.get();
        }
        if (needsConfig) continue;
        if (e->getComponent<GameManager>()) {
            needsConfig = e.get();
            needingType = "GameManager";
        } else if (e->getComponent<UnlockableContentScript>()) {
            needsConfig = e.get();
            needingType = "UnlockableContentScript";
        }
    }
    if (!needsConfig || hasConfig) return engine::LoadResult::success();
    const std::string needing = "entity \"" + needsConfig->name() + "\", component " + needingType;
    if (inactiveConfig)
        return engine::LoadResult::failure(
            file + ": entity \"" + inactiveConfig->name() +
            "\", component GameConfigBehaviour: the entity is inactive, so the game's tuning "
            "is never registered (" +
            needing + " needs it)");
    return engine::LoadResult::failure(file + ": " + needing +
                                       ": needs a GameConfigBehaviour with the game's tuning "
                                       "in the scene, and there is none");
}

// A floor-texture spot changes the game manager's floor pieces.
engine::LoadResult checkFloorPieces(const engine::Scene& scene, const std::string& file) {
    bool floorSpot = false;
    for (const auto& e : scene.entities())
        for (const UnlockableContentScript* s : e->getComponents<UnlockableContentScript>())
            floorSpot = floorSpot || s->kind() == UnlockableContentScript::Kind::GroundTexture;
    if (!floorSpot) return engine::LoadResult::success();
    const engine::Entity* hub = scene.find("GameManager");
    const GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    if (!gm) return engine::LoadResult::success();
    if (MaybeFieldFault fault = gm->missingFloorPiece())
        return refuse(file, *hub, "GameManager", *fault);
    return engine::LoadResult::success();
}

template <class T>
bool hasAny(const engine::Scene& scene) {
    for (const auto& e : scene.entities())
        if (e->getComponent<T>()) return true;
    return false;
}

// Placed chairs seat a guest from the game manager's list (not in the follower variant), and the
// preparing room makes couples from its template at its creation point.
engine::LoadResult checkGuestsAndCouples(const engine::Scene& scene, const std::string& file) {
    const engine::Entity* hub = scene.find("GameManager");
    const GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    if (!gm) return engine::LoadResult::success();
    const bool chairs = hasAny<ChairBaseScript>(scene) || hasAny<ChairSlotGroupScript>(scene);
    if (chairs && !gm->cpiFollowerGuests) {
        if (gm->guestPrefabList.empty())
            return refuse(file, *hub, "GameManager",
                          {"guestPrefabList", "is empty (a placed chair seats a guest from it)"});
        if (MaybeFieldFault fault = firstUnsetEntry(gm->guestPrefabList, "guestPrefabList"))
            return refuse(file, *hub, "GameManager", *fault);
    }
    if (hasAny<PreparingRoomScript>(scene)) {
        if (!gm->civilCoupleParentPrefab)
            return refuse(file, *hub, "GameManager",
                          {"civilCoupleParentPrefab",
                           "is not set (the preparing room makes "
                           "couples from it)"});
        if (!gm->civilCoupleParentCretionPos)
            return refuse(file, *hub, "GameManager",
                          {"civilCoupleParentCretionPos", "is not set (where couples are made)"});
    }
    return engine::LoadResult::success();
}

// The extras' references: the mouse chases its lead point in their common parent's
// coordinates, and the navigation test steers its own entity's agent.
engine::LoadResult checkExtras(const engine::Scene& scene, const std::string& file) {
    for (const auto& e : scene.entities()) {
        if (const MouseBrainScript* mouse = e->getComponent<MouseBrainScript>()) {
            const engine::Entity* lead = mouse->itsTarget.get();
            if (!lead)
                return refuse(file, *e, "MouseBrainScript",
                              {"itsTarget", "is not set (the lead point the mouse chases)"});
            if (lead->parent() != e->parent() || lead == e.get())
                return refuse(file, *e, "MouseBrainScript",
                              {"itsTarget",
                               "must be another entity with the mouse's parent (both move in "
                               "that parent's coordinates)"});
        }
        if (const NavigationTest* test = e->getComponent<NavigationTest>()) {
            if (!test->targetPoint)
                return refuse(file, *e, "NavigationTest",
                              {"targetPoint", "is not set (where the agent goes)"});
            if (!e->getComponent<engine::NavMeshAgent>())
                return engine::LoadResult::failure(
                    file + ": entity \"" + e->name() +
                    "\", component NavigationTest: needs a NavMeshAgent on its entity, and "
                    "there is none");
        }
    }
    return engine::LoadResult::success();
}

}  // namespace

engine::LoadResult SceneWiring::check(const engine::Scene& scene, const std::string& file) {
    for (engine::LoadResult r :
         {checkTuning(scene, file), checkFloorPieces(scene, file),
          checkReferences<UnlockableContentScript>(scene, file, "UnlockableContentScript"),
          checkReferences<CapacityUpgradeParentScript>(scene, file, "CapacityUpgradeParentScript"),
          checkReferences<HiringAssistantParentScript>(scene, file, "HiringAssistantParentScript"),
          checkReferences<TutorialManager>(scene, file, "TutorialManager"),
          checkReferences<MoneyAreaScript>(scene, file, "MoneyAreaScript"),
          checkReferences<FollowerGuestCreatorScript>(scene, file, "FollowerGuestCreatorScript"),
          checkExtras(scene, file), checkGuestsAndCouples(scene, file)})
        if (!r.ok()) return r;
    return engine::LoadResult::success();
}

}  // namespace venue
