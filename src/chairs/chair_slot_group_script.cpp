/*
 * Searches and counts a group's slots by asking each one afresh, with no stored count, so a
 * destroyed chair frees its slot without any call.
 */
#include "chairs/chair_slot_group_script.h"

namespace venue {

void ChairSlotGroupScript::declareFields(engine::Fields<ChairSlotGroupScript>& f) {
    f.add("chairSlotList", &ChairSlotGroupScript::chairSlotList);
}

ChairSlot* ChairSlotGroupScript::firstEmptySlot() {
    for (ChairSlot& slot : chairSlotList)
        if (slot.isEmpty()) return &slot;
    return nullptr;
}

int ChairSlotGroupScript::filledCount() const {
    int n = 0;
    for (const ChairSlot& slot : chairSlotList) n += slot.isEmpty() ? 0 : 1;
    return n;
}

}  // namespace venue
