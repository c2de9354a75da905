/*
 * Looks up the agent once, even if none is found, then re-sends the target's position each frame.
 */
#include "tools/navigation_test.h"

namespace venue {

void NavigationTest::onUpdate() {
    if (!agentTaken) {
        agent = engine::Ref<engine::NavMeshAgent>(entity().getComponent<engine::NavMeshAgent>());
        agentTaken = true;
    }
    if (agent && targetPoint) agent->setDestination(targetPoint->position());
}

}  // namespace venue
