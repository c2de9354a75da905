#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/fields.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace venue {

class GameManager;

// A follower guest: waits at its place until the player comes within 1 unit, then follows the
// player on the navigation mesh ("walking" on), and sits down on the first placed chair not yet
// taken by a follower guest of any chair slot group it touches (waiting or following). Seated,
// it leaves the creator's list (which may start the next group), sits where the chair's own
// guest would, fires "sit", marks the chair and switches its colliders off for good.
class FollowerGuestScript : public engine::Component {
public:
    static void declareFields(engine::Fields<FollowerGuestScript>&) {}

    void onCreate() override;
    void onUpdate() override;
    void onContactStay(engine::Collider& other) override;

    bool following() const { return isFollowing; }
    bool seated() const { return isSeated; }

private:
    static constexpr float kFollowReach = 1.0f;

    // The first slot of the group whose chair no follower guest has taken yet, and sitting on it.
    void sitOnFirstFreeChair(engine::Entity& group);

    engine::Ref<GameManager> gameManScr;
    engine::Ref<engine::Animator> anim;
    bool isFollowing = false;
    bool isSeated = false;
    engine::Ref<engine::NavMeshAgent> agent;
};

}  // namespace venue
