#pragma once

#include <vector>

#include "core/references_set.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace venue {

class GameManager;

// The hiring area: a chain of hiring pay spots of which one is shown at a time. Buying the
// shown step creates the assistant of the same place in GameManager::assistantList at the mark,
// shrinks the step away and grows the next one in at 0.5 s to 0.75 s. The area stays hidden
// (scale 0), with no step switched and nobody hired, until OpenHiringAssistantArea, which the
// first finished wedding calls.
//
// "hiredAssistantLevel" is the 1-based number of the shown step; level - 1 assistants are hired
// and re-created at every run, in a row along world x one unit apart from the mark. 0 (absent)
// becomes 1 at creation. The chain reads past neither the step list nor the templates: a missing
// step is not shown, a missing template hires nobody. A shown step found already paid at
// creation (its record saved, a crash before the level was) counts as bought: the level moves
// on and its assistant is re-created with the others.
class HiringAssistantParentScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> HiringAssistantUnlockableList;  // in chain order
    engine::Ref<engine::Entity> assistantInstanstiatePositionRef;  // where assistants appear

    static void declareFields(engine::Fields<HiringAssistantParentScript>& f);

    void onCreate() override;
    void onStart() override;

    // Called by the shown step when it has been paid; ignored while a step change is under way.
    void IncreaseHiredAssistantLevel();
    // Grows the hidden area back to its designed scale.
    void OpenHiringAssistantArea();

    // A step left unset or not a hiring pay spot, or no mark for the assistants (checked before
    // play).
    engine::Status checkReferences() const;

    bool isHidden() const { return hidden_; }
    // The assistants this chain created in this run that still exist.
    int hiredCount() const;

private:
    engine::Entity* stepAt(int level) const;
    // A copy of the template at `index` at the mark plus `offset`; nobody without one.
    void hire(size_t index, engine::Vec3 offset);

    engine::Ref<GameManager> gameManScr;
    bool hiringControl = false;
    engine::Vec3 scaleTemp;
    bool hidden_ = false;
    std::vector<engine::Ref<engine::Entity>> hired_;
};

}  // namespace venue
