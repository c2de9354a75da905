#include "apps/venue/scene_wiring.h"

#include "core/game_config_behaviour.h"
#include "core/game_manager.h"
#include "engine/core/scene.h"
#include "unlockables/unlockable_content_script.h"

namespace venue {

engine::LoadResult SceneWiring::check(const engine::Scene& scene, const std::string& file) {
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
    const std::string needing =
        "entity \"" + needsConfig->name() + "\", component " + needingType;
    if (inactiveConfig)
        return engine::LoadResult::failure(
            file + ": entity \"" + inactiveConfig->name() +
            "\", component GameConfigBehaviour: the entity is inactive, so the game's tuning "
            "is never registered (" + needing + " needs it)");
    return engine::LoadResult::failure(file + ": " + needing +
                                       ": needs a GameConfigBehaviour with the game's tuning "
                                       "in the scene, and there is none");
}

}  // namespace venue
