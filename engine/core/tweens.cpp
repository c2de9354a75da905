/*
 * Creates tweens and advances them once per step() against the shared scene clock. The factory
 * methods all go through add(), which stamps the start time and frame; stepOne() then waits out
 * the delay, takes the start value with begin(), applies the eased progress and calls back.
 * Killing or completing a tween merely sets a flag, and the tween stays in the list until the end
 * of step() erases it, so callbacks may add, kill or complete tweens while the list is being
 * walked.
 */
#include "engine/core/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"

namespace engine {
namespace {

// The cast and the dereference are unchecked: just the tweens built on an Entity may use this, and
// stepOne() and completeAll() make sure the target is alive before they call begin() or apply().
Entity& entityOf(Tween& t) {
    return *static_cast<Entity*>(t.target());
}

class MoveTween final : public Tween {
public:
    MoveTween(Entity& e, Vec3 to, float d, bool local) : Tween(e, d), to_(to), local_(local) {}
    void begin() override {
        Entity& e = entityOf(*this);
        from_ = local_ ? e.localPosition() : e.position();
    }
    void apply(float p) override {
        Entity& e = entityOf(*this);
        Vec3 v = p >= 1.0f ? to_ : lerp(from_, to_, p);
        local_ ? e.setLocalPosition(v) : e.setPosition(v);
    }

private:
    Vec3 from_, to_;
    bool local_;
};

class RotateTween final : public Tween {
public:
    RotateTween(Entity& e, Quat to, float d, bool local) : Tween(e, d), to_(to), local_(local) {}
    void begin() override {
        Entity& e = entityOf(*this);
        from_ = local_ ? e.localRotation() : e.rotation();
    }
    void apply(float p) override {
        Entity& e = entityOf(*this);
        Quat q = p >= 1.0f ? to_ : slerp(from_, to_, p);
        local_ ? e.setLocalRotation(q) : e.setRotation(q);
    }

private:
    Quat from_, to_;
    bool local_;
};

class RotateByTween final : public Tween {
public:
    RotateByTween(Entity& e, Vec3 axis, float degrees, float d)
        : Tween(e, d), axis_(axis), degrees_(degrees) {}
    void begin() override { from_ = entityOf(*this).localRotation(); }
    void apply(float p) override {
        // Scales the angle instead of interpolating between two rotations, so a full turn really
        // turns: 360 degrees at p = 0.5 gives 180, where a slerp between equal ends would stand
        // still.
        entityOf(*this).setLocalRotation(from_ * Quat::angleAxis(degrees_ * p, axis_));
    }

private:
    Quat from_;
    Vec3 axis_;
    float degrees_;
};

class ScaleTween final : public Tween {
public:
    ScaleTween(Entity& e, Vec3 to, float d) : Tween(e, d), to_(to) {}
    void begin() override { from_ = entityOf(*this).localScale(); }
    void apply(float p) override {
        entityOf(*this).setLocalScale(p >= 1.0f ? to_ : lerp(from_, to_, p));
    }

private:
    Vec3 from_, to_;
};

class ValueTween final : public Tween {
public:
    ValueTween(Object& owner, float from, float to, float d, std::function<void(float)> set)
        : Tween(owner, d), from_(from), to_(to), set_(std::move(set)) {}
    void begin() override {}
    void apply(float p) override {
        if (set_) set_(p >= 1.0f ? to_ : from_ + (to_ - from_) * p);
    }

private:
    float from_, to_;
    std::function<void(float)> set_;
};

}  // namespace

Tween& Tweens::move(Entity& e, Vec3 to, float d) {
    return add(std::make_unique<MoveTween>(e, to, d, false));
}
Tween& Tweens::moveLocal(Entity& e, Vec3 to, float d) {
    return add(std::make_unique<MoveTween>(e, to, d, true));
}
Tween& Tweens::rotate(Entity& e, Vec3 eulerTo, float d) {
    return add(std::make_unique<RotateTween>(e, Quat::fromEuler(eulerTo), d, false));
}
Tween& Tweens::rotateLocal(Entity& e, Vec3 eulerTo, float d) {
    return add(std::make_unique<RotateTween>(e, Quat::fromEuler(eulerTo), d, true));
}
Tween& Tweens::rotateLocalBy(Entity& e, Vec3 axis, float degrees, float d) {
    return add(std::make_unique<RotateByTween>(e, axis, degrees, d));
}
Tween& Tweens::scale(Entity& e, Vec3 to, float d) {
    return add(std::make_unique<ScaleTween>(e, to, d));
}
LocalPose LocalPose::of(const Entity& e) {
    return {e.localPosition(), e.localEulerAngles(), e.localScale()};
}

// The three tweens share start, length and ease, but just the scale tween is returned, so a
// chained setDelay or onComplete reaches that one alone. It is added last and so steps after the
// other two: when its onComplete runs, position and rotation have had their last step.
Tween& Tweens::flyTo(Entity& e, const LocalPose& pose, float d, Ease ease) {
    moveLocal(e, pose.position, d).setEase(ease);
    rotateLocal(e, pose.eulerAngles, d).setEase(ease);
    return scale(e, pose.scale, d).setEase(ease);
}

Tween& Tweens::value(Object& owner, float from, float to, float d, std::function<void(float)> set) {
    return add(std::make_unique<ValueTween>(owner, from, to, d, std::move(set)));
}

Tween& Tweens::add(std::unique_ptr<Tween> tween) {
    // The delay counts from this moment, not from the first step.
    tween->startTime_ = clock_.now;
    tween->startFrame_ = clock_.frame;
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

bool Tweens::isTweening(const Object& target) const {
    for (const auto& t : tweens_)
        if (!t->finished() && t->target() == &target) return true;
    return false;
}

void Tweens::killAll(const Object& target) {
    for (const auto& t : tweens_)
        if (t->target() == &target) t->kill();
}

void Tweens::completeAll(const Object& target) {
    // Completions may add tweens: only those there now are ended.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        // A ping-pong tween has no end to jump to, so it keeps running.
        if (t.finished() || t.pingPong_ || t.target() != &target) continue;
        // A tween still in its delay has no start value yet, and RotateByTween computes its end
        // from it.
        if (!t.begun_) {
            t.begun_ = true;
            t.begin();
        }
        t.apply(1.0f);  // the end value itself, as on a last step
        if (t.onStep_) t.onStep_();
        // Set before the callback, so that a completeAll() called from inside it skips this tween.
        t.completed_ = true;
        if (t.onComplete_) t.onComplete_();
    }
}

size_t Tweens::running() const {
    size_t n = 0;
    for (const auto& t : tweens_) n += t->finished() ? 0 : 1;
    return n;
}

void Tweens::step() {
    // Tweens added by callbacks during this step start next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) stepOne(*tweens_[i]);
    // Erased only after the loop, as removing earlier would shift the indexes it walks by.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::unique_ptr<Tween>& t) { return t->finished(); }),
                  tweens_.end());
}

