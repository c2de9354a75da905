#pragma once

#include <string>
#include <vector>

#include "core/level_type1.h"
#include "engine/core/object.h"

namespace engine {
class Log;
class Scene;
}  // namespace engine

namespace venue {

class SaveSystem;

// What the level creators write to the log for designers.
inline constexpr const char* kCreateLevelReminder =
    "Your create level logic here:Spawning prefabsPre-calculating variables etc.";

// The level managers' choice of content, shared by the three of them.
struct LevelContent {
    // The stored counter of one level type; 1 (with a warning) when the scene has no
    // SaveSystem to read it from.
    static int counter(const engine::Scene& scene, int levelType, engine::Log& log,
                       const char* manager);

    // The content at 0-based position n of the progression: allLevels[n] while n lies within
    // allLevels, else repeatLevels[n mod count], n being the whole position. An empty
    // repeatLevels past the end gives no content and a warning; a negative n counts as 0.
    static engine::Ref<LevelType1> pick(long n, const std::vector<engine::Ref<LevelType1>>& all,
                                        const std::vector<engine::Ref<LevelType1>>& repeat,
                                        engine::Log& log, const char* manager);
};

}  // namespace venue
