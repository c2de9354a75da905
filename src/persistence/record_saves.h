#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_system.h"

namespace venue {

// What the record saves of one scene keep between saves: the bytes of the last record (reused,
// as the player record is saved on every moving frame) and the files whose last save failed,
// each warned about once until a save of it succeeds. Owned by the scene, so a later scene or
// another game session starts clean and warns afresh.
struct RecordSaves : engine::SceneSystem {
    std::vector<uint8_t> buffer;
    std::set<std::string> failingFiles;
};

}  // namespace venue
