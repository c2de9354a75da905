#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec3.h"

namespace engine {
class Entity;
class Scene;
}  // namespace engine

namespace venue {

class GameManager;
class PlayerScript;

// Plays the venue as a person would. Before each frame it looks at the scene, keeps or picks a
// goal from a short table (the cheapest pay spot it can pay off, a pile to collect, the wedding
// loop of chairs, start pad and button, loose money on the floor, the cheapest spot to pay in
// part), walks there along the navigation mesh by pushing the on-screen joystick and stands still
// while the goal lasts. It changes nothing in the game itself: its only outputs are the
// joystick's deflection and presses of the on-screen button. It draws no random numbers, so a
// run is exactly as repeatable as the game under its seed.
//
// A goal that makes no headway for kStuckSeconds (the character comes no closer, or stands on
// it and nothing happens) is dropped and left alone for kShunSeconds.
class AutoplayBot {
public:
    static constexpr float kStuckSeconds = 3.0f;
    static constexpr float kShunSeconds = 5.0f;

    // Decides this frame's input; call before the scene's update.
    void step(engine::Scene& scene);

    // The kind of the current goal ("collect", "pay", ...), or "" while there is nothing to do.
    const std::string& goal() const { return goal_.kind; }

private:
    struct Goal {
        std::string kind;
        engine::Ref<engine::Entity> target;
    };
    struct Shunned {
        engine::Ref<engine::Entity> target;
        double until;
    };
    struct View;
    struct Rule;
    static const std::vector<Rule>& rules();

    void seeWeddingLoop(View& view, double now) const;
    void pressOpenButton(const View& view) const;
    bool lasts(const View& view) const;
    void choose(const View& view);
    bool shunned(const engine::Entity& target, double now) const;
    // Gives the goal up and leaves it alone for a while.
    void shun(double now);
    void walkTo(const View& view, engine::Vec3 point);
    void setStick(const View& view, float h, float v);

    Goal goal_;
    std::vector<engine::Vec3> path_;
    size_t corner_ = 0;
    engine::Vec3 pathEnd_;
    double plannedAt_ = 0;
    double lastHeadway_ = 0;  // scene time of the last step closer to the goal
    float bestDistance_ = 0;
    long lastDoing_ = 0;
    std::vector<Shunned> shunned_;
};

}  // namespace venue
