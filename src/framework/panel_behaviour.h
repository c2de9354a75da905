#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace venue {

// The opening animation of a UI panel, played each time its entity becomes active: the panel
// background fades in while every listed image and text grows from initialScaleAmount of its
// resting scale and fades in to its resting alpha, all over openTime; when the background's
// fade ends the panel takes pointer input again and NextBtn is shown. The resting state is
// taken once, at creation. initialScaleAmount is clamped to [0.01, 1].
// Reopened during a fade, the earlier fades are stopped, so their completion cannot show the
// next button before the new opening ends.
class PanelBehaviour : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Ref<engine::Text>> texts;
    engine::Ref<engine::Image> panel;
    float openTime = 0.5f;
    float initialScaleAmount = 0.5f;
    engine::Ref<engine::Entity> NextBtn;

    void onCreate() override;
    void onEnable() override { OpenPanel(); }

    void ScaleAndAlphaChange();
    void OpenAnimations();
    void OpenPanel();

    static void declareFields(engine::Fields<PanelBehaviour>& f);

private:
    // Element i: images first, then texts.
    engine::Graphic* element(size_t i) const;
    size_t elementCount() const { return images.size() + texts.size(); }

    std::vector<engine::Vec3> initialScales;
    std::vector<float> initialAlphas;
    float panelAlpha = 1;
};

}  // namespace venue
