#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/core/scene_system.h"
#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_source.h"

namespace engine {

class Entity;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

// The scene's navigation: its mesh, built from the enabled NavMeshSurface and NavMeshObstacle
// components, and the crowd of NavMeshAgent components walking on it. Each frame step (after
// the components' updates) it plans, steers and moves the agents and writes their entities'
// positions and headings.
//
// The mesh is built when first needed: an agent's first query, or the first frame step. A
// surface or obstacle enabled or disabled after that rebuilds it at the next frame step or
// query; agents then carry on from where they stand towards the same destinations. A build
// that fails is logged as a warning and leaves the previous mesh (if any) in place. A mesh for
// the same boxes and settings is taken from the platform's shipped meshes or its kept ones
// (NavMeshCache) when there is one; a new build is kept.
class NavigationWorld : public SceneSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;

    // Settings of the builds from now on (agent size, sampling, query reach).
    void setSettings(const NavMeshSettings& settings);
    const NavMeshSettings& settings() const { return settings_; }

    // Builds now from what is enabled; a failure is also logged as a warning.
    Status build();
    // Builds if nothing was built yet or the surfaces and obstacles changed since.
    void ensureBuilt();
    bool isBuilt() const { return mesh_.isBuilt(); }
    const NavMesh& mesh() const { return mesh_; }

    // The box of an entity's surface or obstacle: `size` (in the entity's own units) around
    // the local point `center`, with the entity's world position, yaw and scale.
    static NavBox boxOf(const Entity& entity, Vec3 center, Vec3 size);

    void frameStep(Scene& scene, float dt) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    friend class NavMeshSurface;

    void addSurface(NavMeshSurface& surface);
    void removeSurface(NavMeshSurface& surface);
    void addObstacle(NavMeshObstacle& obstacle);
    void removeObstacle(NavMeshObstacle& obstacle);
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);

    // Puts an enabled agent into the crowd where its entity stands. False if that is off the
    // mesh (warned about once) or there is no mesh.
    bool place(NavMeshAgent& agent);
    // The crowd agent behind a component, placing it first if need be; the default id if none.
    NavAgentId agentId(NavMeshAgent& agent);
    void writeEntity(NavMeshAgent& agent);
    void warn(const std::string& text);
    // The mesh shipped or kept for `source`; Kind::NotFound when there is none to use.
    Result<NavMesh> keptMesh(const NavMeshSource& source) const;

    NavMeshSettings settings_;
    NavMesh mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    Scene* scene_ = nullptr;  // the owner, learnt from the first component
    bool dirty_ = false;      // surfaces or obstacles changed since the last build
    bool attempted_ = false;  // a build was tried
    std::vector<Ref<NavMeshSurface>> surfaces_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace engine
