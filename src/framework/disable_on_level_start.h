#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"
#include "framework/level_type.h"

namespace venue {

// Hides its own entity on the level's start; listens only while enabled.
class DisableOnLevelStart : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
    static void declareFields(engine::Fields<DisableOnLevelStart>&) {}

private:
    void OnLevelStarted() { entity().setActive(false); }
};

}  // namespace venue
