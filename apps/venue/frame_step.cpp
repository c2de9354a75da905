/*
 * Advances a game session in frames of fixed length and decides when the run is over. run()
 * gathers input from the timeline and the bot, updates the scene, lets the caller look at it and
 * then hands it to the observers. The frame counter serves as the timeline's clock, while the wait
 * after completion is measured in scene time. The end is worked out once per frame and stored, so
 * over() can be asked repeatedly without effect.
 */
#include "apps/venue/frame_step.h"

#include <utility>

#include "apps/venue/game_session.h"
#include "apps/venue/progress_tracker.h"
#include "engine/core/frame_timings.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"

namespace venue {
namespace {

// The pointer of a timeline event, from reference pixels to the screen's.
void feedPointer(engine::Input& input, const TimelineEvent& e) {
    if (e.pointer == TimelineEvent::Pointer::Up) {
        input.releasePointer();  // where the pointer is
        return;
    }
    // Each axis scales by itself: on a screen 1.5 times the reference width, x = 100 becomes 150.
    const engine::Vec2 screen = input.screenSize();
    input.setPointer({e.x * screen.x / TimelineEvent::kReferenceWidth,
                      e.y * screen.y / TimelineEvent::kReferenceHeight},
                     true);
}

// The button's own checks decide (interactable, active); a name that names no button is told in
// the log, and play goes on.
void pressButton(engine::Scene& scene, const TimelineEvent& e) {
    engine::Entity* target = scene.find(e.key);
    engine::Button* button = target ? target->getComponent<engine::Button>() : nullptr;
    if (!button) {
        scene.platform().log.warning("timeline line " + std::to_string(e.line) + ": press " +
                                     e.key + ": no entity of that name with a button");
        return;
    }
    button->press();
}

}  // namespace

// The narrator is built from the stored options, so options_ must stay declared before narrator_.
FrameStep::FrameStep(GameSession& session, Options options)
    : session_(session), options_(std::move(options)), narrator_(options_.narrateTo) {}

void FrameStep::start() {
    session_.scene().start();
    observe(session_.scene());
}

void FrameStep::run(const std::function<void(long frame)>& look) {
    // The load comes before the scene reference is taken, so the whole frame works on the scene
    // that is current afterwards.
    session_.applyRequestedLoad();
    engine::Scene& scene = session_.scene();
    engine::FrameTimings* timings = options_.timings;
    scene.setTimings(timings);
    feedTimeline(scene);
    if (options_.autoplay) {
        engine::FrameTimings::Scope timed(timings, engine::FrameTimings::Bot);
        bot_.step(scene);
    }
    // The step depends on fps alone, not on elapsed real time: at 50 fps it is 0.02 seconds
    // however long drawing takes.
    scene.update(static_cast<float>(1.0 / options_.fps));
    if (look) {
        engine::FrameTimings::Scope timed(timings, engine::FrameTimings::Drawing);
        look(frame_);
    }
    session_.platform().input.endFrame();
    letGoOfTimelineKeys();
    {
        engine::FrameTimings::Scope timed(timings, engine::FrameTimings::Observers);
        observe(scene);
    }
    ++frame_;
    ended_ = session_.platform().app.quitRequested || autoplayDone(scene);
}

bool FrameStep::over() const {
    // A limit of 0 is over before the first frame, as 0 >= 0, while a negative one leaves only
    // ended_ to stop the run.
    return ended_ || (options_.frames >= 0 && frame_ >= options_.frames);
}

void FrameStep::finish() {
    session_.quit();
    if (options_.narrateTo) narrator_.tellSummary(session_.scene(), session_.progress());
}

void FrameStep::feedTimeline(engine::Scene& scene) {
    if (!options_.timeline) return;
    engine::Input& input = session_.platform().input;
    // Dividing the frame index avoids the rounding drift of a running sum: at 60 fps, frame 90 is
    // exactly 1.5 seconds.
    const double now = static_cast<double>(frame_) / options_.fps;
    for (const TimelineEvent& e : options_.timeline->takeDue(now)) {
        if (e.kind == TimelineEvent::Kind::Key) {
            input.pressKey(e.key);
            timelineKeys_.push_back(e.key);
        } else if (e.kind == TimelineEvent::Kind::Pointer) {
            feedPointer(input, e);
        } else if (e.kind == TimelineEvent::Kind::Press) {
            pressButton(scene, e);
        } else if (engine::Joystick* stick = session_.joystick()) {
            // Without a joystick in the session, the event is taken from the timeline and has no
            // effect.
            stick->setInput({e.h, e.v});  // held until the next joystick event
        }
    }
}

void FrameStep::letGoOfTimelineKeys() {
    for (const std::string& key : timelineKeys_) session_.platform().input.releaseKey(key);
    timelineKeys_.clear();
}

void FrameStep::observe(engine::Scene& scene) {
    session_.trace().observe(scene);
    if (options_.narrateTo) narrator_.observe(scene);
}

bool FrameStep::autoplayDone(engine::Scene& scene) {
    if (!options_.autoplay || !session_.progress().complete()) return false;
    // The first completed frame fixes the time, and later frames leave it alone: completion seen
    // at 12.0 ends the run at the first frame from 13.0 on.
    if (completeAt_ < 0) completeAt_ = scene.time();
    return scene.time() - completeAt_ >= kAutoplayGrace;
}

}  // namespace venue
