/*
 * Produces chairs and tracks them in overlapping lists: the two piles record where a chair stands,
 * chairStackList which ones may be taken. The chairs made at start enter a pile and the ready list
 * together, while a produced chair joins its pile at once and the ready list only when its growth
 * tween completes. Taking a chair removes it from all of them.
 */
#include "chairs/chair_base_script.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace venue {
namespace {

// Testing for v > 0 rather than rejecting v <= 0 also refuses NaN.
engine::Status positive(float v, const char* field) {
    if (v > 0) return engine::Status::success();
    return engine::Status::failure(std::string("field \"") + field + "\": must be above 0");
}

void removeFrom(std::vector<engine::Ref<engine::Entity>>& list,
                const engine::Ref<engine::Entity>& chair) {
    list.erase(std::remove(list.begin(), list.end(), chair), list.end());
}

}  // namespace

void ChairBaseScript::declareFields(engine::Fields<ChairBaseScript>& f) {
    f.add("leftChairStackRef", &ChairBaseScript::leftChairStackRef)
        .required()
        .add("rightChairStackRef", &ChairBaseScript::rightChairStackRef)
        .required()
        .add("chairPrefab", &ChairBaseScript::chairPrefab)
        .required()
        .add("chairProducingInterval", &ChairBaseScript::chairProducingInterval)
        .add("maxChair", &ChairBaseScript::maxChair)
        .above(0)
        .check([](const ChairBaseScript& b) {
            if (!b.chairPrefab) return engine::Status::failure("field \"chairPrefab\": is not set");
            if (!b.leftChairStackRef)
                return engine::Status::failure("field \"leftChairStackRef\": is not set");
            if (!b.rightChairStackRef)
                return engine::Status::failure("field \"rightChairStackRef\": is not set");
            if (b.maxChair <= 0)
                return engine::Status::failure("field \"maxChair\": must be above 0");
            return positive(b.chairProducingInterval, "chairProducingInterval");
        });
}

void ChairBaseScript::onStart() {
    CreateChair(2);
}

void ChairBaseScript::onUpdate() {
    // Chairs still growing are not in this count. With an interval of 0.05 s and 0.2 s of growth,
    // about four can be on their way, so the piles may hold more than maxChair.
    if (chairCreatorControl && static_cast<int>(chairStackList.size()) < maxChair)
        startRoutine(ChairCreatorCoroutine());
}

// The copy starts at the right mark's place whichever pile it is meant for; placeOnPile then sets
// its local position, while the rotation stays.
engine::Entity* ChairBaseScript::copyChairModel() {
    if (!chairPrefab || !rightChairStackRef) return nullptr;
    engine::Entity& mark = *rightChairStackRef;
    engine::Entity& chair =
        scene().instantiate(*chairPrefab, mark.position(), mark.rotation(), mark.parent());
    chair.setActive(true);
    return &chair;
}

void ChairBaseScript::placeOnPile(engine::Entity& chair) {
    // Read before the increment below: chair 0 goes right, 1 left, 2 right. Taking chairs never
    // lowers the number, so the sides keep alternating even when one pile is shorter.
    const bool left = totalChair % 2 != 0;
    auto& pile = left ? leftChairStackList : rightChairStackList;
    const engine::Ref<engine::Entity>& mark = left ? leftChairStackRef : rightChairStackRef;
    engine::Vec3 at = mark ? mark->localPosition() : engine::Vec3{};
    // One step above the pile's top chair: the same as the count rule while the pile has no gap.
    if (!pile.empty() && pile.back())
        at.y = pile.back()->localPosition().y + yDiff;
    else
        at.y += yDiff * static_cast<float>(pile.size());
    chair.setLocalPosition(at);
    pile.emplace_back(chair);
    ++totalChair;
}

void ChairBaseScript::CreateChair(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Entity* chair = copyChairModel();
        if (!chair) return;
        placeOnPile(*chair);
        chairStackList.emplace_back(*chair);
    }
}

engine::Routine ChairBaseScript::ChairCreatorCoroutine() {
    chairCreatorControl = false;
    if (engine::Entity* chair = copyChairModel()) {
        // Read before the scale is zeroed, as it is the size the tween grows back to.
        const engine::Vec3 scale = chair->localScale();
        chair->setLocalScale(engine::Vec3::zero());
        engine::Ref<engine::Entity> grown(chair);
        // The tween may end after the base or the chair is gone, so the callback holds references
        // it can test, not plain pointers.
        engine::Ref<ChairBaseScript> self(this);
        // Only a grown chair can be taken or counts against maxChair.
        scene()
            .tweens()
            .scale(*chair, scale, 0.2f)
            .setEase(engine::Ease::InOutSine)
            .onComplete([self, grown] {
                if (self && grown) self->chairStackList.push_back(grown);
            });
        placeOnPile(*chair);
    }
    // Waited even when no copy could be made, so a failed attempt is repeated once per interval,
    // not every frame.
    co_await engine::wait(chairProducingInterval);
    chairCreatorControl = true;
}

// Both piles are searched because the taker doesn't know which one holds the chair; removing from
// a list without it changes nothing.
void ChairBaseScript::takeChair(const engine::Ref<engine::Entity>& chair) {
    removeFrom(chairStackList, chair);
    removeFrom(rightChairStackList, chair);
    removeFrom(leftChairStackList, chair);
}

}  // namespace venue
