/*
 * Emits particles in two stages: game calls only note timed events, and step() later turns them
 * into live particles and works out how each looks at the asked time. Bursts and the opening and
 * closing of the continuous window share one event list in time order. spawn() fixes a particle's
 * random traits from the seed and its index, and evaluate() derives its state from its age alone.
 * The game's view of the window (windowOpen_) and the stepped view (stepWindowOpen_) are separate,
 * because stepping may lag behind.
 */
#include "engine/effects/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/math/angles.h"
#include "engine/render/material.h"
#include "engine/scene/enum_field.h"

namespace engine {
namespace {

// Negative, so they cannot be mistaken for a burst: only counts above 0 are noted as bursts.
constexpr int kOpen = -1, kClose = -2;

const EnumName<ParticleEmitter::Shape> kShapes[] = {
    {"Square", ParticleEmitter::Shape::Square},
    {"Circle", ParticleEmitter::Shape::Circle},
    {"Heart", ParticleEmitter::Shape::Heart},
    {"Sparkle", ParticleEmitter::Shape::Sparkle},
};

// The k-th random number in [0, 1) of particle `index`: a hash, so it needs no sequence.
float unit(int seed, uint64_t index, uint64_t k) {
    // The cast to 32 unsigned bits keeps a negative seed from spreading its sign over the upper
    // half.
    uint64_t z = (static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 32) ^
                 (index * 0x9E3779B97F4A7C15ull) ^ (k * 0xD1B54A32D192ED03ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
    // rounds up to 1.
    return static_cast<float>(z >> 40) / 16777216.0f;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

Status checkNonNegative(float v) {
    // Written as a negation so that NaN is refused as well.
    if (!(v >= 0)) {
        return Status::failure("must be zero or more");
    }
    return Status::success();
}

}  // namespace

void ParticleEmitter::onEnable() {
    const double now = scene().time();
    if (burstOnEnable && burstCount > 0) note({now, burstCount});
    // The rate is tested only on enabling: one raised from 0 later opens no window until the next
    // onEnable().
    if (rate > 0) {
        note({now, kOpen});
        windowOpen_ = true;
    }
}

void ParticleEmitter::onDisable() {
    // Without an open window there is nothing to close, so each close noted has an open before it.
    if (!windowOpen_) return;
    note({scene().time(), kClose});
    windowOpen_ = false;
}

void ParticleEmitter::burst(int count) {
    if (count > 0) note({scene().time(), count});
}

// Events nobody stepped to are dropped once all they gave would be gone, so an emitter that is
// never drawn keeps only the last lifetime's worth of them.
void ParticleEmitter::note(Event e) {
    // With a lifetime of 1.5 and an event at 10, the limit is 8.5: a burst at 8 goes, and so does
    // a window open from 6 to 8. This holds because no particle outlives `lifetime`.
    const double expired = e.at - static_cast<double>(lifetime);
    std::vector<Event> kept;
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& old = events_[i];
        if (old.count > 0 && old.at < expired) continue;
        // Open and close go only as a pair. A burst between them delays this until a later call,
        // once the burst is gone. A close whose open was already stepped stays, since step() needs
        // it to end the emission.
        if (old.count == kOpen && i + 1 < events_.size() && events_[i + 1].count == kClose &&
            events_[i + 1].at < expired) {
            ++i;
            continue;
        }
        kept.push_back(old);
    }
    kept.push_back(e);
    events_ = std::move(kept);
}

void ParticleEmitter::spawn(double at, Vec3 origin) {
    // The index is used up even when the particle is turned away at the limit, so the ones after
    // it keep their looks. emitted() counts these too.
    const uint64_t index = nextIndex_++;
    if (static_cast<int>(live_.size()) >= maxParticles) return;
    // Each trait has its own k; reusing one would tie two traits together, and renumbering would
    // change every particle.
    auto r = [&](uint64_t k) { return unit(seed, index, k); };
    const Entity& e = entity();
    const Vec3 offset{area.x * (2 * r(0) - 1), area.y * (2 * r(1) - 1), area.z * (2 * r(2) - 1)};
    // Spread 30 gives a tilt of 0 to 30 degrees from local up, and phi turns it around that axis.
    // The direction has length 1, so `speed` is the true starting speed.
    const float theta = spread * kDegToRad * r(3);
    const float phi = 6.2831853f * r(4);
    const Vec3 local{std::sin(theta) * std::cos(phi), std::cos(theta),
                     std::sin(theta) * std::sin(phi)};
    const float speed = lerp(speedMin, speedMax, r(5));
    Live p;
    p.born = at;
    // 1.5 with a variation of 0.25 gives lives from just above 1.125 up to 1.5, never longer than
    // `lifetime`.
    p.life = lifetime * (1 - std::clamp(lifetimeVariation, 0.0f, 1.0f) * r(6));
    // Origin and velocity are stored in world space, so later moves of the entity leave flying
    // particles alone.
    p.origin = origin + e.rotation() * offset;
    p.velocity = (e.rotation() * local) * speed;
    p.angle = 360 * r(7);
    p.spin = lerp(spinMin, spinMax, r(8));
    // The min guards the last entry, should the float product round up to the palette's size.
    p.tint =
        palette.empty()
            ? Color{1, 1, 1, 1}
            : palette[std::min(palette.size() - 1, static_cast<size_t>(r(9) * palette.size()))];
    live_.push_back(p);
}

ParticleEmitter::Particle ParticleEmitter::evaluate(const Live& p, double now) const {
    const float age = static_cast<float>(now - p.born);
    const Vec3 g{0, -gravity, 0};
    Vec3 travel;
    if (drag > 0) {
        // Speed relaxes towards the falling speed g / drag.
        const float k = drag, settle = (1 - std::exp(-k * age)) / k;
        // The integral of that speed over the age. With drag 2, gravity 10, 3 upwards and age 1:
        // (3 + 5) * 0.432 - 5 = -1.54, against -2 without drag. Drag 0 needs its own branch
        // because of the divisions by k.
        travel = (p.velocity - g * (1 / k)) * settle + g * (age / k);
    } else {
        travel = p.velocity * age + g * (0.5f * age * age);
    }
    // Share of life spent: age 0.75 of 1.5 is 0.5, so the default colours are at half alpha. A
    // life of 0 counts as finished and avoids the division.
    const float u = p.life > 0 ? std::clamp(age / p.life, 0.0f, 1.0f) : 1.0f;
    const Color c = lerp(startColor, endColor, u);
    Particle out;
    out.position = p.origin + travel;
    out.size = lerp(startSize, endSize, u);
    out.angle = p.angle + p.spin * age;
    out.color = {c.r * p.tint.r, c.g * p.tint.g, c.b * p.tint.b, c.a * p.tint.a};
    out.shape = shape;
    return out;
}

const std::vector<ParticleEmitter::Particle>& ParticleEmitter::step(double now) {
    if (now < steppedTo_) return drawn_;
    const Vec3 origin = entity().position();
    const Vec3 moved = origin - steppedAt_;
    // Must be judged before steppedTo_ and steppedAt_ are overwritten. The first step has no
    // earlier position and counts as still; after that, a squared distance of 1e-8 means a move of
    // 0.0001.
    const bool still =
        steppedTo_ < 0 || moved.x * moved.x + moved.y * moved.y + moved.z * moved.z < 1e-8f;
    steppedTo_ = now;
    steppedAt_ = origin;
    // The continuous emission up to `until`, at its steady pace from where it opened.
    auto emitWindow = [&](double until) {
        if (!stepWindowOpen_ || rate <= 0) return;
        // A total since the opening, so rounding does not pile up over steps. At rate 10, opened
        // at 2, a step to 2.35 has 3 due, born at 2.1, 2.2 and 2.3.
        const auto due = static_cast<uint64_t>(std::floor((until - windowStart_) * rate));
        if (onlyWhileMoving && still) {
            // Particles missed while standing still are counted as given, so moving again brings
            // no backlog. The comparison keeps the unsigned subtraction from wrapping when a
            // lowered rate makes `due` smaller.
            nextIndex_ += due > windowEmitted_ ? due - windowEmitted_ : 0;
            windowEmitted_ = std::max(windowEmitted_, due);
            return;
        }
        for (; windowEmitted_ < due; ++windowEmitted_)
            spawn(windowStart_ + static_cast<double>(windowEmitted_ + 1) / rate, origin);
    };
    size_t used = 0;
    for (; used < events_.size() && events_[used].at <= now; ++used) {
        const Event& e = events_[used];
        // The window first gives what it owes up to this event, before the event changes it;
        // otherwise a close would lose its last particles. Bursts ignore onlyWhileMoving.
        emitWindow(e.at);
        if (e.count == kOpen) {
            stepWindowOpen_ = true;
            windowStart_ = e.at;
            windowEmitted_ = 0;
        } else if (e.count == kClose) {
            stepWindowOpen_ = false;
        } else {
            for (int i = 0; i < e.count; ++i) spawn(e.at, origin);
        }
    }
    // Events later than `now` stay for a coming step.
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(used));
    emitWindow(now);

