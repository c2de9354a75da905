#pragma once

#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace venue {

// Configuration asset: designer data, every value from the asset file.
class PrefabHolder : public engine::Asset {
public:
    engine::TemplateRef winParticle;  // not read by any behaviour
    static void declareFields(engine::Fields<PrefabHolder>& f) {
        f.add("winParticle", &PrefabHolder::winParticle);
    }
};

}  // namespace venue
