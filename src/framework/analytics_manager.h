#pragma once

#include "core/non_persistent_singleton.h"
#include "engine/scene/fields.h"

namespace venue {

// A placeholder where a game connects its analytics; this one sends nothing.
class AnalyticsManager : public NonPersistentSingleton<AnalyticsManager> {
public:
    void onStart() override {
        scene().platform().log.warning("Uncomment methods to enable analytics!");
    }
    static void declareFields(engine::Fields<AnalyticsManager>&) {}
};

}  // namespace venue
