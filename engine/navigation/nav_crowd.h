#pragma once

#include <memory>
#include <optional>

#include "engine/math/vec3.h"
#include "engine/navigation/nav_agent_id.h"
#include "engine/navigation/nav_agent_params.h"

namespace engine {

class NavMesh;

// Agents walking on a NavMesh, steering around walls, obstacles and one another. Agents are
// known by NavAgentId handles; asking about an id that names no agent of this crowd (the
// default id, a removed agent's, another crowd's) reads as nothing (0, a zero vector, false)
// and changes nothing.
//
// The crowd works on the mesh as it was when the crowd was made; it keeps that mesh alive, so
// rebuilding or destroying the NavMesh never pulls the floor from under its agents (make a new
// crowd to use a rebuilt mesh).
class NavCrowd {
public:
    explicit NavCrowd(const NavMesh& mesh, int maxAgents = 128);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Whether the crowd has a built mesh to walk on.
    bool isValid() const;

    // Adds an agent at the point of the mesh nearest to `position`, with a new id. The default id
    // (no agent) if that point is off the mesh (beyond its query extents), the crowd is full,
    // or there is no mesh.
    NavAgentId addAgent(const Vec3& position, const NavAgentParams& params = {});
    bool removeAgent(NavAgentId id);
    bool hasAgent(NavAgentId id) const;
    int agentCount() const;

    // Sends the agent towards the point of the mesh nearest to `target`. False, and nothing
    // changes, when that point is off the mesh or the agent is disabled. A destination that
    // cannot be reached leads to the nearest reachable point. Setting the same destination
    // again keeps the path.
    bool setDestination(NavAgentId id, const Vec3& target);
    // The snapped destination, if one is set.
    std::optional<Vec3> destination(NavAgentId id) const;
    // Forgets the destination; the agent stops.
    void clearDestination(NavAgentId id);
    // A path to the destination has been planned (it may end short of an unreachable one).
    bool hasPath(NavAgentId id) const;
    // A destination is set but its path is planned only at the next update.
    bool pathPending(NavAgentId id) const;
    // Distance left to walk to the destination (or to the end of a path that stops short of
    // it), measured horizontally along the path's corners:
    // - 0 without a destination, and once at the destination (within 5 cm);
    // - an agent that halted at its stopping distance reads what is left, at most that;
    // - while the path is pending, the straight-line distance to the destination.
    float remainingDistance(NavAgentId id) const;

    // A stopped agent stands still but keeps its destination and path; resume walks on.
    void stop(NavAgentId id);
    void resume(NavAgentId id);
    bool isStopped(NavAgentId id) const;

    // A disabled agent leaves the crowd: it does not move, others do not steer around it, and
    // it forgets its destination. Enabling puts it back on the mesh where it was; false (and
    // it stays disabled) if that is no longer on the mesh.
    bool setEnabled(NavAgentId id, bool enabled);
    bool isEnabled(NavAgentId id) const;

    void setSpeed(NavAgentId id, float speed);
    float speed(NavAgentId id) const;
    void setStoppingDistance(NavAgentId id, float distance);
    float stoppingDistance(NavAgentId id) const;
    void setAcceleration(NavAgentId id, float acceleration);
    void setAngularSpeed(NavAgentId id, float degreesPerSecond);
    // All of the agent's parameters at once (values out of range are clamped).
    void setParams(NavAgentId id, const NavAgentParams& params);
    const NavAgentParams* params(NavAgentId id) const;

    Vec3 position(NavAgentId id) const;
    Vec3 velocity(NavAgentId id) const;
    // Yaw in degrees [0, 360) that the agent faces; it turns towards its velocity.
    float heading(NavAgentId id) const;
    void setHeading(NavAgentId id, float yawDegrees);
    // Moves the agent at once to the point of the mesh nearest to `position`, keeping its
    // destination. False (and it stays) when that point is off the mesh.
    bool warp(NavAgentId id, const Vec3& position);

    // Plans paths, steers and moves every enabled agent by `dt` seconds.
    void update(float dt);

private:
    struct Impl;
    struct Agent;

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
