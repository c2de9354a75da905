#pragma once

#include "core/game_config.h"
#include "core/non_persistent_singleton.h"
#include "core/prefab_holder.h"
#include "core/runner_touch_config.h"
#include "core/swipe_config.h"
#include "engine/scene/fields.h"

namespace venue {

// Holds the configuration assets of the scene: the game's tuning is
// GameConfigBehaviour::Instance(scene())->cfg, read by any component of the scene.
class GameConfigBehaviour : public NonPersistentSingleton<GameConfigBehaviour> {
public:
    engine::Ref<GameConfig> cfg;
    engine::Ref<RunnerTouchConfig> runnerTouchCfg;
    engine::Ref<SwipeConfig> swipeConfig;
    engine::Ref<PrefabHolder> prefabs;

    static void declareFields(engine::Fields<GameConfigBehaviour>& f) {
        f.add("cfg", &GameConfigBehaviour::cfg)
            .add("runnerTouchCfg", &GameConfigBehaviour::runnerTouchCfg)
            .add("swipeConfig", &GameConfigBehaviour::swipeConfig)
            .add("prefabs", &GameConfigBehaviour::prefabs);
    }
};

}  // namespace venue
