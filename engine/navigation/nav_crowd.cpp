#include "engine/navigation/nav_crowd.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "engine/math/angles.h"
#include "engine/navigation/impl/nav_mesh_data.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {
namespace {

using impl::DtPoint;
using impl::fromDetour;

// Closer than this to the end of its path, an agent has arrived.
constexpr float kArrivalTolerance = 0.05f;
// An arrived agent pushed away by others walks back only once it is this much farther off,
// so that a nudge does not start and stop it every frame.
constexpr float kArrivalHysteresis = 0.1f;
// Below this speed the heading stays as it is.
constexpr float kTurnSpeed = 0.05f;
constexpr int kMaxCrowdCorners = 128;
// Extents of the crowd's own snapping, as a multiple of this radius.
constexpr float kCrowdAgentRadius = 1.0f;
constexpr int kMaxCrowdAgents = 1000;

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// A finite value no smaller than `low`; `fallback` when not finite.
float sanitized(float value, float low, float fallback) {
    return std::isfinite(value) ? std::max(value, low) : fallback;
}

NavAgentParams sanitized(const NavAgentParams& p) {
    const NavAgentParams d;
    NavAgentParams s;
    s.radius = sanitized(p.radius, 0.0f, d.radius);
    s.height = sanitized(p.height, 0.01f, d.height);
    s.speed = sanitized(p.speed, 0.0f, d.speed);
    s.acceleration = sanitized(p.acceleration, 0.0f, d.acceleration);
    s.stoppingDistance = sanitized(p.stoppingDistance, 0.0f, d.stoppingDistance);
    s.angularSpeed = sanitized(p.angularSpeed, 0.0f, d.angularSpeed);
    return s;
}

// A held agent (stopped, or arrived) has no speed and no steering, so it stands still while
// keeping its target and path.
dtCrowdAgentParams toCrowd(const NavAgentParams& p, bool held) {
    dtCrowdAgentParams c{};
    c.radius = p.radius;
    c.height = p.height;
    c.maxAcceleration = p.acceleration;
    c.maxSpeed = held ? 0.0f : p.speed;
    c.collisionQueryRange = std::max(p.radius * 12.0f, 1.0f);
    c.pathOptimizationRange = std::max(p.radius * 30.0f, 3.0f);
    c.separationWeight = 2.0f;
    c.updateFlags = held ? 0
                         : DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                               DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    c.obstacleAvoidanceType = 0;
    c.queryFilterType = 0;
    c.userData = nullptr;
    return c;
}

float horizontalDistance(const float* a, const float* b) {
    return dtVdist2D(a, b);
}

float normalizedDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

struct NavCrowd::Agent {
    int index = -1;  // the crowd's slot while enabled
    NavAgentParams params;
    bool enabled = true;
    bool stopped = false;
    bool arrived = false;
    bool held = false;  // what the slot's parameters currently say
    bool hasDestination = false;
    Vec3 requested;  // the target asked for, before it was snapped onto the mesh
    Vec3 destination;
    dtPolyRef destinationRef = 0;
    Vec3 position;  // kept up to date, and all there is while disabled
    float heading = 0.0f;
};

namespace {

// Each crowd signs its ids, so that one crowd's ids name nothing in another. One count for the
// whole process on purpose: a serial is only compared for equality and never reaches play, and
// a count started afresh with each scene or session would let an old crowd's ids name agents of
// a new one.
uint32_t nextCrowdSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

}  // namespace

struct NavCrowd::Impl {
    // A place in the table of agents. Its generation moves on whenever its agent is removed,
    // so the ids given out for that agent name nothing from then on.
    struct Slot {
        uint32_t generation = 1;
        std::optional<Agent> agent;
    };

    std::shared_ptr<const impl::NavMeshData> mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    uint32_t serial = nextCrowdSerial();
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    int agentCount = 0;

    Agent* find(NavAgentId id) {
        if (id.crowd_ != serial || id.slot_ >= slots.size()) return nullptr;
        Slot& slot = slots[id.slot_];
        return slot.agent && slot.generation == id.generation_ ? &*slot.agent : nullptr;
    }

    NavAgentId insert(const Agent& agent) {
        uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = uint32_t(slots.size());
            slots.emplace_back();
        }
        slots[index].agent = agent;
        ++agentCount;
        return NavAgentId(serial, index, slots[index].generation);
    }

    void erase(NavAgentId id) {
        Slot& slot = slots[id.slot_];
        slot.agent.reset();
        if (++slot.generation == 0) slot.generation = 1;  // 0 is the default id's
        freeSlots.push_back(id.slot_);
        --agentCount;
    }

