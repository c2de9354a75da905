#pragma once

#include "framework/level3_creator.h"
#include "framework/plain_level_manager.h"

namespace venue {

// A plain level manager of its own scene type and singleton, building with a Level3Creator.
class Level3Manager : public PlainLevelManager<Level3Manager, Level3Creator> {
public:
    static constexpr const char* kName = "Level3Manager";
};

}  // namespace venue
