/*
 * Hands chairs from a base to a carrier's stack and from the stack to a slot group. Ownership in
 * the lists changes as a move begins, and the tween only brings the chair to its new place
 * afterwards.
 */
#include "chairs/chair_carrier.h"

#include "chairs/chair_base_script.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "wedding/wedding_table_script.h"

namespace venue {

engine::Ref<engine::Entity> ChairCarrier::take(ChairBaseScript& base) {
    if (base.chairStackList.empty()) return {};
    // Copied, not bound by reference, because takeChair erases the element it comes from.
    engine::Ref<engine::Entity> chair = base.chairStackList.back();
    base.takeChair(chair);
    return chair;
}

void ChairCarrier::flyOntoStack(Stack& stack, const engine::Ref<engine::Entity>& chair,
                                engine::Entity* parent, const engine::LocalPose& pose,
                                float seconds) {
    if (!chair) return;
    chair->setParent(parent, true);
    chair->scene().tweens().flyTo(*chair, pose, seconds);
    stack.push_back(chair);
}

bool ChairCarrier::placeTop(Stack& stack, ChairSlotGroupScript& group, float seconds) {
    if (stack.empty() || !stack.back()) return false;
    ChairSlot* slot = group.firstEmptySlot();
    if (!slot || !slot->chairRef) return false;
    engine::Ref<engine::Entity> chair = stack.back();
    engine::Entity& c = *chair;
    engine::Tweens& tweens = c.scene().tweens();
    // A shrink begun by a wedding's start must not land on a chair now placed.
    tweens.killAll(c);
    c.setParent(&group.entity(), true);
    // Popped only once a slot is certain, so a refused placement leaves the chair on the stack.
    stack.pop_back();
    engine::Ref<WeddingTableScript> table(
        group.entity().getComponentInParent<WeddingTableScript>());
    // Marking the chair as placed and calling the table wait for the landing, when either may be
    // gone, hence the tests. The slot is filled right away below, so another carrier isn't given
    // it during the flight.
    tweens.flyTo(c, engine::LocalPose::of(*slot->chairRef), seconds).onComplete([chair, table] {
        if (!chair) return;
        if (ChairScript* script = chair->getComponent<ChairScript>())
            script->isPlacedToChairSlot = true;
        if (table) table->OpenStartWeddingButton();
    });
    slot->fill(c);
    return true;
}

}  // namespace venue
