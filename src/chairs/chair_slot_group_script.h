#pragma once

#include <vector>

#include "chairs/chair_slot.h"
#include "engine/core/component.h"
#include "engine/scene/fields.h"

namespace venue {

// An ordered set of chair places around a wedding table, on an entity tagged "ChairSlotGroup"
// with a trigger volume; it is the parent of every chair placed in it. Placers take the first
// empty slot in list order; the table's finish empties them all.
class ChairSlotGroupScript : public engine::Component {
public:
    std::vector<ChairSlot> chairSlotList;

    static void declareFields(engine::Fields<ChairSlotGroupScript>& f);

    // The first empty slot in list order, or null.
    ChairSlot* firstEmptySlot();
    int filledCount() const;
};

}  // namespace venue
