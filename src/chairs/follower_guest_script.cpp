/*
 * Moves a guest one way through waiting, following and seated. Updates start the following and
 * steer the agent, while contact with a chair slot group leads to sitting down; once isSeated is
 * set, both do nothing more. Sitting also reports to the creator, so the last guest of a group to
 * sit sets off the next group.
 */
#include "chairs/follower_guest_script.h"

#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "chairs/follower_guest_creator_script.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"

namespace venue {

void FollowerGuestScript::onCreate() {
    gameManScr = findGameManager(*this);
    anim = engine::Ref<engine::Animator>(entity().getComponent<engine::Animator>());
    agent = engine::Ref<engine::NavMeshAgent>(entity().getComponent<engine::NavMeshAgent>());
}

void FollowerGuestScript::onUpdate() {
    if (isSeated) return;
    const engine::Entity* player = gameManScr ? gameManScr->player.get() : nullptr;
    if (!player) return;
    // Nothing clears isFollowing again, so the guest keeps following however far the player gets
    // ahead.
    if (!isFollowing && engine::distance(entity().position(), player->position()) < kFollowReach)
        isFollowing = true;
    if (isFollowing && agent && agent->isActiveAndEnabled()) {
        // Renewed on each update because the player moves.
        agent->setDestination(player->position());
        if (anim) anim->setBool("walking", true);
    }
}

// Runs for as long as the contact lasts, so a guest already touching a full group sits down once a
// chair becomes free.
void FollowerGuestScript::onContactStay(engine::Collider& other) {
    if (!isSeated && other.entity().compareTag("ChairSlotGroup"))
        sitOnFirstFreeChair(other.entity());
}

void FollowerGuestScript::sitOnFirstFreeChair(engine::Entity& group) {
    ChairSlotGroupScript* slots = group.getComponent<ChairSlotGroupScript>();
    if (!slots) return;
    ChairScript* chair = nullptr;
    for (const ChairSlot& slot : slots->chairSlotList) {
        ChairScript* c =
            slot.chairOnThisSlot ? slot.chairOnThisSlot->getComponent<ChairScript>() : nullptr;
        if (c && !c->isFollowerGuestSeated) {
            chair = c;
            break;
        }
    }
    // Nothing has been changed up to here, so the guest goes on waiting or following.
    if (!chair) return;

    // Switched off before the guest is moved onto the chair, so that the agent does not go on
    // steering it.
    if (agent) agent->setEnabled(false);
    if (anim) anim->setBool("walking", false);
    isSeated = true;
    FollowerGuestCreatorScript* creator =
        gameManScr && gameManScr->followerGuestCreator
            ? gameManScr->followerGuestCreator->getComponent<FollowerGuestCreatorScript>()
            : nullptr;
    if (creator) {
        // Must come before the next call, which does nothing while the list still holds a guest.
        creator->removeSeatedGuest(entity());
        creator->CreateNewGuestFollowerGroup();
    }
    if (const engine::Entity* seat = chair->guestRef.get()) {
        // The parent is set first, since the local values below are relative to it.
        entity().setParent(seat->parent(), false);
        entity().setLocalPosition(seat->localPosition());
        entity().setLocalRotation(seat->localRotation());
        entity().setLocalScale(seat->localScale());
    }
    if (anim) anim->setTrigger("sit");
    // The mark sits on the chair, so the next guest to search this group passes over it.
    chair->isFollowerGuestSeated = true;
    for (engine::Collider* c : entity().getComponents<engine::Collider>()) c->setEnabled(false);
}

}  // namespace venue
