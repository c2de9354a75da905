#include "apps/venue/scene_wiring.h"

#include "core/game_config_behaviour.h"
#include "core/game_manager.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "tools/mouse_brain_script.h"
#include "tools/navigation_test.h"
#include "unlockables/unlockable_content_script.h"

namespace venue {
namespace {

engine::LoadResult refuse(const std::string& file, const engine::Entity& e, const char* type,
                          const std::string& what) {
    return engine::LoadResult::failure(file + ": entity \"" + e.name() + "\", component " + type +
                                       what);
}

// The extras' references: the mouse chases its lead point in their common parent's
// coordinates, and the navigation test steers its own entity's agent.
engine::LoadResult checkExtras(const engine::Entity& e, const std::string& file) {
    if (const MouseBrainScript* mouse = e.getComponent<MouseBrainScript>()) {
        const engine::Entity* lead = mouse->itsTarget.get();
        if (!lead)
            return refuse(file, e, "MouseBrainScript",
                          ", field \"itsTarget\": is not set (the lead point the mouse chases)");
        if (lead->parent() != e.parent() || lead == &e)
            return refuse(file, e, "MouseBrainScript",
                          ", field \"itsTarget\": must be another entity with the mouse's "
                          "parent (both move in that parent's coordinates)");
    }
    if (const NavigationTest* test = e.getComponent<NavigationTest>()) {
        if (!test->targetPoint)
            return refuse(file, e, "NavigationTest",
                          ", field \"targetPoint\": is not set (where the agent goes)");
        if (!e.getComponent<engine::NavMeshAgent>())
            return refuse(file, e, "NavigationTest",
                          ": needs a NavMeshAgent on its entity, and there is none");
    }
    return engine::LoadResult::success();
}

}  // namespace

engine::LoadResult SceneWiring::check(const engine::Scene& scene, const std::string& file) {
    const engine::Entity* needsConfig = nullptr;
    const char* needingType = nullptr;
    bool hasConfig = false;
    for (const auto& e : scene.entities()) {
        if (engine::LoadResult extras = checkExtras(*e, file); !extras.ok) return extras;
        if (const GameConfigBehaviour* config = e->getComponent<GameConfigBehaviour>()) {
            if (!config->cfg)
                return engine::LoadResult::failure(
                    file + ": entity \"" + e->name() +
                    "\", component GameConfigBehaviour, field \"cfg\": is not set (the game's "
                    "tuning comes from it)");
            hasConfig = true;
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
    if (needsConfig && !hasConfig)
        return engine::LoadResult::failure(file + ": entity \"" + needsConfig->name() +
                                           "\", component " + needingType +
                                           ": needs a GameConfigBehaviour with the game's tuning "
                                           "in the scene, and there is none");
    return engine::LoadResult::success();
}

}  // namespace venue
