/*
 * Turns each event into one tween on the acted entity's local scale or position. onCreate must
 * have stored the rest scale before react runs, since react copies it, with the settings, into a
 * callback. The tween feeds that callback progress from 0 to 1, and curve maps it to an offset:
 * the scale modes write the scale afresh from rest, while Hop adds differences to the current
 * position.
 */
#include "engine/effects/scale_punch_effect.h"

#include <cmath>
#include <memory>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/scene/enum_field.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

const EnumName<ScalePunchEffect::Mode> kModes[] = {
    {"Punch", ScalePunchEffect::Mode::Punch},
    {"GrowIn", ScalePunchEffect::Mode::GrowIn},
    {"Hop", ScalePunchEffect::Mode::Hop},
};

}  // namespace

float ScalePunchEffect::curve(Mode mode, float t, float amount) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    switch (mode) {
        case Mode::Punch:
            // Up, a little under, back: a damped swing that ends exactly at rest.
            return amount * std::sin(2 * kPi * t * 0.75f) * (1 - t);
        // With amount 0.1, s is the usual back-easing constant 1.70158. At t = 0, u is -1 and the
        // result is -1, which makes the scale zero.
        case Mode::GrowIn: {
            // Back-out easing: past the end by about `amount`, then settling, ending at 0.
            const float s = 1.70158f * (amount / 0.1f);
            const float u = t - 1;
            return u * u * ((s + 1) * u + s);
        }
        case Mode::Hop:
            return amount * std::sin(kPi * t);
    }
    return 0;
}

void ScalePunchEffect::onCreate() {
    restScale_ = acted().localScale();
    Effect::onCreate();
}

void ScalePunchEffect::react(const EffectEvent&) {
    Entity& e = acted();
    const Mode m = mode;
    const float a = amount;
    const Vec3 rest = restScale_;
    Ref<Entity> self(e);
    // Shared so that copies of the callback keep one running height, which a const call operator
    // could not change in a plain captured float.
    auto lifted = std::make_shared<float>(0.0f);
    auto apply = [self, m, a, rest, lifted](float t) {
        if (!self) return;
        const float c = curve(m, t, a);
        if (m == Mode::Hop) {
            // Offsets of 0.1 and then 0.15 add 0.1 and 0.05, so movement from elsewhere survives.
            self->setLocalPosition(self->localPosition() + Vec3{0, c - *lifted, 0});
            *lifted = c;
        } else {
            self->setLocalScale(rest * (1 + c));
        }
    };
    if (m == Mode::GrowIn) apply(0);
    scene().tweens().value(*this, 0, 1, duration > 0 ? duration : 0.01f, apply).setDelay(delay);
}

void ScalePunchEffect::declareFields(Fields<ScalePunchEffect>& f) {
    declareEffectFields(f);
    f.add<std::string>("mode",
                       [](ScalePunchEffect& e, const std::string& s) {
                           return parseEnum(s, kModes, "scale punch mode", e.mode);
                       })
        .choices(kModes)
        .readFrom([](const ScalePunchEffect& e) { return std::string(enumName(e.mode, kModes)); })
        .add("amount", &ScalePunchEffect::amount)
        .add("duration", &ScalePunchEffect::duration)
        .add("delay", &ScalePunchEffect::delay)
        .add("target", &ScalePunchEffect::target);
}

}  // namespace engine