    // The mesh point nearest to `point` within the query extents.
    bool snap(const Vec3& point, dtPolyRef& ref, Vec3& snapped) const {
        ref = 0;
        if (!mesh || !isFinite(point)) return false;
        float nearest[3];
        const DtPoint extents(mesh->settings.queryHalfExtents);
        if (dtStatusFailed(mesh->query->findNearestPoly(DtPoint(point), extents, &mesh->filter,
                                                        &ref, nearest)) ||
            ref == 0)
            return false;
        snapped = fromDetour(nearest);
        return true;
    }

    const dtCrowdAgent* slot(const Agent& a) const {
        return a.enabled && a.index >= 0 ? crowd->getAgent(a.index) : nullptr;
    }
    dtCrowdAgent* editableSlot(const Agent& a) {
        return a.enabled && a.index >= 0 ? crowd->getEditableAgent(a.index) : nullptr;
    }

    void zeroVelocity(const Agent& a) {
        if (dtCrowdAgent* ag = editableSlot(a)) {
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
        }
    }

    // Hands the agent's parameters and hold to its slot; an agent that becomes held stops at
    // once rather than coasting.
    void apply(Agent& a) {
        if (!a.enabled || a.index < 0) return;
        const bool hold = a.stopped || a.arrived;
        const dtCrowdAgentParams params = toCrowd(a.params, hold);
        crowd->updateAgentParameters(a.index, &params);
        if (hold && !a.held) zeroVelocity(a);
        a.held = hold;
    }

    bool place(Agent& a, const Vec3& position) {
        const dtCrowdAgentParams params = toCrowd(a.params, a.stopped);
        const float p[3] = {position.x, position.y, position.z};
        a.index = crowd->addAgent(p, &params);
        if (a.index < 0) return false;
        a.position = fromDetour(crowd->getAgent(a.index)->npos);
        a.held = a.stopped;
        a.arrived = false;
        return true;
    }

    // Length of the corridor from the agent to its end, along its corners.
    float corridorLength(const dtCrowdAgent& ag) const {
        const dtPathCorridor& corridor = ag.corridor;
        if (corridor.getPathCount() == 0) return 0.0f;
        float points[kMaxCrowdCorners * 3];
        int count = 0;
        if (dtStatusFailed(mesh->query->findStraightPath(
                corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                corridor.getPathCount(), points, nullptr, nullptr, &count, kMaxCrowdCorners)) ||
            count == 0)
            return horizontalDistance(corridor.getPos(), corridor.getTarget());
        float length = horizontalDistance(corridor.getPos(), points);
        for (int i = 1; i < count; ++i)
            length += horizontalDistance(&points[(i - 1) * 3], &points[i * 3]);
        if (count == kMaxCrowdCorners)  // cut short: finish in a straight line
            length += horizontalDistance(&points[(count - 1) * 3], corridor.getTarget());
        return length;
    }

    float remaining(const Agent& a) const {
        const dtCrowdAgent* ag = slot(a);
        if (!ag || !a.hasDestination) return 0.0f;
        const DtPoint destination(a.destination);
        switch (ag->targetState) {
            case DT_CROWDAGENT_TARGET_VALID:
                return corridorLength(*ag);
            case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
                // The corridor leads part of the way; the rest is at least a straight line.
                return corridorLength(*ag) +
                       horizontalDistance(ag->corridor.getTarget(), destination);
            case DT_CROWDAGENT_TARGET_REQUESTING:
                return horizontalDistance(ag->npos, destination);
            default:
                return 0.0f;
        }
    }

    void turn(Agent& a, const Vec3& velocity, float dt) {
        if (std::hypot(velocity.x, velocity.z) < kTurnSpeed) return;
        const float target = std::atan2(velocity.x, velocity.z) * kRadToDeg;
        float delta = std::fmod(target - a.heading + 540.0f, 360.0f) - 180.0f;
        const float step = a.params.angularSpeed * dt;
        delta = std::clamp(delta, -step, step);
        a.heading = normalizedDegrees(a.heading + delta);
    }

