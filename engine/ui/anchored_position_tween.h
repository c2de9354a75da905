#pragma once

#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/core/tweens.h"
#include "engine/math/vec2.h"

namespace engine {

class RectTransform;

// Tweens a UI element's anchored position, or one axis of it (the other keeps whatever value it
// has at each step). The tween's target is the element's entity, so isTweening(entity) answers
// for it, and it ends with the entity; it also stops if the RectTransform alone is removed.
class AnchoredPositionTween final : public Tween {
public:
    enum class Axes { Both, XOnly, YOnly };

    AnchoredPositionTween(RectTransform& rt, Vec2 to, Axes axes, float duration);

protected:
    void begin() override;
    void apply(float progress) override;

private:
    Ref<RectTransform> rect_;
    Vec2 from_, to_;
    Axes axes_;
};

Tween& tweenAnchoredPosition(Tweens& tweens, RectTransform& rt, Vec2 to, float duration);
Tween& tweenAnchoredX(Tweens& tweens, RectTransform& rt, float x, float duration);
Tween& tweenAnchoredY(Tweens& tweens, RectTransform& rt, float y, float duration);

}  // namespace engine
