#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/fields.h"

namespace venue {

// Sends its entity's navigation agent to `targetPoint` every frame, so that the agent follows a
// moving target: a check that the walkable mesh and the agent work. Takes the agent at its
// first frame; without an agent or a target it does nothing.
class NavigationTest : public engine::Component {
public:
    engine::Ref<engine::Entity> targetPoint;

    static void declareFields(engine::Fields<NavigationTest>& f) {
        f.add("targetPoint", &NavigationTest::targetPoint);
    }

    void onUpdate() override;

private:
    engine::Ref<engine::NavMeshAgent> agent;
    bool agentTaken = false;
};

}  // namespace venue
