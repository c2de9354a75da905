#pragma once

#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace venue {

// Configuration asset: designer data, every value from the asset file.
class SwipeConfig : public engine::Asset {
public:
    float dragDistanceThreshold = 0;  // not read by any behaviour
    static void declareFields(engine::Fields<SwipeConfig>& f) {
        f.add("dragDistanceThreshold", &SwipeConfig::dragDistanceThreshold);
    }
};

}  // namespace venue
