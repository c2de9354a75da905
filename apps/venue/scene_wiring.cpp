/*
 * Walks a loaded scene's entities and reports the first broken assumption as a fault that names
 * the file, entity, component and, where there is one, the field. Each check stands alone and only
 * reads the scene, and SceneWiring::check strings them together. Checks that concern the game
 * manager pass when the scene has none, so small scenes without the full game still load.
 * Components with references of their own test them in their checkReferences, and the template
 * here adds where the fault lies.
 */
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

// A fault of component `type` on `e` (of its `field`, unless empty).
engine::Status refuse(const std::string& file, const engine::Entity& e, const char* type,
                      const std::string& field, const std::string& what) {
    // The braces hold the place of the fault, from the file down to the field. An empty field
    // blames the component as a whole.
    return engine::Status::fault({file, e.name(), type, field}, what);
}

// The first component of type T in the scene whose references are incomplete.
template <class T>
engine::Status checkReferences(const engine::Scene& scene, const std::string& file,
                               const char* type) {
    // Every T on an entity is asked, not just the first, since an entity may carry several. The
    // component's check is not told where it sits, so within() adds the file, entity and type. T
    // needs a const checkReferences() that returns a Status.
    for (const auto& e : scene.entities())
        for (const T* c : e->getComponents<T>())
            if (engine::Status checked = c->checkReferences(); !checked)
                return checked.within({file, e->name(), type});
    return engine::Status::success();
}

// One pass gathers three facts: the first entity that needs the tuning, whether an active config
// exists, and the first inactive one. The verdict waits until the end because a config may come
// after the entity that needs it.
engine::Status checkTuning(const engine::Scene& scene, const std::string& file) {
    const engine::Entity* needsConfig = nullptr;
    const char* needingType = nullptr;
    const engine::Entity* inactiveConfig = nullptr;
    bool hasConfig = false;
    for (const auto& e : scene.entities()) {
        if (const GameConfigBehaviour* config = e->getComponent<GameConfigBehaviour>()) {
            // An unset cfg is refused at once, even on an inactive entity and even if nothing in
            // the scene needs the tuning.
            if (!config->cfg)
                return refuse(file, *e, "GameConfigBehaviour", "cfg",
                              "is not set (the game's tuning comes from it)");
            // Only a component on an active entity registers itself as the instance.
            if (e->activeInHierarchy())
                hasConfig = true;
            else if (!inactiveConfig)
                inactiveConfig = e.get();
        }
        // Only the first needing entity is kept for the message. This skip has to stay below the
        // config test, or configs later in the scene would be missed.
        if (needsConfig) continue;
        if (e->getComponent<GameManager>()) {
            needsConfig = e.get();
            needingType = "GameManager";
        } else if (e->getComponent<UnlockableContentScript>()) {
            needsConfig = e.get();
            needingType = "UnlockableContentScript";
        }
    }
    // A scene that needs no tuning passes with or without a config. One active config is enough,
    // even if others are inactive.
    if (!needsConfig || hasConfig) return engine::Status::success();
    // An inactive config is the likelier mistake to point at, so it is blamed before the needing
    // entity: a GameManager with only an inactive config gives a fault on the config's entity, and
    // with no config at all the fault is on the GameManager.
    if (inactiveConfig)
        return refuse(
            file, *inactiveConfig, "GameConfigBehaviour", "",
            "the entity is inactive, so the game's tuning is never registered (entity \"" +
                needsConfig->name() + "\", component " + needingType + " needs it)");
    return refuse(file, *needsConfig, needingType, "",
                  "needs a GameConfigBehaviour with the game's tuning in the scene, and there is "
                  "none");
}

// A floor-texture spot changes the game manager's floor pieces.
engine::Status checkFloorPieces(const engine::Scene& scene, const std::string& file) {
    // The floor pieces matter only if some pay spot changes them, so a scene without such a spot
    // may leave them incomplete.
    bool floorSpot = false;
    for (const auto& e : scene.entities())
        for (const UnlockableContentScript* s : e->getComponents<UnlockableContentScript>())
            floorSpot = floorSpot || s->kind() == UnlockableContentScript::Kind::GroundTexture;
    if (!floorSpot) return engine::Status::success();
    // The manager is looked up by its entity's name and then by component. If either is missing
    // there are no pieces to check.
    const engine::Entity* hub = scene.find("GameManager");
    const GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    if (!gm) return engine::Status::success();
    if (engine::Status checked = gm->checkFloorPieces(); !checked)
        return checked.within({file, hub->name(), "GameManager"});
    return engine::Status::success();
}

