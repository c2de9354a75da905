#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/fields.h"

namespace venue {

// At its first frame gives the background the material of the overall level:
// bgMaterials[(level / levelCountToChangeColor) mod count], so it changes every
// levelCountToChangeColor levels and cycles. levelCountToChangeColor must be at least 1
// (refused at load otherwise); an empty list changes nothing.
class BackgroundColorChange : public engine::Component {
public:
    int levelCountToChangeColor = 1;
    engine::Ref<engine::MeshRenderer> mr;
    std::vector<engine::Ref<engine::Material>> bgMaterials;

    void onStart() override;

    static void declareFields(engine::Fields<BackgroundColorChange>& f);
};

}  // namespace venue