    // After the crowd's step: arrival, and what the agent now reads.
    void settle(Agent& a, float dt) {
        const dtCrowdAgent* ag = slot(a);
        if (!ag) return;
        a.position = fromDetour(ag->npos);
        if (a.hasDestination && (ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
                                 ag->targetState == DT_CROWDAGENT_TARGET_FAILED)) {
            // The crowd gave the target up (it no longer lies on the mesh).
            a.hasDestination = false;
            crowd->resetMoveTarget(a.index);
        }
        bool arrived = false;
        if (a.hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            float threshold = std::max(a.params.stoppingDistance, kArrivalTolerance);
            if (a.arrived) threshold += kArrivalHysteresis;
            arrived = corridorLength(*ag) <= threshold;
        }
        turn(a, fromDetour(ag->vel), dt);
        if (arrived != a.arrived) {
            a.arrived = arrived;
            apply(a);
        }
    }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents) : impl_(std::make_unique<Impl>()) {
    if (!mesh.data_) return;
    auto crowd = std::unique_ptr<dtCrowd, CrowdDeleter>(dtAllocCrowd());
    const int capacity = std::clamp(maxAgents, 1, kMaxCrowdAgents);
    if (!crowd || !crowd->init(capacity, kCrowdAgentRadius, mesh.data_->mesh.get())) return;
    impl_->mesh = mesh.data_;
    impl_->crowd = std::move(crowd);
}

NavCrowd::~NavCrowd() = default;

bool NavCrowd::isValid() const {
    return impl_->crowd != nullptr;
}

int NavCrowd::agentCount() const {
    return impl_->agentCount;
}

NavAgentId NavCrowd::addAgent(const Vec3& position, const NavAgentParams& params) {
    if (!isValid()) return {};
    dtPolyRef ref = 0;
    Vec3 snapped;
    if (!impl_->snap(position, ref, snapped)) return {};
    Agent agent;
    agent.params = sanitized(params);
    if (!impl_->place(agent, snapped)) return {};
    return impl_->insert(agent);
}

bool NavCrowd::removeAgent(NavAgentId id) {
    Agent* a = impl_->find(id);
    if (!a) return false;
    if (a->enabled && a->index >= 0) impl_->crowd->removeAgent(a->index);
    impl_->erase(id);
    return true;
}

bool NavCrowd::hasAgent(NavAgentId id) const {
    return impl_->find(id) != nullptr;
}

bool NavCrowd::setDestination(NavAgentId id, const Vec3& target) {
    Agent* a = impl_->find(id);
    if (!a || !a->enabled) return false;
    const dtCrowdAgent* ag = impl_->slot(*a);
    const bool planned = ag && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
                         ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
    // Asked again for the same point (an assistant every frame): it would snap to the same
    // place, so the search for it is spared too.
    if (a->hasDestination && planned && target.x == a->requested.x && target.y == a->requested.y &&
        target.z == a->requested.z)
        return true;
    dtPolyRef ref = 0;
    Vec3 snapped;
    if (!impl_->snap(target, ref, snapped)) return false;
    if (a->hasDestination && planned && ref == a->destinationRef &&
        distance(snapped, a->destination) < 1e-4f) {
        a->requested = target;
        return true;  // same place: keep the path rather than plan it again
    }
    const float p[3] = {snapped.x, snapped.y, snapped.z};
    if (!impl_->crowd->requestMoveTarget(a->index, ref, p)) return false;
    a->hasDestination = true;
    a->requested = target;
    a->destination = snapped;
    a->destinationRef = ref;
    if (a->arrived) {
        a->arrived = false;
        impl_->apply(*a);
    }
    return true;
}

std::optional<Vec3> NavCrowd::destination(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    if (!a || !a->hasDestination) return std::nullopt;
    return a->destination;
}

void NavCrowd::clearDestination(NavAgentId id) {
    Agent* a = impl_->find(id);
    if (!a || !a->hasDestination) return;
    a->hasDestination = false;
    if (impl_->slot(*a)) {
        impl_->crowd->resetMoveTarget(a->index);
        impl_->zeroVelocity(*a);  // the crowd would otherwise keep the last desired velocity
    }
    if (a->arrived) {
        a->arrived = false;
        impl_->apply(*a);
    }
}