    // Runs after spawning, so a long step also removes particles that were born and died within
    // it.
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [now](const Live& p) { return now - p.born >= p.life; }),
                live_.end());
    // The buffer is reused: the returned reference shows new contents after the next step.
    drawn_.clear();
    for (const Live& p : live_) drawn_.push_back(evaluate(p, now));
    return drawn_;
}

// Setters that refuse a value leave the field as it was. The cast at the end picks the burst()
// without arguments from the two overloads.
void ParticleEmitter::declareFields(Fields<ParticleEmitter>& f) {
    f.add<int>("burstCount",
               [](ParticleEmitter& p, const int& v) {
                   if (v < 0) {
                       return Status::failure("must be zero or more");
                   }
                   p.burstCount = v;
                   return Status::success();
               })
        .atLeast(0)
        .readFrom(&ParticleEmitter::burstCount)
        .add("burstOnEnable", &ParticleEmitter::burstOnEnable)
        .add<float>("rate",
                    [](ParticleEmitter& p, const float& v) {
                        if (Status s = checkNonNegative(v); !s) return s;
                        p.rate = v;
                        return Status::success();
                    })
        .atLeast(0)
        .readFrom(&ParticleEmitter::rate)
        .add<float>("lifetime",
                    [](ParticleEmitter& p, const float& v) {
                        if (!(v > 0)) {
                            return Status::failure("must be positive");
                        }
                        p.lifetime = v;
                        return Status::success();
                    })
        .above(0)
        .readFrom(&ParticleEmitter::lifetime)
        .add("lifetimeVariation", &ParticleEmitter::lifetimeVariation)
        .add("speedMin", &ParticleEmitter::speedMin)
        .add("speedMax", &ParticleEmitter::speedMax)
        .add("spread", &ParticleEmitter::spread)
        .add("area", &ParticleEmitter::area)
        .add("gravity", &ParticleEmitter::gravity)
        .add<float>("drag",
                    [](ParticleEmitter& p, const float& v) {
                        if (Status s = checkNonNegative(v); !s) return s;
                        p.drag = v;
                        return Status::success();
                    })
        .atLeast(0)
        .readFrom(&ParticleEmitter::drag)
        .add("startSize", &ParticleEmitter::startSize)
        .add("endSize", &ParticleEmitter::endSize)
        .add("startColor", &ParticleEmitter::startColor)
        .add("endColor", &ParticleEmitter::endColor)
        .add("palette", &ParticleEmitter::palette)
        .add("spinMin", &ParticleEmitter::spinMin)
        .add("spinMax", &ParticleEmitter::spinMax)
        .add<std::string>("shape",
                          [](ParticleEmitter& p, const std::string& s) {
                              return parseEnum(s, kShapes, "particle shape", p.shape);
                          })
        .choices(kShapes)
        .readFrom([](const ParticleEmitter& p) { return std::string(enumName(p.shape, kShapes)); })
        .add("seed", &ParticleEmitter::seed)
        .add<int>("maxParticles",
                  [](ParticleEmitter& p, const int& v) {
                      if (v < 1) {
                          return Status::failure("must be at least 1");
                      }
                      p.maxParticles = v;
                      return Status::success();
                  })
        .atLeast(1)
        .readFrom(&ParticleEmitter::maxParticles)
        .add("material", &ParticleEmitter::material)
        .add("onlyWhileMoving", &ParticleEmitter::onlyWhileMoving)
        .method("burst", static_cast<void (ParticleEmitter::*)()>(&ParticleEmitter::burst));
}

}  // namespace engine
