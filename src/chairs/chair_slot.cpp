/*
 * Keeps a slot's chair reference and its empty mark in step, and reads slots from scene data. The
 * reader and the shape description list the same three keys, so a new key has to be added to both.
 */
#include "chairs/chair_slot.h"

#include "engine/core/entity.h"
#include "engine/scene/fields.h"

namespace venue {

void ChairSlot::fill(engine::Entity& chair) {
    chairOnThisSlot = engine::Ref<engine::Entity>(chair);
    if (emptySlotImage) emptySlotImage->setActive(false);
}

// Only the reference is dropped; the chair entity itself is not destroyed here.
void ChairSlot::clear() {
    if (emptySlotImage) emptySlotImage->setActive(true);
    chairOnThisSlot.reset();
}

engine::Status readValue(const engine::DataValue& v, ChairSlot& out,
                         const engine::LoadContext& ctx) {
    if (!v.isObject()) {
        return engine::Status::failure(
            std::string("expected a slot {\"chairRef\": ..., \"emptySlotImage\": ...}, got ") +
            engine::DataValue::describe(v.kind()));
    }
    // Built in a local value, so `out` is untouched when any key fails.
    ChairSlot slot;
    for (const auto& [key, value] : v.members()) {
        engine::Ref<engine::Entity>* field = key == "chairRef"          ? &slot.chairRef
                                             : key == "emptySlotImage"  ? &slot.emptySlotImage
                                             : key == "chairOnThisSlot" ? &slot.chairOnThisSlot
                                                                        : nullptr;
        // An unknown key is an error, so a misspelt name is reported instead of leaving its field
        // unset.
        if (!field) {
            return engine::Status::failure("unknown key \"" + key +
                                           "\" (expected chairRef, emptySlotImage, "
                                           "chairOnThisSlot)");
        }
        if (engine::Status s = engine::readValue(value, *field, ctx); !s)
            return engine::Status::failure(key + ": " + s.message());
    }
    // Catches a missing key as well as one whose value gave no entity.
    if (!slot.chairRef) {
        return engine::Status::failure("chairRef: is not set (it holds the placed chair's pose)");
    }
    out = slot;
    return engine::Status::success();
}

engine::ValueShape shapeOf(engine::ShapeTag<ChairSlot>) {
    const engine::ValueShape entity = engine::valueShape<engine::Ref<engine::Entity>>();
    return engine::ValueShape::object()
        .member("chairRef", entity, true)
        .member("emptySlotImage", entity)
        .member("chairOnThisSlot", entity);
}

}  // namespace venue