void Tweens::stepOne(Tween& t) {
    if (t.finished()) return;
    if (!t.target()) {
        t.kill();  // its target was destroyed: stop silently
        return;
    }
    if (t.startFrame_ == clock_.frame) return;  // started this frame
    const double elapsed = clock_.now - t.startTime_;
    if (!clock_.reached(t.startTime_, t.delay_)) return;
    if (!t.begun_) {
        t.begun_ = true;
        t.begin();
    }
    // Both spans run from the start time: a delay of 0.5 and a duration of 1 end 1.5 seconds after
    // add().
    const bool ends = !t.pingPong_ && clock_.reached(t.startTime_, double(t.delay_) + t.duration_);
    float progress = 1.0f;
    // A ping-pong tween of zero duration stays at progress 1, which avoids dividing by zero.
    if (!ends && t.duration_ > 0) {
        double p = (elapsed - t.delay_) / t.duration_;
        if (t.pingPong_) {
            // Folds time into a there-and-back cycle two durations long: p = 1.5 gives 0.5 on the
            // way back, and p = 2.25 gives 0.25 on the way out again.
            double cycle = std::fmod(p, 2.0);
            p = cycle <= 1.0 ? cycle : 2.0 - cycle;
        }
        // The clock's tolerance can let a step through just before the delay is over, which makes
        // p slightly negative.
        progress = static_cast<float>(std::clamp(p, 0.0, 1.0));
    }
    // The last step is the target itself: an eased 1 may round off, and so may from + (to - from).
    t.apply(ends ? 1.0f : applyEase(t.ease_, progress));
    if (t.onStep_) t.onStep_();
    // onStep_ may have killed the tween, and then it must not complete or call back.
    if (ends && !t.finished()) {
        t.completed_ = true;
        if (t.onComplete_) t.onComplete_();
    }
}

}  // namespace engine
