/*
 * Holds lists of surfaces, obstacles and agents, turns the first two into a mesh and runs a crowd
 * on it for the third. Adding or removing a box only sets dirty_; ensureBuilt(), called from
 * frameStep() and agentId(), does the build later. A successful build() replaces the crowd, so
 * crowd ids from before are void and the agents go through place() again. In a step, moves made
 * elsewhere flow into the crowd, the crowd updates, and writeEntity() carries the results back to
 * the entities.
 */
#include "engine/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_cache.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace engine {
namespace {

// An entity farther than this from where navigation last put it was moved by something else.
constexpr float kMovedElsewhere = 1e-3f;

template <class T>
void prune(std::vector<Ref<T>>& refs) {
    refs.erase(std::remove_if(refs.begin(), refs.end(), [](const Ref<T>& r) { return !r; }),
               refs.end());
}

// Drops empty refs along with the item. The add methods call it first, so a component added twice
// is still listed once.
template <class T>
void forget(std::vector<Ref<T>>& refs, const T& item) {
    refs.erase(std::remove_if(refs.begin(), refs.end(),
                              [&item](const Ref<T>& r) { return !r || r.get() == &item; }),
               refs.end());
}

Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

NavigationWorld::NavigationWorld() = default;

NavigationWorld::~NavigationWorld() {
    // Components that outlive the world (not in a scene's teardown) must not point into it.
    for (const Ref<NavMeshAgent>& r : agents_)
        if (NavMeshAgent* a = r.get()) a->crowdId_ = {};
}

// Builds nothing itself: the next ensureBuilt() sees dirty_ and rebuilds, even if the boxes are
// unchanged.
void NavigationWorld::setSettings(const NavMeshSettings& settings) {
    settings_ = settings;
    dirty_ = true;
}

NavBox NavigationWorld::boxOf(const Entity& entity, Vec3 center, Vec3 size) {
    NavBox box;
    box.centre = entity.transformPoint(center);
    // Absolute values keep a mirrored entity's extents positive: size (2, 1, 4) at scale (1, 3,
    // -0.5) gives half extents (1, 1.5, 1).
    box.halfExtents = scaled(absolute(size), absolute(entity.lossyScale())) * 0.5f;
    // NavBox has yaw only, so pitch and roll of the entity do not reach the mesh.
    box.yawDegrees = entity.eulerAngles().y;
    return box;
}

Status NavigationWorld::build() {
    // Both flags change before the outcome is known, so a failing build is not tried again every
    // frame; it waits for a changed box, new settings or a direct call.
    attempted_ = true;
    dirty_ = false;
    prune(surfaces_);
    prune(obstacles_);
    prune(agents_);

    NavMeshSource source;
    source.settings = settings_;
    for (const Ref<NavMeshSurface>& s : surfaces_) source.floors.push_back(s->box());
    for (const Ref<NavMeshObstacle>& o : obstacles_) source.obstacles.push_back(o->box());
    // Without a scene the path stays empty and keptMesh() finds nothing, so the mesh is built and
    // not stored.
    const std::string cacheDir = scene_ ? scene_->platform().navMeshCachePath : std::string();
    Result<NavMesh> kept = keptMesh(source);
    NavMesh mesh;
    if (kept) {
        mesh = std::move(kept).value();
    } else {
        if (const Status built = mesh.build(source); !built) {
            warn("navigation mesh not built: " + built.message());
            return built;
        }
        if (!cacheDir.empty()) NavMeshCache(cacheDir).store(source, mesh);
    }

    // A crowd on the new mesh takes the agents over, each from where it stands.
    crowd_.reset();
    // The crowd is constructed from mesh_, hence the order: old crowd gone, mesh replaced, new
    // crowd made.
    mesh_ = std::move(mesh);
    crowd_ = std::make_unique<NavCrowd>(mesh_);
    for (const Ref<NavMeshAgent>& r : agents_) {
        r->crowdId_ = {};
        place(*r);
    }
    return Status::success();
}

Result<NavMesh> NavigationWorld::keptMesh(const NavMeshSource& source) const {
    if (!scene_) return Status::failure("no scene", Status::Kind::NotFound);
    const Platform& platform = scene_->platform();
    // Shipped meshes are tried before the cache, and the first that loads wins. An unusable file
    // does not end the search.
    for (const std::string* dir : {&platform.navMeshShippedPath, &platform.navMeshCachePath}) {
        if (dir->empty()) continue;
        Result<NavMesh> loaded = NavMeshCache(*dir).load(source);
        if (loaded) return loaded;
        // Only a build is lost; a file that is there but unusable is said, so it can be looked at.
        if (loaded.status().kind() != Status::Kind::NotFound)
            scene_->platform().log.info("navigation mesh built afresh: " + loaded.message());
    }
    return Status::failure("no navigation mesh kept for these boxes", Status::Kind::NotFound);
}

void NavigationWorld::ensureBuilt() {
    // A failed build is warned about in build() and leaves the previous mesh in place.
    if (dirty_ || !attempted_) (void)build();
}

void NavigationWorld::addSurface(NavMeshSurface& surface) {
    scene_ = &surface.scene();
    forget(surfaces_, surface);
    surfaces_.emplace_back(surface);
    dirty_ = true;
}

void NavigationWorld::removeSurface(NavMeshSurface& surface) {
    forget(surfaces_, surface);
    dirty_ = true;
}

void NavigationWorld::addObstacle(NavMeshObstacle& obstacle) {
    scene_ = &obstacle.scene();
    forget(obstacles_, obstacle);
    obstacles_.emplace_back(obstacle);
    dirty_ = true;
}

void NavigationWorld::removeObstacle(NavMeshObstacle& obstacle) {
    forget(obstacles_, obstacle);
    dirty_ = true;
}

void NavigationWorld::addAgent(NavMeshAgent& agent) {
    scene_ = &agent.scene();
    forget(agents_, agent);
    agents_.emplace_back(agent);
    // Before the first build agents wait for it; afterwards they join at once.
    if (crowd_) place(agent);
}

void NavigationWorld::removeAgent(NavMeshAgent& agent) {
    if (crowd_) crowd_->removeAgent(agent.crowdId_);
    agent.crowdId_ = {};
    forget(agents_, agent);
}

bool NavigationWorld::place(NavMeshAgent& agent) {
    if (!crowd_ || !agent.isActiveAndEnabled()) return false;
    Entity& entity = agent.entity();
    // The crowd works with the agent's feet: an entity at y = 1.0 with baseOffset_ 0.9 stands at y
    // = 0.1. writeEntity() adds the offset back.
    const Vec3 feet = entity.position() - Vec3{0, agent.baseOffset_, 0};
    const NavAgentId id = crowd_->addAgent(feet, agent.params_);
    if (!id.isSet()) {
        if (!agent.warnedOffMesh_)
            warn("NavMeshAgent on \"" + entity.name() + "\" is too far from the navigation mesh");
        // frameStep() retries each step, so this flag keeps the warning from repeating until a
        // placement succeeds.
        agent.warnedOffMesh_ = true;
        return false;
    }
    agent.crowdId_ = id;
    agent.warnedOffMesh_ = false;
    // Starts the crowd from the entity's own yaw, and must precede writeEntity(), which compares
    // the crowd's heading with lastHeading_.
    agent.lastHeading_ = entity.eulerAngles().y;
    crowd_->setHeading(id, agent.lastHeading_);
    if (agent.stopped_) crowd_->stop(id);
    if (agent.destination_ && !crowd_->setDestination(id, *agent.destination_))
        agent.destination_.reset();
    writeEntity(agent);  // onto the mesh
    return true;
}

// Building comes first because it can replace the crowd and the agent's id with it. An id fetched
// here should not be held across a later build.
NavAgentId NavigationWorld::agentId(NavMeshAgent& agent) {
    ensureBuilt();
    if (!crowd_ || !agent.isActiveAndEnabled()) return {};
    if (!crowd_->hasAgent(agent.crowdId_)) {
        agent.crowdId_ = {};
        place(agent);
    }
    return agent.crowdId_;
}

void NavigationWorld::writeEntity(NavMeshAgent& agent) {
    Entity& entity = agent.entity();
    const NavAgentId id = agent.crowdId_;
    const Vec3 p = crowd_->position(id) + Vec3{0, agent.baseOffset_, 0};
    entity.setPosition(p);
    // Read back from the entity instead of copying p, so a small difference introduced by setting
    // the position is not taken for an outside move in the next step.
    agent.lastPlaced_ = entity.position();
    const float heading = crowd_->heading(id);
    // An unchanged heading leaves the rotation alone; a changed one replaces yaw and keeps the
    // other two angles.
    if (agent.updateRotation_ && heading != agent.lastHeading_) {
        Vec3 euler = entity.eulerAngles();
        euler.y = heading;
        entity.setEulerAngles(euler);
    }
    agent.lastHeading_ = heading;
}

void NavigationWorld::frameStep(Scene& scene, float dt) {
    scene_ = &scene;
    ensureBuilt();
    if (!crowd_) return;
    // The loop below dereferences each ref unchecked, so empty ones have to go before the copy is
    // made.
    prune(agents_);
    // Copies: placing an agent may log, and nothing here may add or drop agents meanwhile.
    const std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (const Ref<NavMeshAgent>& r : agents) {
        NavMeshAgent& agent = *r;
        if (!agent.isActiveAndEnabled()) continue;
        if (!crowd_->hasAgent(agent.crowdId_)) {
            place(agent);  // not on the mesh yet: try again where it stands now
            continue;
        }
        Entity& entity = agent.entity();
        // Moved or turned by something else since the last step: the agent follows.
        const Vec3 now = entity.position();
        // With lastPlaced_ at x = 3.0, an entity now at x = 3.5 is 0.5 away, over the 0.001 limit,
        // and is warped; a drift of 0.0005 is ignored.
        if (distance(now, agent.lastPlaced_) > kMovedElsewhere)
            crowd_->warp(agent.crowdId_, now - Vec3{0, agent.baseOffset_, 0});
        // Yaw is handed over at each step without a threshold. With updateRotation_ off the crowd
        // keeps its own heading and the entity's is not read.
        if (agent.updateRotation_) {
            agent.lastHeading_ = entity.eulerAngles().y;
            crowd_->setHeading(agent.crowdId_, agent.lastHeading_);
        }
    }
    crowd_->update(dt);
    // Agents placed in the loop above are included, so they already move in this step.
    for (const Ref<NavMeshAgent>& r : agents)
        if (r && r->isActiveAndEnabled() && crowd_->hasAgent(r->crowdId_)) writeEntity(*r);
}

void NavigationWorld::warn(const std::string& text) {
    if (scene_) scene_->platform().log.warning(text);
}

}  // namespace engine
