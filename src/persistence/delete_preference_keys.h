#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"

namespace venue {

// Placed in a scene by designers: resets the game's progress keys to 0 at start. Record files
// and the tutorial pile's count are left alone.
class DeletePreferenceKeys : public engine::Component {
public:
    static void declareFields(engine::Fields<DeletePreferenceKeys>&) {}
    void onStart() override;
};

}  // namespace venue
