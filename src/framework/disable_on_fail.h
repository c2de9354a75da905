#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"
#include "framework/level_type.h"

namespace venue {

// Hides its own entity on a failure; listens only while enabled.
class DisableOnFail : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
    static void declareFields(engine::Fields<DisableOnFail>&) {}

private:
    void OnLevelFailed() { entity().setActive(false); }
};

}  // namespace venue
