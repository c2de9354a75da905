/*
 * Moves a chair carrier from two sides: the per-frame update picks a destination from the wedding
 * state and the carried stack, while contacts fill the bar, take chairs and place them. The two
 * sides meet in stackedChairList and isCapacityFull, which decide between heading for the base and
 * heading for a slot group. Each pick-up or placement is a coroutine behind its own gate flag,
 * closed when it begins and opened after its wait, so contacts that repeat in between start
 * nothing new.
 */
#include "chairs/assistant_script.h"

#include <algorithm>

#include "chairs/carrier_chair_bar.h"
#include "chairs/chair_base_script.h"
#include "chairs/chair_carrier.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "wedding/wedding_table_script.h"

namespace venue {

void AssistantScript::declareFields(engine::Fields<AssistantScript>& f) {
    f.add("stackedChairList", &AssistantScript::stackedChairList)
        .add("chairFirstPosRef", &AssistantScript::chairFirstPosRef)
        .add("chairStackMaxCapacity", &AssistantScript::chairStackMaxCapacity)
        .add("playerCanvas", &AssistantScript::playerCanvas)
        .add("chairFillBarBack", &AssistantScript::chairFillBarBack)
        .add("charFillBarFiller", &AssistantScript::charFillBarFiller)
        .add("maxCapacityText", &AssistantScript::maxCapacityText);
}

void AssistantScript::onCreate() {
    gameManScr = findGameManager(*this);
    anim = engine::Ref<engine::Animator>(entity().getComponent<engine::Animator>());
    agent = engine::Ref<engine::NavMeshAgent>(entity().getComponent<engine::NavMeshAgent>());
}

// Asked of the game manager afresh on each call, so a change of current table takes effect at the
// next decision. Null when the manager, the table entity or its script is absent.
WeddingTableScript* AssistantScript::table() const {
    engine::Entity* t = gameManScr ? gameManScr->currentWeddingTable.get() : nullptr;
    return t ? t->getComponent<WeddingTableScript>() : nullptr;
}

bool AssistantScript::isWalking() const {
    return agent && !agent->isStopped() && agent->velocity().length() > kMoving;
}

void AssistantScript::onUpdate() {
    chairBar().faceCamera(scene(), barFacing_);
    // Must come before the decision: a stack emptied by destruction then sends the assistant back
    // to the base in this same frame.
    dropDestroyedChairs();
    decideMovement();
}

CarrierChairBar AssistantScript::chairBar() const {
    return {playerCanvas.get(), chairFillBarBack.get(), charFillBarFiller.get(),
            maxCapacityText.get()};
}

void AssistantScript::dropDestroyedChairs() {
    const size_t before = stackedChairList.size();
    stackedChairList.erase(
        std::remove_if(stackedChairList.begin(), stackedChairList.end(),
                       [](const engine::Ref<engine::Entity>& c) { return !c || c->destroyed(); }),
        stackedChairList.end());
    // A stack that lost only some chairs keeps isCapacityFull, so the rest are still delivered.
    if (before != 0 && stackedChairList.empty()) isCapacityFull = false;
}

// The movement table: full and no wedding, to a group with an empty slot (or towards the base
// without walking on); a wedding, standing still; empty and no wedding, to the base.
void AssistantScript::decideMovement() {
    // goToBase uses the agent without a test of its own and relies on this one.
    if (!agent) return;
    const WeddingTableScript* t = table();
    const bool weddingActive = t && t->isWeddingActive;
    const bool carrying = !stackedChairList.empty();
    if (weddingActive) {
        agent->stop();
        setWalk(false, false);
        return;
    }
    if (!carrying) {
        goToBase(true);
        return;
    }
    // The flag is set at capacity and cleared only when the stack is empty, so the same count
    // means different things. With a capacity of 4, three chairs on the way up wait here for the
    // fourth, while three chairs on the way down still look for a slot.
    if (!isCapacityFull) return;  // keeps its current destination
    if (engine::Entity* group = FindEmptyChairSlot()) {
        setWalk(false, true);
        agent->resume();
        agent->setDestination(group->position());
    } else {
        goToBase(false);
    }
}

// With `resume` false the destination is set, but an agent stopped earlier, for instance by a
// wedding, stays stopped.
void AssistantScript::goToBase(bool resume) {
    const engine::Entity* base = gameManScr ? gameManScr->currentChairBase.get() : nullptr;
    if (resume) agent->resume();
    if (!base) return;
    agent->setDestination(base->position());
    // Within 0.5 of the base only "walk" is cleared; a "transport_walk" set by a pick-up keeps its
    // value.
    if (agent->remainingDistance() > kAtBase)
        setWalk(true, false);
    else if (anim)
        anim->setBool("walk", false);
}

// Returns the group's entity as the walking target, not the slot: which slot is filled is settled
// by ChairCarrier::placeTop on contact, as another carrier may have filled this one by then.
engine::Entity* AssistantScript::FindEmptyChairSlot() const {
    const WeddingTableScript* t = table();
    if (!t) return nullptr;
    for (const engine::Ref<ChairSlotGroupScript>& group : t->chairSlotGroupList) {
        if (!group || !group->entity().activeSelf()) continue;
        for (const ChairSlot& slot : group->chairSlotList)
            if (slot.isEmpty()) return &group->entity();
    }
    return nullptr;
}

void AssistantScript::setWalk(bool walk, bool transportWalk) {
    if (!anim) return;
    anim->setBool("transport_walk", transportWalk);
    anim->setBool("walk", walk);
}

void AssistantScript::onContactStay(engine::Collider& other) {
    engine::Entity& e = other.entity();
    if (e.compareTag("ChairBase")) {
        atChairBase(e);
    } else if (e.compareTag("ChairSlotGroup")) {
        // Chairs may have been destroyed since the last update; without this a placement could
        // start for a stack that holds nothing real.
        dropDestroyedChairs();
        if (!stackedChairList.empty() && chairToSlotGroupControl)
            startRoutine(PlaceChairToSlotCoroutine(engine::Ref<engine::Entity>(e)));
    }
}

// Works in two phases. Until collection is active, each contact call adds 0.5 * deltaTime to the
// bar: at 0.02 s per call that is 0.01, so about 100 calls. The first call that finds the bar at 1
// or more hides it and switches collection on, but takes no chair itself; later calls take them.
void AssistantScript::atChairBase(engine::Entity& baseEntity) {
    ChairBaseScript* base = baseEntity.getComponent<ChairBaseScript>();
    // With the capacity left at 0 this is false for every stack, so the bar never fills and no
    // chair is taken.
    const bool belowCapacity = static_cast<int>(stackedChairList.size()) < chairStackMaxCapacity;
    if (!isChairCollectionActive) {
        if (belowCapacity && charFillBarValue < 1) {
            chairBar().show(true, true, false);
            charFillBarValue += kBarFillPerSecond * deltaTime();
            if (charFillBarFiller) charFillBarFiller->setFillAmount(charFillBarValue);
        } else if (belowCapacity) {
            chairBar().show(false, false, false);
            isChairCollectionActive = true;
            charFillBarValue = 1;
        } else {
            chairBar().show(true, false, true);
        }
        return;
    }
    if (!chairCollectionControl) return;
    if (!belowCapacity) {
        chairBar().show(true, false, true);
        return;
    }
    if (!base || base->chairStackList.empty()) return;
    // The chair is off the base's lists before the coroutine begins, so no other carrier can take
    // it as well.
    if (engine::Ref<engine::Entity> chair = ChairCarrier::take(*base))
        startRoutine(CollectChairCoroutine(chair));
}

// Leaving the base throws away a partly filled bar and ends collection, so each visit starts
// filling from zero. A pick-up already under way is left to finish.
void AssistantScript::onContactExit(engine::Collider& other) {
    if (!other.entity().compareTag("ChairBase")) return;
    charFillBarValue = 0;
    isChairCollectionActive = false;
    chairBar().show(false, false, false);
}

engine::Routine AssistantScript::CollectChairCoroutine(
    engine::Ref<engine::Entity> collectingChair) {
    chairCollectionControl = false;
    // Without its mark the stack stands on the assistant itself rather than losing the chair.
    const engine::Entity* mark = chairFirstPosRef.get();
    engine::LocalPose pose = mark ? engine::LocalPose::of(*mark) : engine::LocalPose{};
    // Uses the stack size before the new chair is added: with two chairs aboard, the third flies
    // to 0.15 * 2 = 0.30 above the mark.
    pose.position.y += kChairStep * static_cast<float>(stackedChairList.size());
    ChairCarrier::flyOntoStack(stackedChairList, collectingChair, mark ? mark->parent() : &entity(),
                               pose, kCollectTime);
    // Must follow flyOntoStack, which appends the chair, so that the new one is counted.
    if (static_cast<int>(stackedChairList.size()) == chairStackMaxCapacity) isCapacityFull = true;
    setWalk(false, true);
    co_await engine::wait(kCollectTime);
    chairCollectionControl = true;
}

engine::Routine AssistantScript::PlaceChairToSlotCoroutine(
    engine::Ref<engine::Entity> targetSlotGroup) {
    chairToSlotGroupControl = false;
    // The stack is cleaned again because placeTop refuses one whose top chair is gone.
    dropDestroyedChairs();
    ChairSlotGroupScript* group =
        targetSlotGroup ? targetSlotGroup->getComponent<ChairSlotGroupScript>() : nullptr;
    if (group) ChairCarrier::placeTop(stackedChairList, *group, kPlaceTime);
    if (stackedChairList.empty()) isCapacityFull = false;
    // The wait also runs when nothing was placed, so a group without an empty slot is tried at
    // most once per 0.15 s.
    co_await engine::wait(kPlaceTime);
    chairToSlotGroupControl = true;
}

}  // namespace venue
