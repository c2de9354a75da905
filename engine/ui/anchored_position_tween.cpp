/*
 * Moves an element's anchored position from where it stands at begin() to a target, with one class
 * serving both axes or either alone. The free functions build the tween and hand its ownership to
 * the Tweens they are given.
 */
#include "engine/ui/anchored_position_tween.h"

#include <memory>

#include "engine/core/entity.h"
#include "engine/ui/rect_transform.h"

namespace engine {

AnchoredPositionTween::AnchoredPositionTween(RectTransform& rt, Vec2 to, Axes axes, float duration)
    : Tween(rt.entity(), duration), rect_(&rt), to_(to), axes_(axes) {}

void AnchoredPositionTween::begin() {
    if (RectTransform* rt = rect_.get()) from_ = rt->anchoredPosition();
}

void AnchoredPositionTween::apply(float p) {
    // Looked up at each step, because the component can be gone while its entity lives on.
    RectTransform* rt = rect_.get();
    if (!rt) {
        kill();
        return;
    }
    // At the end the target itself is set, so rounding in lerp cannot leave the element slightly
    // off.
    const Vec2 v = p >= 1.0f ? to_ : lerp(from_, to_, p);
    const Vec2 now = rt->anchoredPosition();
    switch (axes_) {
        case Axes::Both:
            rt->setAnchoredPosition(v);
            break;
        case Axes::XOnly:
            rt->setAnchoredPosition({v.x, now.y});
            break;
        case Axes::YOnly:
            rt->setAnchoredPosition({now.x, v.y});
            break;
    }
}

Tween& tweenAnchoredPosition(Tweens& tweens, RectTransform& rt, Vec2 to, float duration) {
    return tweens.add(std::make_unique<AnchoredPositionTween>(
        rt, to, AnchoredPositionTween::Axes::Both, duration));
}

Tween& tweenAnchoredX(Tweens& tweens, RectTransform& rt, float x, float duration) {
    // The 0 is a filler: XOnly never writes the y of the interpolated position.
    return tweens.add(std::make_unique<AnchoredPositionTween>(
        rt, Vec2{x, 0}, AnchoredPositionTween::Axes::XOnly, duration));
}

Tween& tweenAnchoredY(Tweens& tweens, RectTransform& rt, float y, float duration) {
    return tweens.add(std::make_unique<AnchoredPositionTween>(
        rt, Vec2{0, y}, AnchoredPositionTween::Axes::YOnly, duration));
}

}  // namespace engine
