#pragma once

#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace venue {

// Configuration asset: designer data, every value from the asset file.
class BooleanList : public engine::Asset {
public:
    std::vector<bool> items;  // one active flag per scene name
    static void declareFields(engine::Fields<BooleanList>& f) {
        f.add("items", &BooleanList::items);
    }
};

}  // namespace venue
