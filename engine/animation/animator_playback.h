#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

class Animator;
class AnimatorController;

// The state of one figure's controller, advanced only when a picture is drawn: it reads what
// the Animator recorded since the last picture (each event at its frame's time) and runs the
// controller's transitions as they would have fired frame by frame, so a headless run pays
// nothing and a picture taken late still shows the right state and clip time. The game never
// reads it. A change of controller starts it over in the first state.
class AnimatorPlayback {
public:
    struct Layer {
        int state = -1;
        double time = 0;  // seconds since the state was entered
    };
    // The current state and, during a cross-fade, the one being left.
    struct Blend {
        Layer current;
        Layer previous;
        float weight = 1;  // of the current state; 1 when no fade is under way
    };

    // Brings the controller up to `now` (scene seconds); `frameLength` turns the record's frame
    // numbers into seconds.
    void advance(const Animator& animator, const AnimatorController& controller, double now,
                 double frameLength);
    Blend blend(double now) const;
    int state() const { return state_; }

private:
    void enter(const AnimatorController& c, int state, double time, float fade);
    void fireTransitions(const AnimatorController& c, double time, std::set<std::string>& fired);
    void runEnds(const AnimatorController& c, double upTo);
    double clipLength(const AnimatorController& c, int state) const;

    const AnimatorController* controller_ = nullptr;
    long long seen_ = 0;  // events of the record already played
    int state_ = -1;
    double entered_ = 0;
    int previous_ = -1;
    double previousEntered_ = 0;
    double fadeStart_ = 0;
    float fadeLength_ = 0;
    std::map<std::string, bool> bools_;
};

}  // namespace engine
