#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/scene/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "framework/level_type.h"

namespace venue {

// Drives a slider up towards a target progress at fillSpeed units a second (never down; the
// last step may pass the target by one frame's step, within the slider's range) and colours the
// next-level marker when the level is completed. goalCount items fill the bar; it must be at
// least 1 (refused at load otherwise).
class ProgressBar : public engine::Component {
public:
    int goalCount = 1;
    float fillSpeed = 0.625f;
    engine::Color barForegroundColor{1, 1, 1, 1};
    engine::Ref<engine::Image> nextLevelBgImage;
    engine::Ref<engine::Slider> slider;

    void SetProgress(float newProgress) { targetProgress = newProgress; }
    void IncrementProgress(int incrementAmount);
    void FillNextLevelBar(LevelType levelType);
    void FillNextLevelBar();
    float target() const { return targetProgress; }

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    static void declareFields(engine::Fields<ProgressBar>& f);

private:
    float percentIncreasePerItem = 1;
    float targetProgress = 0;
    bool subscribed_ = false;
};

}  // namespace venue
