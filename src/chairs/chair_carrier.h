#pragma once

// The three moves of carrying chairs that the player and the hired assistants share: taking the
// chair base's last ready chair, flying it onto the carried stack, and placing the stack's top
// into a slot group's first empty slot. A placed chair counts as placed once it has landed, and
// its landing offers the table's start-wedding button; the slot is claimed from the start of the
// move, so no second placement picks it while the chair flies.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/tweens.h"

namespace engine {
class Entity;
}  // namespace engine

namespace venue {

class ChairBaseScript;
class ChairSlotGroupScript;

class ChairCarrier {
public:
    using Stack = std::vector<engine::Ref<engine::Entity>>;  // bottom first; the last is the top

    // The base's last ready chair, taken from it; empty when the base has none ready.
    static engine::Ref<engine::Entity> take(ChairBaseScript& base);
    // Puts `chair` on top of `stack`, moved under `parent` and flown to `pose` there.
    static void flyOntoStack(Stack& stack, const engine::Ref<engine::Entity>& chair,
                             engine::Entity* parent, const engine::LocalPose& pose, float seconds);
    // Moves the stack's top (a live chair) into the group's first empty slot and flies it to the
    // slot's pose. False, with the stack as it was, when the top is gone or no slot is free.
    static bool placeTop(Stack& stack, ChairSlotGroupScript& group, float seconds);
};

}  // namespace venue
