#pragma once

#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace venue {

// Configuration asset: designer data, every value from the asset file.
class RunnerTouchConfig : public engine::Asset {
public:
    float sensitivity = 0;           // factor on the horizontal drag offset
    float horizontalClampValue = 0;  // the scaled offset is clamped to +/- this
    static void declareFields(engine::Fields<RunnerTouchConfig>& f) {
        f.add("sensitivity", &RunnerTouchConfig::sensitivity)
            .add("horizontalClampValue", &RunnerTouchConfig::horizontalClampValue);
    }
};

}  // namespace venue
