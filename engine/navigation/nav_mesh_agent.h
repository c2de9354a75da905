#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/navigation/nav_agent_id.h"
#include "engine/navigation/nav_agent_params.h"
#include "engine/scene/fields.h"

namespace engine {

class NavigationWorld;

// Walks its entity over the scene's navigation mesh. Each navigation step moves the entity to
// the agent's place on the mesh (lifted by `baseOffset`) and, with `updateRotation`, turns its
// yaw towards the way it walks. Moving the entity by other means puts the agent there (if
// that is on the mesh).
//
// The component's enabled flag is the agent's: a disabled agent leaves the mesh, stands
// still, is no obstacle to others and forgets its destination; enabled again, it is put back
// on the mesh where its entity stands.
//
// The mesh is built when first needed (by an agent's first query or the first navigation
// step), from the surfaces and obstacles then enabled. Queries on an agent that is not on the
// mesh read as nothing.
class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    static void declareFields(Fields<NavMeshAgent>& f);

    // Heads for the point of the mesh nearest to `target`. False when that point is off the
    // mesh, or the agent is disabled or not on the mesh. Giving the same target again keeps
    // the path.
    bool setDestination(Vec3 target);
    // The destination as snapped onto the mesh, if one is set.
    std::optional<Vec3> destination() const;
    // Forgets the destination; the agent stops where it is.
    void resetPath();
    // Distance left along the path (see NavCrowd::remainingDistance): 0 without a destination
    // and once there; the straight-line distance until the next navigation step plans the path.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;

    // A stopped agent stands still, keeping its destination; resume walks on to it. Kept
    // across disabling.
    void stop() { setIsStopped(true); }
    void resume() { setIsStopped(false); }
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped);

    float speed() const { return params_.speed; }
    void setSpeed(float speed);
    float stoppingDistance() const { return params_.stoppingDistance; }
    void setStoppingDistance(float distance);
    float acceleration() const { return params_.acceleration; }
    void setAcceleration(float acceleration);
    float angularSpeed() const { return params_.angularSpeed; }
    void setAngularSpeed(float degreesPerSecond);
    float radius() const { return params_.radius; }
    float height() const { return params_.height; }
    const NavAgentParams& params() const { return params_; }

    float baseOffset() const { return baseOffset_; }
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool on) { updateRotation_ = on; }

    Vec3 velocity() const;
    // Puts the agent (and its entity) at the point of the mesh nearest to `position`, keeping
    // its destination. False when that point is off the mesh.
    bool warp(Vec3 position);
    bool isOnNavMesh() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationWorld;

    NavigationWorld& world() const;

    NavAgentParams params_;
    float baseOffset_ = 0.0f;
    bool updateRotation_ = true;
    bool stopped_ = false;
    std::optional<Vec3> destination_;  // as asked, kept so a rebuilt mesh can plan it again

    // Kept by the navigation world.
    NavAgentId crowdId_;
    Vec3 lastPlaced_;           // entity position the world last wrote
    float lastHeading_ = 0.0f;  // yaw the world last wrote
    bool warnedOffMesh_ = false;
};

}  // namespace engine
