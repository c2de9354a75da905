#pragma once

#include <chrono>

namespace engine {

// Where the frames of a run go, phase by phase, for whoever asks (the report's timings). A scene
// given one (Scene::setTimings) times its own phases into it; the runner's frame step adds what
// happens around the scene (the bot, the observers, drawing). Wall-clock times: they differ
// from run to run, so nothing that must repeat may depend on them.
class FrameTimings {
public:
    enum Phase {
        Physics,   // the fixed steps, less the contacts they deliver
        Contacts,  // contact hooks run by the physics steps
        Updates,   // onStart and onUpdate of the components
        Systems,   // the scene systems' frame steps (navigation, progress, sound cues, ...)
        Tweens,
        Routines,
        Destruction,  // end-of-frame destruction
        Bot,          // the autoplay bot's steering
        Observers,    // the change trace and the narrator
        Drawing,
        kPhaseCount
    };
    static const char* name(Phase phase);

    void add(Phase phase, double seconds) { seconds_[phase] += seconds; }
    double seconds(Phase phase) const { return seconds_[phase]; }
    void countFrame() { ++frames_; }
    long frames() const { return frames_; }

    // Times the scope into `timings`' phase; does nothing when `timings` is null.
    class Scope {
    public:
        Scope(FrameTimings* timings, Phase phase) : timings_(timings), phase_(phase) {
            if (timings_) start_ = std::chrono::steady_clock::now();
        }
        ~Scope() {
            if (timings_)
                timings_->add(
                    phase_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_)
                                .count());
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FrameTimings* timings_;
        Phase phase_;
        std::chrono::steady_clock::time_point start_;
    };

private:
    double seconds_[kPhaseCount] = {};
    long frames_ = 0;
};

}  // namespace engine
