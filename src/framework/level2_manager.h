#pragma once

#include "framework/level2_creator.h"
#include "framework/plain_level_manager.h"

namespace venue {

// A plain level manager of its own scene type and singleton, building with a Level2Creator.
class Level2Manager : public PlainLevelManager<Level2Manager, Level2Creator> {
public:
    static constexpr const char* kName = "Level2Manager";
};

}  // namespace venue
