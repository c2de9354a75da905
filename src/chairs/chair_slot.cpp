#include "chairs/chair_slot.h"

#include "engine/core/entity.h"
#include "engine/scene/fields.h"

namespace venue {

void ChairSlot::fill(engine::Entity& chair) {
    chairOnThisSlot = engine::Ref<engine::Entity>(chair);
    if (emptySlotImage) emptySlotImage->setActive(false);
}

void ChairSlot::clear() {
    if (emptySlotImage) emptySlotImage->setActive(true);
    chairOnThisSlot.reset();
}

bool readValue(const engine::DataValue& v, ChairSlot& out, const engine::LoadContext& ctx,
               std::string& error) {
    if (!v.isObject()) {
        error = std::string("expected a slot {\"chairRef\": ..., \"emptySlotImage\": ...}, got ") +
                engine::DataValue::describe(v.kind());
        return false;
    }
    ChairSlot slot;
    for (const auto& [key, value] : v.members()) {
        engine::Ref<engine::Entity>* field = key == "chairRef"          ? &slot.chairRef
                                             : key == "emptySlotImage"  ? &slot.emptySlotImage
                                             : key == "chairOnThisSlot" ? &slot.chairOnThisSlot
                                                                        : nullptr;
        if (!field) {
            error = "unknown key \"" + key +
                    "\" (expected chairRef, emptySlotImage, "
                    "chairOnThisSlot)";
            return false;
        }
        if (!engine::readValue(value, *field, ctx, error)) {
            error = key + ": " + error;
            return false;
        }
    }
    if (!slot.chairRef) {
        error = "chairRef: is not set (it holds the placed chair's pose)";
        return false;
    }
    out = slot;
    return true;
}

engine::ValueShape shapeOf(engine::ShapeTag<ChairSlot>) {
    const engine::ValueShape entity = engine::valueShape<engine::Ref<engine::Entity>>();
    return engine::ValueShape::object()
        .member("chairRef", entity, true)
        .member("emptySlotImage", entity)
        .member("chairOnThisSlot", entity);
}

}  // namespace venue
