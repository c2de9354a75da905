#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"

namespace venue {

// Developer key: N completes the level once for each level manager in the scene, in the order
// LevelManager, Level2Manager, Level3Manager (two managers, two completions). simulateWin and
// simulateFail are switches of the designer's editor, which this build does not have.
class TestControlBehaviour : public engine::Component {
public:
    bool simulateWin = false;
    bool simulateFail = false;

    void onUpdate() override;

    static void declareFields(engine::Fields<TestControlBehaviour>& f) {
        f.add("simulateWin", &TestControlBehaviour::simulateWin)
            .add("simulateFail", &TestControlBehaviour::simulateFail);
    }
};

}  // namespace venue
