#pragma once

#include <functional>

#include "engine/core/ease.h"
#include "engine/core/object.h"

namespace engine {

// A timed interpolation of one value of one target. Built by Tweens; configured by chaining:
// `tweens.moveLocal(e, p, 0.05f).setEase(Ease::InOutSine).onComplete(fn);`
class Tween {
public:
    virtual ~Tween() = default;

    Tween& setEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    Tween& setDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& onStep(std::function<void()> fn) {
        onStep_ = std::move(fn);
        return *this;
    }
    Tween& onComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    // Back and forth for ever; never completes.
    Tween& pingPong() {
        pingPong_ = true;
        return *this;
    }
    // Stops it where it is, without calling back.
    void kill() { killed_ = true; }

    bool finished() const { return killed_ || completed_; }
    Object* target() const { return target_.get(); }
    float duration() const { return duration_; }

protected:
    Tween(Object& target, float duration) : target_(&target), duration_(duration) {}
    // Takes the start value from the target.
    virtual void begin() = 0;
    // Applies the eased progress (0 = start value, 1 = end value). The last step passes exactly
    // 1, which must set exactly the end value.
    virtual void apply(float progress) = 0;

private:
    friend class Tweens;
    Ref<Object> target_;
    float duration_;
    float delay_ = 0;
    Ease ease_ = Ease::Linear;
    bool pingPong_ = false;
    bool begun_ = false;
    bool killed_ = false;
    bool completed_ = false;
    double startTime_ = 0;
    long startFrame_ = 0;
    std::function<void()> onStep_, onComplete_;
};

}  // namespace engine
