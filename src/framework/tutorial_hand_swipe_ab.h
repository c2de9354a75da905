#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/math/vec3.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/fields.h"

namespace venue {

// A hand that demonstrates a swipe: it shows up at the first waypoint (plus followOffset),
// glides through the others at movementSpeed, rests delayBeforeRestart seconds at the last one
// and starts again, until DisableTutorial. Waypoint positions are read every frame. Without
// waypoints it warns and stays hidden. Its entity carries the hand's mesh renderer.
class TutorialHandSwipeAB : public engine::Component {
public:
    static constexpr float kReachedSquaredDistance = 0.02f;

    float movementSpeed = 5;
    float delayBeforeRestart = 2.5f;
    engine::Vec3 followOffset;
    std::vector<engine::Ref<engine::Entity>> waypoints;

    void onStart() override;
    void onUpdate() override;

    void StartTutorial();
    void DisableTutorial();

    bool moving() const { return shouldMove; }
    int waypointIndex() const { return currentWaypointIndex; }

    static void declareFields(engine::Fields<TutorialHandSwipeAB>& f) {
        f.add("movementSpeed", &TutorialHandSwipeAB::movementSpeed)
            .add("delayBeforeRestart", &TutorialHandSwipeAB::delayBeforeRestart)
            .add("followOffset", &TutorialHandSwipeAB::followOffset)
            .add("waypoints", &TutorialHandSwipeAB::waypoints)
            .method("StartTutorial", &TutorialHandSwipeAB::StartTutorial)
            .method("DisableTutorial", &TutorialHandSwipeAB::DisableTutorial);
    }

private:
    void ProcessDelayTimer();
    void SetTargetPosition();
    void MoveToTargetPosition();
    bool HasReachedTarget() const;
    bool HasReachedLastWaypoint() const { return currentWaypointIndex == waypointCount; }
    engine::Vec3 waypointPosition(int index) const;

    bool shouldMove = false;
    engine::Ref<engine::MeshRenderer> mr;
    int waypointCount = 0;
    int currentWaypointIndex = 0;
    float timer = 0;
    engine::Vec3 currentTargetPosition;
};

}  // namespace venue
