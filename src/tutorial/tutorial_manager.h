#pragma once

#include <vector>

#include "core/references_set.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/fields.h"

namespace venue {

// The arrows of the first run: one arrow at a time bobs over the place of the next action.
// Others report that the shown arrow's step is done (PassToOtherArrow); after the last arrow the
// manager's entity switches itself off. The tutorial runs while that entity is active, and
// every caller checks IsRunning() first.
//
// "isTutorialCompleted" is stored as 1 when the tutorial starts, not when it ends, so a first
// run cut short never shows it again. With no arrows the tutorial starts and ends at once.
class TutorialManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> tutorialArrowList;  // in the order of the steps

    static void declareFields(engine::Fields<TutorialManager>& f);

    void onStart() override;

    // The step of the shown arrow is done: hide it and show the next.
    void PassToOtherArrow();

    // An arrow left unset in the list (checked before play).
    engine::Status checkReferences() const {
        return allSet(tutorialArrowList, "tutorialArrowList");
    }

    int arrowIndex() const { return arrowCursor; }
    // A null or inactive manager is not running.
    static bool isRunning(const TutorialManager* manager);

private:
    void showArrow();

    int arrowCursor = 0;
};

}  // namespace venue
