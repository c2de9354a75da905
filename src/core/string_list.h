#pragma once

#include <string>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace venue {

// Configuration asset: designer data, every value from the asset file.
class StringList : public engine::Asset {
public:
    std::vector<std::string> items;  // scene names for the level loader
    static void declareFields(engine::Fields<StringList>& f) { f.add("items", &StringList::items); }
};

}  // namespace venue
