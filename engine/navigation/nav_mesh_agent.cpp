/*
 * Gives an entity walking parameters, a destination and a stopped flag, and passes them on to the
 * crowd that the scene's NavigationWorld holds. The component keeps its own copy of these values,
 * and crowdId_ links it to its agent in the crowd. Setters change the copy first and tell the
 * crowd only while isOnNavMesh() holds, so values set off the mesh stay in the component. Enabling
 * registers the component with the world and disabling removes it.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/navigation_world.h"

namespace engine {
namespace {

using FloatField = std::function<Status(NavMeshAgent&, const float&)>;

// The bound itself is accepted. The isfinite test is what turns away infinity, which would pass
// the comparison; NaN fails both.
Status checkAtLeast(float value, float low) {
    if (std::isfinite(value) && value >= low) return Status::success();
    return Status::failure("must be a number of at least " + std::to_string(low));
}

}  // namespace

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::declareFields(Fields<NavMeshAgent>& f) {
    // Each parameter through its setter, so a change reaches an agent already walking.
    auto parameter = [](float NavAgentParams::*field, float low) {
        // Captures the member pointer and the bound by value, because the setter is called after
        // declareFields has returned. A refused value returns before the store, so the old
        // parameter stays.
        return FloatField([field, low](NavMeshAgent& a, const float& v) {
            if (Status s = checkAtLeast(v, low); !s) return s;
            a.params_.*field = v;
            if (a.isOnNavMesh()) a.world().crowd_->setParams(a.crowdId_, a.params_);
            return Status::success();
        });
    };
    f.add<float>("speed", parameter(&NavAgentParams::speed, 0))
        .atLeast(0)
        .readFrom([](const NavMeshAgent& a) { return a.params().speed; })
        .add<float>("acceleration", parameter(&NavAgentParams::acceleration, 0))
        .atLeast(0)
        .readFrom([](const NavMeshAgent& a) { return a.params().acceleration; })
        .add<float>("angularSpeed", parameter(&NavAgentParams::angularSpeed, 0))
        .atLeast(0)
        .readFrom([](const NavMeshAgent& a) { return a.params().angularSpeed; })
        .add<float>("stoppingDistance", parameter(&NavAgentParams::stoppingDistance, 0))
        .atLeast(0)
        .readFrom([](const NavMeshAgent& a) { return a.params().stoppingDistance; })
        .add<float>("radius", parameter(&NavAgentParams::radius, 0))
        .atLeast(0)
        .readFrom([](const NavMeshAgent& a) { return a.params().radius; })
        .add<float>("height", parameter(&NavAgentParams::height, 0.01f))
        .atLeast(0.01)
        .readFrom([](const NavMeshAgent& a) { return a.height(); })
        .add<float>("baseOffset", FloatField([](NavMeshAgent& a, const float& v) {
                        // Negative offsets are allowed, so only NaN and infinity are refused. The
                        // offset is not among the crowd's parameters, hence nothing is sent to the
                        // crowd here.
                        if (!std::isfinite(v)) {
                            return Status::failure("must be a number");
                        }
                        a.baseOffset_ = v;
                        return Status::success();
                    }))
        .readFrom([](const NavMeshAgent& a) { return a.baseOffset(); })
        .add("updateRotation", &NavMeshAgent::updateRotation_);
}

NavigationWorld& NavMeshAgent::world() const {
    return scene().system<NavigationWorld>();
}

// Uses findSystem and tests each pointer, so asking is fine with no navigation world or crowd yet.
// It does not build the mesh; callers that need one call ensureBuilt() first. A true result is
// what lets the other methods dereference crowd_.
bool NavMeshAgent::isOnNavMesh() const {
    const NavigationWorld* w = scene().findSystem<NavigationWorld>();
    return w && w->crowd_ && w->crowd_->hasAgent(crowdId_);
}

bool NavMeshAgent::setDestination(Vec3 target) {
    if (!isActiveAndEnabled()) return false;
    NavigationWorld& w = world();
    const NavAgentId id = w.agentId(*this);
    if (!id.isSet() || !w.crowd_->setDestination(id, target)) return false;
    // Recorded only once the crowd has accepted the target, so a refused call leaves the earlier
    // destination in place.
    destination_ = target;
    return true;
}

// Answers from the crowd, not from destination_, which holds the unsnapped target.
std::optional<Vec3> NavMeshAgent::destination() const {
    if (!isOnNavMesh()) return std::nullopt;
    return world().crowd_->destination(crowdId_);
}

// The stored target is cleared even off the mesh, so that it is not planned again later.
void NavMeshAgent::resetPath() {
    destination_.reset();
    if (isOnNavMesh()) world().crowd_->clearDestination(crowdId_);
}

float NavMeshAgent::remainingDistance() const {
    // Building comes before the isOnNavMesh() test, since an agent may get its place in the crowd
    // only through the build.
    world().ensureBuilt();
    return isOnNavMesh() ? world().crowd_->remainingDistance(crowdId_) : 0.0f;
}

bool NavMeshAgent::hasPath() const {
    world().ensureBuilt();
    return isOnNavMesh() && world().crowd_->hasPath(crowdId_);
}

bool NavMeshAgent::pathPending() const {
    world().ensureBuilt();
    return isOnNavMesh() && world().crowd_->pathPending(crowdId_);
}

void NavMeshAgent::setIsStopped(bool stopped) {
    // Stored before the mesh check, so an agent that is off the mesh still remembers whether it is
    // stopped.
    stopped_ = stopped;
    if (!isOnNavMesh()) return;
    NavCrowd& crowd = *world().crowd_;
    stopped ? crowd.stop(crowdId_) : crowd.resume(crowdId_);
}

void NavMeshAgent::setSpeed(float speed) {
    // Unlike the declared field, which reports a bad value, this setter ignores NaN and infinity
    // and raises negatives to zero: -2 becomes 0, while NaN keeps the current speed. The other
    // parameter setters below follow the same rule.
    if (std::isfinite(speed)) params_.speed = std::max(speed, 0.0f);
    if (isOnNavMesh()) world().crowd_->setParams(crowdId_, params_);
}

void NavMeshAgent::setStoppingDistance(float distance) {
    if (std::isfinite(distance)) params_.stoppingDistance = std::max(distance, 0.0f);
    if (isOnNavMesh()) world().crowd_->setParams(crowdId_, params_);
}

void NavMeshAgent::setAcceleration(float acceleration) {
    if (std::isfinite(acceleration)) params_.acceleration = std::max(acceleration, 0.0f);
    if (isOnNavMesh()) world().crowd_->setParams(crowdId_, params_);
}

void NavMeshAgent::setAngularSpeed(float degreesPerSecond) {
    if (std::isfinite(degreesPerSecond)) params_.angularSpeed = std::max(degreesPerSecond, 0.0f);
    if (isOnNavMesh()) world().crowd_->setParams(crowdId_, params_);
}

Vec3 NavMeshAgent::velocity() const {
    return isOnNavMesh() ? world().crowd_->velocity(crowdId_) : Vec3{};
}

// Has two routes: an agent without a crowd id is placed afresh, while one already in the crowd is
// moved there and its entity written afterwards.
bool NavMeshAgent::warp(Vec3 position) {
    if (!isActiveAndEnabled()) return false;
    NavigationWorld& w = world();
    if (!w.agentId(*this).isSet()) {
        // Not on the mesh where it stands: try it where it is sent.
        w.ensureBuilt();
        if (!w.crowd_ || !w.crowd_->isValid()) return false;
        // place() is handed only the agent, so the entity must be moved beforehand. The old
        // position is kept to undo the move if placing fails.
        const Vec3 was = entity().position();
        entity().setPosition(position);
        if (w.place(*this)) return true;
        entity().setPosition(was);
        return false;
    }
    // The crowd works with points on the mesh, while the entity stands baseOffset_ above them.
    // With an offset of 0.5, a requested height of 2 is looked up at 1.5.
    if (!w.crowd_->warp(crowdId_, position - Vec3{0, baseOffset_, 0})) return false;
    w.writeEntity(*this);
    return true;
}

void NavMeshAgent::onEnable() {
    world().addAgent(*this);
}

// Parameters and the stopped flag are left alone, so they apply again when the agent is enabled.
void NavMeshAgent::onDisable() {
    world().removeAgent(*this);
    destination_.reset();  // a disabled agent forgets where it was going
}

}  // namespace engine
