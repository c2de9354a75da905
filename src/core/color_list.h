#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace venue {

// Configuration asset: designer data, every value from the asset file.
class ColorList : public engine::Asset {
public:
    std::vector<engine::Color> items;  // colours cycled by the shared-material colour changer
    static void declareFields(engine::Fields<ColorList>& f) { f.add("items", &ColorList::items); }
};

}  // namespace venue
