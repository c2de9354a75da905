#pragma once

#include <string>

#include "engine/core/status.h"
#include "engine/scene/data_value.h"
#include "engine/scene/load_context.h"
#include "engine/scene/value_shape.h"

namespace venue {

// The level type (game mode) a level manager runs; its value indexes the per-type counters.
enum class LevelType { LevelType_1 = 0, LevelType_2 = 1, LevelType_3 = 2 };
inline constexpr int kLevelTypeCount = 3;

inline int levelTypeValue(LevelType type) {
    return static_cast<int>(type);
}
const char* levelTypeName(LevelType type);

// Scene files name it: "LevelType_1", "LevelType_2" or "LevelType_3".
engine::Status readValue(const engine::DataValue& v, LevelType& out,
                         const engine::LoadContext& ctx);
engine::ValueShape shapeOf(engine::ShapeTag<LevelType>);

}  // namespace venue
