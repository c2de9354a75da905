#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"
#include "framework/level_type.h"

namespace venue {

// Hides its own entity on a completion; listens only while enabled.
class DisableOnLevelComplete : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
    static void declareFields(engine::Fields<DisableOnLevelComplete>&) {}

private:
    void OnLevelCompleted(LevelType) { entity().setActive(false); }
};

}  // namespace venue
