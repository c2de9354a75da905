#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {
class Entity;
class Scene;
}  // namespace engine

namespace venue {

// The bars and labels over chairs and over those who carry them stay readable from above: each
// given entity turns to look at the main camera's position. Null entries (parts a scene leaves
// unset) are skipped; without a main camera nothing turns.
//
// A turn depends only on where the parts and the camera are, so it is worked out again only
// when one of them may have moved (Entity::placementStamp), another camera became the main one,
// or other parts are given; otherwise the parts keep the rotation the last turn gave them. One
// CameraFacing per owner of a set of parts, kept from frame to frame.
class CameraFacing {
public:
    void turn(const engine::Scene& scene, std::initializer_list<engine::Entity*> parts);

private:
    uint64_t cameraSerial_ = 0;    // the main camera's entity at the last turn (0: none yet)
    uint64_t stamp_ = 0;           // the newest stamp of the camera and the parts after it
    std::vector<uint64_t> parts_;  // the parts' entity serials (0 for a null one)
};

}  // namespace venue
