#pragma once

#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace venue {

// Configuration asset: designer data, every value from the asset file.
class LevelType1 : public engine::Asset {
public:
    // Content of one level of the first level type; chosen by the level managers, not read.
    float playerMovementSpeed = 0;
    float levelLengthInSeconds = 0;
    static void declareFields(engine::Fields<LevelType1>& f) {
        f.add("playerMovementSpeed", &LevelType1::playerMovementSpeed)
            .add("levelLengthInSeconds", &LevelType1::levelLengthInSeconds);
    }
};

}  // namespace venue
