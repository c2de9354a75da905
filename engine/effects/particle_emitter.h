#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace engine {

class Material;

// Flying bits for the eye: confetti, feathers, sparkles, dust, hearts. Presentation only: no
// game code reads it, and it does no work of its own per frame.
//
// Emission. While its entity is active the emitter gives `burstCount` particles when it starts
// (burstOnEnable) and `rate` particles a second; burst() adds more at once. Becoming inactive
// stops the emission; particles already in the air live out their lifetime wherever they are.
// Particles leave from a box of half size `area` around the entity (turned with it), along its
// up axis within a cone of `spread` degrees, at `speedMin`..`speedMax`, and then fall with
// `gravity` (metres a second squared, downwards), slowed by `drag` (a share of the speed per
// second). Size, colour (the base colour, times one `palette` entry picked per particle) and
// spin change over each particle's life.
//
// Determinism. Every particle's randomness comes from `seed` and its index in the emission, and
// its flight is worked out in closed form from its age, so the particles at a given time are the
// same however often the emitter was stepped on the way there.
//
// Cost. Emission events are only noted (a time each); particles come into being when someone
// steps the emitter to a time: the renderer, when it draws, or a test. A run that draws nothing
// keeps at most the events of the last lifetime.
class ParticleEmitter : public Component {
public:
    enum class Shape { Square, Circle, Heart, Sparkle };

    // One particle as drawn at the time of the last step.
    struct Particle {
        Vec3 position;
        float size = 0;
        float angle = 0;  // degrees, about the view axis
        Color color;
        Shape shape = Shape::Square;
    };

    int burstCount = 20;
    bool burstOnEnable = true;
    float rate = 0;
    float lifetime = 1.5f;
    float lifetimeVariation = 0.25f;  // each lifetime is lifetime x (1 - 0..variation)
    float speedMin = 1, speedMax = 3;
    float spread = 30;
    Vec3 area;
    float gravity = 9.81f;
    float drag = 0;
    float startSize = 0.1f, endSize = 0.1f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    std::vector<Color> palette;
    float spinMin = 0, spinMax = 0;  // degrees a second
    Shape shape = Shape::Square;
    int seed = 1;
    int maxParticles = 400;
    // The continuous emission only while the entity moves (dust at walking feet): judged between
    // steps, so it is the renderer's frames that see the movement.
    bool onlyWhileMoving = false;
    // The draw batch: every emitter of one material is drawn in one call (null: its own batch).
    Ref<Material> material;

    // burstCount particles now, or `count`, whether or not it emits.
    void burst() { burst(burstCount); }
    void burst(int count);
    bool emitting() const { return windowOpen_; }

    // Brings the particles to scene time `now` (earlier times are ignored) and returns them.
    const std::vector<Particle>& step(double now);
    const std::vector<Particle>& particles() const { return drawn_; }
    // Particles given since the scene started, for tests and statistics.
    uint64_t emitted() const { return nextIndex_; }

    void onEnable() override;
    void onDisable() override;

    static void declareFields(Fields<ParticleEmitter>& f);

private:
    struct Live {
        double born;
        float life;
        Vec3 origin, velocity;
        float angle, spin;
        Color tint;
    };
    struct Event {
        double at;
        int count;  // a burst; -1 opens the continuous window, -2 closes it
    };

    void note(Event e);
    void spawn(double at, Vec3 origin);
    Particle evaluate(const Live& p, double now) const;

    std::vector<Event> events_;
    std::vector<Live> live_;
    std::vector<Particle> drawn_;
    uint64_t nextIndex_ = 0;
    bool windowOpen_ = false;  // as the game sees it
    // The continuous emission as stepped so far.
    bool stepWindowOpen_ = false;
    double windowStart_ = 0;
    uint64_t windowEmitted_ = 0;
    double steppedTo_ = -1;
    Vec3 steppedAt_;
};

}  // namespace engine
