#pragma once

#include <string>

#include "engine/core/status.h"

namespace engine {
class Scene;
}

namespace venue {

// What the game's code takes for granted in a loaded scene, checked before it starts, so that a
// scene file that leaves it out is refused with a message instead of failing mid-play.
class SceneWiring {
public:
    // The game's tuning: whatever moves the player or pays money reads the scene's
    // GameConfigBehaviour::Instance(scene())->cfg, so a scene with a GameManager or a pay spot
    // needs a GameConfigBehaviour on an active entity (an inactive one never registers), and
    // every GameConfigBehaviour needs its cfg.
    // The references the game indexes without looking: the steps of the upgrade chains and the
    // hiring mark, the tutorial's arrows, the two tables of a table-upgrade spot, the material of
    // a floor-texture spot and the floor pieces it changes.
    // The follower guests' templates and their five waiting places.
    // The extras: a mouse needs its lead point, under the mouse's own parent; a navigation test
    // needs its target and a NavMeshAgent on its entity.
    static engine::Status check(const engine::Scene& scene, const std::string& file);
};

}  // namespace venue
