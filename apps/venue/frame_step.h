#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/venue/autoplay_bot.h"
#include "apps/venue/narrator.h"
#include "apps/venue/timeline.h"

namespace engine {
class FrameTimings;
}

namespace venue {

class GameSession;

// The steps of a run that every runner takes alike, so that a window, a headless run and a
// replayed recording play the same game. A runner calls start() once, run() once per
// simulation frame while !over(), and finish() once at the end; it adds only what is its own
// (where input comes from besides the timeline, drawing, pacing, the report).
//
// start(): the scene starts; the change trace and the narrator see it as it starts.
// run(), one frame of 1 / fps seconds, in this order:
//   1. a scene load that the playing scene asked for is carried out (between frames);
//   2. the timeline's events due at the frame's start are fed: keys go down for this frame,
//      the pointer moves, buttons are pressed, the joystick is held until its next event;
//   3. the autoplay bot steers, when it plays;
//   4. the scene steps one frame;
//   5. the runner's `look` sees the frame (drawing, recording) before its input edges end;
//   6. the input edges end and the timeline's keys are let go;
//   7. the change trace and the narrator see the frame.
// over(): the frames asked for have been played, or after a frame the game has asked to quit or
// the bot has played on for a second since the whole progression was complete.
// finish(): the quit step (every quit hook once), whatever ended the run; a narrated run ends
// with a one-line summary.
class FrameStep {
public:
    static constexpr double kAutoplayGrace = 1.0;  // seconds after completion: the reveals end

    struct Options {
        double fps = 60;
        long frames = -1;  // frames to play; negative: no limit
        std::optional<Timeline> timeline;
        std::FILE* narrateTo = nullptr;  // null: silent
        bool autoplay = false;           // the bot steers
        // Where each frame's phases are timed (the scene's own and the steps above); null: not.
        engine::FrameTimings* timings = nullptr;
    };

    FrameStep(GameSession& session, Options options);

    void start();
    // `look` gets the index of the frame that has just stepped; it may be empty.
    void run(const std::function<void(long frame)>& look = nullptr);
    bool over() const;
    void finish();

    // Frames played so far; during `look`, the index of the frame being played.
    long frames() const { return frame_; }

private:
    void feedTimeline(engine::Scene& scene);
    void letGoOfTimelineKeys();
    void observe(engine::Scene& scene);
    bool autoplayDone(engine::Scene& scene);

    GameSession& session_;
    Options options_;
    Narrator narrator_;
    AutoplayBot bot_;
    long frame_ = 0;
    std::vector<std::string> timelineKeys_;  // pressed by the timeline this frame
    double completeAt_ = -1;                 // scene time when the progression was found complete
    bool ended_ = false;  // the game or the bot ended the run (seen after a frame)
};

}  // namespace venue
