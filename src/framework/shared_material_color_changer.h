#pragma once

#include "core/color_list.h"
#include "engine/core/component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/fields.h"

namespace venue {

// At its first frame sets the "_BaseColor" of the holder's shared material (so of every
// renderer sharing it) to colors[level mod count]. The colour list must hold at least one
// colour (refused at load otherwise). updateColor is a switch of the designer's editor, which
// this build does not have.
class SharedMaterialColorChanger : public engine::Component {
public:
    static const int BaseColor;

    bool updateColor = false;
    engine::Ref<engine::MeshRenderer> sharedMaterialHolder;
    engine::Ref<ColorList> colors;

    void onStart() override;

    static void declareFields(engine::Fields<SharedMaterialColorChanger>& f);

private:
    int colorCounter = 0;
};

}  // namespace venue
