#pragma once

#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace venue {

// Configuration asset: designer data, every value from the asset file.
class GameConfig : public engine::Asset {
public:
    float playerSpeed = 0;             // distance moved per frame while the stick is pushed
    int maxChairCapacityToHold = 0;    // not read by any behaviour
    int moneyValue = 0;                // value of one money piece
    float chairProducingInterval = 0;  // not read by any behaviour
    static void declareFields(engine::Fields<GameConfig>& f) {
        f.add("playerSpeed", &GameConfig::playerSpeed)
            .add("maxChairCapacityToHold", &GameConfig::maxChairCapacityToHold)
            .add("moneyValue", &GameConfig::moneyValue)
            .add("chairProducingInterval", &GameConfig::chairProducingInterval);
    }
};

}  // namespace venue