bool NavCrowd::hasPath(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    const dtCrowdAgent* ag = a ? impl_->slot(*a) : nullptr;
    return ag && a->hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::pathPending(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    const dtCrowdAgent* ag = a ? impl_->slot(*a) : nullptr;
    if (!ag || !a->hasDestination) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavCrowd::remainingDistance(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    if (!a) return 0.0f;
    const float r = impl_->remaining(*a);
    return r <= kArrivalTolerance ? 0.0f : r;
}

void NavCrowd::stop(NavAgentId id) {
    Agent* a = impl_->find(id);
    if (!a || a->stopped) return;
    a->stopped = true;
    impl_->apply(*a);
}

void NavCrowd::resume(NavAgentId id) {
    Agent* a = impl_->find(id);
    if (!a || !a->stopped) return;
    a->stopped = false;
    impl_->apply(*a);
}

bool NavCrowd::isStopped(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    return a && a->stopped;
}

bool NavCrowd::setEnabled(NavAgentId id, bool enabled) {
    Agent* a = impl_->find(id);
    if (!a) return false;
    if (a->enabled == enabled) return true;
    if (!enabled) {
        if (a->index >= 0) impl_->crowd->removeAgent(a->index);
        a->index = -1;
        a->enabled = false;
        a->hasDestination = false;
        a->arrived = false;
        return true;
    }
    dtPolyRef ref = 0;
    Vec3 snapped;
    if (!impl_->snap(a->position, ref, snapped)) return false;
    a->enabled = true;
    if (!impl_->place(*a, snapped)) {
        a->enabled = false;
        a->index = -1;
        return false;
    }
    return true;
}

bool NavCrowd::isEnabled(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    return a && a->enabled;
}

void NavCrowd::setSpeed(NavAgentId id, float speed) {
    if (Agent* a = impl_->find(id)) {
        a->params.speed = sanitized(speed, 0.0f, a->params.speed);
        impl_->apply(*a);
    }
}

float NavCrowd::speed(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    return a ? a->params.speed : 0.0f;
}

void NavCrowd::setStoppingDistance(NavAgentId id, float distance) {
    if (Agent* a = impl_->find(id))
        a->params.stoppingDistance = sanitized(distance, 0.0f, a->params.stoppingDistance);
}

float NavCrowd::stoppingDistance(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    return a ? a->params.stoppingDistance : 0.0f;
}

void NavCrowd::setAcceleration(NavAgentId id, float acceleration) {
    if (Agent* a = impl_->find(id)) {
        a->params.acceleration = sanitized(acceleration, 0.0f, a->params.acceleration);
        impl_->apply(*a);
    }
}

void NavCrowd::setAngularSpeed(NavAgentId id, float degreesPerSecond) {
    if (Agent* a = impl_->find(id))
        a->params.angularSpeed = sanitized(degreesPerSecond, 0.0f, a->params.angularSpeed);
}

void NavCrowd::setParams(NavAgentId id, const NavAgentParams& params) {
    if (Agent* a = impl_->find(id)) {
        a->params = sanitized(params);
        impl_->apply(*a);
    }
}

const NavAgentParams* NavCrowd::params(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    return a ? &a->params : nullptr;
}

Vec3 NavCrowd::position(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    if (!a) return {};
    const dtCrowdAgent* ag = impl_->slot(*a);
    return ag ? fromDetour(ag->npos) : a->position;
}

Vec3 NavCrowd::velocity(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    const dtCrowdAgent* ag = a ? impl_->slot(*a) : nullptr;
    return ag ? fromDetour(ag->vel) : Vec3{};
}

float NavCrowd::heading(NavAgentId id) const {
    const Agent* a = impl_->find(id);
    return a ? a->heading : 0.0f;
}

void NavCrowd::setHeading(NavAgentId id, float yawDegrees) {
    if (Agent* a = impl_->find(id); a && std::isfinite(yawDegrees))
        a->heading = normalizedDegrees(yawDegrees);
}

bool NavCrowd::warp(NavAgentId id, const Vec3& position) {
    Agent* a = impl_->find(id);
    if (!a) return false;
    dtPolyRef ref = 0;
    Vec3 snapped;
    if (!impl_->snap(position, ref, snapped)) return false;
    if (!a->enabled) {
        a->position = snapped;
        return true;
    }
    // The crowd owns its agents' positions: moving one means placing it anew.
    const Vec3 previous = a->position;
    impl_->crowd->removeAgent(a->index);
    if (!impl_->place(*a, snapped)) {
        impl_->place(*a, previous);  // the slot just freed is still there
        return false;
    }
    if (a->hasDestination) {
        const float p[3] = {a->destination.x, a->destination.y, a->destination.z};
        impl_->crowd->requestMoveTarget(a->index, a->destinationRef, p);
    }
    return true;
}

void NavCrowd::update(float dt) {
    if (!isValid() || !(dt > 0.0f) || !std::isfinite(dt)) return;
    impl_->crowd->update(dt, nullptr);
    for (Impl::Slot& slot : impl_->slots)
        if (slot.agent) impl_->settle(*slot.agent, dt);
}

}  // namespace engine
