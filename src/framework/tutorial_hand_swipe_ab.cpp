/*
 * Moves a hand along waypoints in a loop driven by shouldMove and currentWaypointIndex.
 * StartTutorial puts the hand on the first waypoint and resets that state; updates then pick a
 * target and step towards it. Once the index equals the waypoint count, updates only run the delay
 * timer, which calls StartTutorial again.
 */
#include "framework/tutorial_hand_swipe_ab.h"

#include <cmath>

#include "engine/core/scene.h"

namespace venue {

void TutorialHandSwipeAB::onStart() {
    mr = engine::Ref<engine::MeshRenderer>(entity().getComponent<engine::MeshRenderer>());
    // Hidden until StartTutorial has found waypoints and placed the hand.
    if (mr) mr->setEnabled(false);
    shouldMove = false;
    StartTutorial();
}

// A waypoint that has gone keeps the hand where it is.
engine::Vec3 TutorialHandSwipeAB::waypointPosition(int index) const {
    const engine::Entity* w = waypoints[static_cast<size_t>(index)].get();
    // The callers add followOffset to the result, so it is subtracted here to arrive back at the
    // entity's present position.
    return w ? w->position() : entity().position() - followOffset;
}

void TutorialHandSwipeAB::StartTutorial() {
    if (waypoints.empty()) {
        scene().platform().log.warning("Please provide waypoints to TutorialHand!");
        return;
    }
    entity().setPosition(waypointPosition(0) + followOffset);
    waypointCount = static_cast<int>(waypoints.size());
    // The hand already stands on waypoint 0, so the next target is 1. With a single waypoint this
    // equals the count at once and only the restart delay runs.
    currentWaypointIndex = 1;
    timer = 0;
    shouldMove = true;
    if (mr) mr->setEnabled(true);
}

void TutorialHandSwipeAB::DisableTutorial() {
    shouldMove = false;
    entity().setActive(false);
}

void TutorialHandSwipeAB::onUpdate() {
    if (!shouldMove) return;
    if (currentWaypointIndex == waypointCount) {
        ProcessDelayTimer();
        return;
    }
    SetTargetPosition();
    MoveToTargetPosition();
}

void TutorialHandSwipeAB::ProcessDelayTimer() {
    timer += deltaTime();
    if (timer >= delayBeforeRestart) StartTutorial();
}

void TutorialHandSwipeAB::SetTargetPosition() {
    currentTargetPosition = waypointPosition(currentWaypointIndex);
    if (!HasReachedTarget()) return;
    ++currentWaypointIndex;
    // After the last waypoint there is no next entry to read; the index now equals the count,
    // which also stops MoveToTargetPosition.
    if (currentWaypointIndex < waypointCount)
        currentTargetPosition = waypointPosition(currentWaypointIndex);
}

bool TutorialHandSwipeAB::HasReachedTarget() const {
    const engine::Vec3 d = entity().position() - (currentTargetPosition + followOffset);
    // Compares squared lengths to avoid a square root; 0.02 squared units is a distance of about
    // 0.14.
    return d.x * d.x + d.y * d.y + d.z * d.z < kReachedSquaredDistance;
}

void TutorialHandSwipeAB::MoveToTargetPosition() {
    if (HasReachedLastWaypoint()) return;
    const engine::Vec3 from = entity().position();
    const engine::Vec3 to = currentTargetPosition + followOffset;
    const engine::Vec3 d = to - from;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = movementSpeed * deltaTime();
    // At speed 5 and a 0.02 s frame the step is 0.1: from 0.4 away the hand covers a quarter of
    // the way, and from 0.1 or less it lands on the target instead of overshooting. The zero test
    // keeps the division defined.
    entity().setPosition(distance <= step || distance == 0 ? to : from + d * (step / distance));
}

}  // namespace venue
