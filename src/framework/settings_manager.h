#pragma once

#include "core/non_persistent_singleton.h"
#include "engine/scene/fields.h"

namespace venue {

// Asks for 300 frames a second at creation. That is the display's rate only: the simulation
// keeps its fixed step, so per-frame speeds do not change with the display.
class SettingsManager : public NonPersistentSingleton<SettingsManager> {
public:
    static constexpr int kTargetFrameRate = 300;

    void onCreate() override {
        registerInstance();
        scene().platform().app.targetFrameRate = kTargetFrameRate;
    }
    static void declareFields(engine::Fields<SettingsManager>&) {}
};

}  // namespace venue
