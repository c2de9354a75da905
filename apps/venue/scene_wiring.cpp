#include "apps/venue/scene_wiring.h"

#include "core/game_config_behaviour.h"
#include "core/game_manager.h"
#include "engine/core/scene.h"
#include "unlockables/unlockable_content_script.h"

namespace venue {

engine::LoadResult SceneWiring::check(const engine::Scene& scene, const std::string& file) {
    const engine::Entity* needsConfig = nullptr;
    const char* needingType = nullptr;
    bool hasConfig = false;
    for (const auto& e : scene.entities()) {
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
