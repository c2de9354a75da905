/*
 * Maps the type names used in scene and asset files to their C++ classes, registering the
 * configuration assets first and the one component last.
 */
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

// Configuration assets take every value from their files: the code supplies none.
void registerCoreTypes(engine::ComponentRegistry& registry) {
    // One policy is shared by the asset registrations, so an asset added here should pass it as
    // well. GameConfigBehaviour is a component and takes none.
    constexpr auto all = engine::AssetFields::AllRequired;
    registry.addAsset<GameConfig>("GameConfig", all);
    registry.addAsset<RunnerTouchConfig>("RunnerTouchConfig", all);
    registry.addAsset<SwipeConfig>("SwipeConfig", all);
    registry.addAsset<PrefabHolder>("PrefabHolder", all);
    registry.addAsset<LevelType1>("LevelType1", all);
    registry.addAsset<StringList>("StringList", all);
    registry.addAsset<BooleanList>("BooleanList", all);
    registry.addAsset<ColorList>("ColorList", all);
    registry.addComponent<GameConfigBehaviour>("GameConfigBehaviour");
}

}  // namespace venue