// Looks at every entity, active or not, and stops at the first that has a T.
template <class T>
bool hasAny(const engine::Scene& scene) {
    for (const auto& e : scene.entities())
        if (e->getComponent<T>()) return true;
    return false;
}

// Placed chairs seat a guest from the game manager's list (not in the follower variant), and the
// preparing room makes couples from its template at its creation point.
engine::Status checkGuestsAndCouples(const engine::Scene& scene, const std::string& file) {
    const engine::Entity* hub = scene.find("GameManager");
    const GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    if (!gm) return engine::Status::success();
    // Single chairs and slot groups count alike, as both lead to placed chairs that seat guests.
    const bool chairs = hasAny<ChairBaseScript>(scene) || hasAny<ChairSlotGroupScript>(scene);
    // In the follower variant the guest list is not used for chairs, so it may be empty or
    // incomplete there.
    if (chairs && !gm->cpiFollowerGuests) {
        if (gm->guestPrefabList.empty())
            return refuse(file, *hub, "GameManager", "guestPrefabList",
                          "is empty (a placed chair seats a guest from it)");
        if (engine::Status checked = allSet(gm->guestPrefabList, "guestPrefabList"); !checked)
            return checked.within({file, hub->name(), "GameManager"});
    }
    // This lies outside the chair test, so a preparing room needs both the couple template and its
    // creation point in the follower variant too.
    if (hasAny<PreparingRoomScript>(scene)) {
        if (!gm->civilCoupleParentPrefab)
            return refuse(file, *hub, "GameManager", "civilCoupleParentPrefab",
                          "is not set (the preparing room makes "
                          "couples from it)");
        if (!gm->civilCoupleParentCretionPos)
            return refuse(file, *hub, "GameManager", "civilCoupleParentCretionPos",
                          "is not set (where couples are made)");
    }
    return engine::Status::success();
}

// The extras' references: the mouse chases its lead point in their common parent's
// coordinates, and the navigation test steers its own entity's agent.
engine::Status checkExtras(const engine::Scene& scene, const std::string& file) {
    for (const auto& e : scene.entities()) {
        if (const MouseBrainScript* mouse = e->getComponent<MouseBrainScript>()) {
            // The pointer is tested before its parent is read, so an unset target gets its own
            // message.
            const engine::Entity* lead = mouse->itsTarget.get();
            if (!lead)
                return refuse(file, *e, "MouseBrainScript", "itsTarget",
                              "is not set (the lead point the mouse chases)");
            // The chase compares positions in the parent's coordinates, which only makes sense
            // when both have the same parent. The mouse itself would pass that test, so it is
            // ruled out separately: chasing itself it would have nowhere to go.
            if (lead->parent() != e->parent() || lead == e.get())
                return refuse(file, *e, "MouseBrainScript", "itsTarget",
                              "must be another entity with the mouse's parent (both move in "
                              "that parent's coordinates)");
        }
        if (const NavigationTest* test = e->getComponent<NavigationTest>()) {
            if (!test->targetPoint)
                return refuse(file, *e, "NavigationTest", "targetPoint",
                              "is not set (where the agent goes)");
            // The missing part is a component and not a reference, so the field is left empty.
            if (!e->getComponent<engine::NavMeshAgent>())
                return refuse(file, *e, "NavigationTest", "",
                              "needs a NavMeshAgent on its entity, and there is none");
        }
    }
    return engine::Status::success();
}

}  // namespace

// The list is built before the loop starts, so every check runs, in the order written, even when
// the first has already failed. A check therefore must not count on an earlier one having passed.
// The order only decides which fault is returned when there are several.
engine::Status SceneWiring::check(const engine::Scene& scene, const std::string& file) {
    for (engine::Status r :
         {checkTuning(scene, file), checkFloorPieces(scene, file),
          checkReferences<UnlockableContentScript>(scene, file, "UnlockableContentScript"),
          checkReferences<CapacityUpgradeParentScript>(scene, file, "CapacityUpgradeParentScript"),
          checkReferences<HiringAssistantParentScript>(scene, file, "HiringAssistantParentScript"),
          checkReferences<TutorialManager>(scene, file, "TutorialManager"),
          checkReferences<MoneyAreaScript>(scene, file, "MoneyAreaScript"),
          checkReferences<FollowerGuestCreatorScript>(scene, file, "FollowerGuestCreatorScript"),
          checkExtras(scene, file), checkGuestsAndCouples(scene, file)})
        if (!r.ok()) return r;
    return engine::Status::success();
}

}  // namespace venue
