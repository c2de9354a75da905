#include "core/register_core.h"

#include "core/boolean_list.h"
#include "core/color_list.h"
#include "core/game_config.h"
#include "core/game_config_behaviour.h"
#include "core/level_type1.h"
#include "core/prefab_holder.h"
#include "core/runner_touch_config.h"
#include "core/string_list.h"
#include "core/swipe_config.h"

namespace venue {

void registerCoreTypes(engine::ComponentRegistry& registry) {
    registry.addAsset<GameConfig>("GameConfig");
    registry.addAsset<RunnerTouchConfig>("RunnerTouchConfig");
    registry.addAsset<SwipeConfig>("SwipeConfig");
    registry.addAsset<PrefabHolder>("PrefabHolder");
    registry.addAsset<LevelType1>("LevelType1");
    registry.addAsset<StringList>("StringList");
    registry.addAsset<BooleanList>("BooleanList");
    registry.addAsset<ColorList>("ColorList");
    registry.addComponent<GameConfigBehaviour>("GameConfigBehaviour");
}

}  // namespace venue
