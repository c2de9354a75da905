#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ease.h"
#include "engine/core/scene_clock.h"
#include "engine/core/tween.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace engine {

class Entity;

// Where an entity sits in its parent: local position, rotation (Euler degrees) and scale.
struct LocalPose {
    Vec3 position;
    Vec3 eulerAngles;
    Vec3 scale = Vec3::one();

    static LocalPose of(const Entity& e);
};

// The scene's tweens: started by components, stepped once per frame after the updates. A tween
// whose target is destroyed stops without calling back.
class Tweens {
public:
    explicit Tweens(const SceneClock& clock) : clock_(clock) {}

    Tween& move(Entity& e, Vec3 to, float duration);         // world position
    Tween& moveLocal(Entity& e, Vec3 to, float duration);    // local position
    Tween& rotate(Entity& e, Vec3 eulerTo, float duration);  // world rotation, shortest arc
    Tween& rotateLocal(Entity& e, Vec3 eulerTo, float duration);
    // Turns by `degrees` about a local axis (may exceed half a turn).
    Tween& rotateLocalBy(Entity& e, Vec3 localAxis, float degrees, float duration);
    Tween& scale(Entity& e, Vec3 to, float duration);  // local scale
    // Moves, turns and scales `e` to `pose` in its parent together, on one ease. Returns the
    // last of the three: its completion runs once the whole pose is reached.
    Tween& flyTo(Entity& e, const LocalPose& pose, float duration, Ease ease = Ease::InOutSine);
    // A plain value from `from` to `to`; `set` receives each step's value. Ends with `owner`.
    Tween& value(Object& owner, float from, float to, float duration,
                 std::function<void(float)> set);
    // Adds a tween of another kind (UI anchored positions, ...).
    Tween& add(std::unique_ptr<Tween> tween);

    bool isTweening(const Object& target) const;
    void killAll(const Object& target);
    // Ends every running tween of `target` now, as if its time were up: each applies its end
    // value and calls its completion (for the application quitting with things in motion).
    // Endless ping-pong tweens are left running. Tweens that the completions start are not
    // completed.
    void completeAll(const Object& target);
    size_t running() const;

    // One frame: every tween applies its value and, when it ends, calls its completion.
    void step();

private:
    void stepOne(Tween& t);

    const SceneClock& clock_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace engine
