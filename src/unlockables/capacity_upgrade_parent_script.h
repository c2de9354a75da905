#pragma once

#include <vector>

#include "core/references_set.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace venue {

class UnlockableContentScript;

// The capacity upgrade area: a chain of capacity pay spots of which one is shown at a time.
// Buying the shown step (the spot itself raises the carried-chair capacity) shrinks it away and
// grows the next one in at 0.5 s to 0.75 s; the next step can be paid once it has grown. The area
// stays hidden (scale 0) until OpenCapacityUpgrade, which the first finished wedding calls.
//
// "capacityUpgradeLevel" is the 1-based number of the shown step: 0 (absent) becomes 1 at
// creation, and each purchase raises it by 1. A level past the list shows nothing. A shown step
// found already paid at creation (its record saved, a crash before the level was) is passed
// over: the level moves on to the first step that is still to be paid; the capacity it gave is
// not given again, since the player record may already hold it.
class CapacityUpgradeParentScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> CapacityUpgradeUnlockableList;  // in chain order

    static void declareFields(engine::Fields<CapacityUpgradeParentScript>& f);

    void onCreate() override;
    void onStart() override;

    // Called by the shown step when it has been paid; ignored while a step change is under way.
    void IncreaseCapacityUpgradeLevel();
    // Grows the hidden area back to its designed scale.
    void OpenCapacityUpgrade();

    // A step left unset or not a capacity pay spot (checked before play).
    engine::Status checkReferences() const;

    bool isHidden() const { return hidden_; }

private:
    // The step at a 1-based level, or null past either end of the list.
    engine::Entity* stepAt(int level) const;

    bool increasingControl = false;
    engine::Vec3 scaleTemp;
    bool hidden_ = false;
};

}  // namespace venue
