#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/status.h"
#include "engine/scene/data_value.h"
#include "engine/scene/load_context.h"
#include "engine/scene/value_shape.h"

namespace engine {
class Entity;
}

namespace venue {

// One place of a chair slot group, written in the scene as
//   {"chairRef": {"entity": ...}, "emptySlotImage": {"entity": ...}}
// A slot is empty exactly when chairOnThisSlot is none or its chair has been destroyed; a chair
// is assigned when its placement starts, and emptySlotImage shows exactly while it is empty.
struct ChairSlot {
    engine::Ref<engine::Entity> chairRef;        // the placed chair's local pose, under the group
    engine::Ref<engine::Entity> emptySlotImage;  // the mark of an empty slot
    engine::Ref<engine::Entity> chairOnThisSlot;

    bool isEmpty() const { return !chairOnThisSlot; }
    // Assigns the chair and hides the empty mark.
    void fill(engine::Entity& chair);
    // Clears the chair and shows the empty mark.
    void clear();
};

engine::Status readValue(const engine::DataValue& v, ChairSlot& out,
                         const engine::LoadContext& ctx);
engine::ValueShape shapeOf(engine::ShapeTag<ChairSlot>);

}  // namespace venue
