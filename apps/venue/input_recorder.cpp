/*
 * Turns each frame's input into timed text lines, held in memory until they are saved. Within a
 * frame the joystick comes first, then the keys, then the pointer. The last joystick and pointer
 * values are remembered so that joystick and move lines appear only on a change.
 */
#include "apps/venue/input_recorder.h"

#include <cstdio>

#include "apps/venue/timeline.h"
#include "engine/core/input.h"

namespace venue {

void InputRecorder::line(long frame, const std::string& event) {
    char time[48];
    // Frame 90 at 60 frames per second gives 1.500000000.
    std::snprintf(time, sizeof time, "%.9f ", static_cast<double>(frame) / fps_);
    text_ += time + event + "\n";
}

void InputRecorder::frameRan(long frame, const engine::Input& input, engine::Vec2 joystick) {
    if (joystick.x != joystick_.x || joystick.y != joystick_.y) {
        char values[64];
        std::snprintf(values, sizeof values, "joystick %.9g %.9g", joystick.x, joystick.y);
        line(frame, values);
        joystick_ = joystick;
    }
    for (const char* key : {"N", "Escape", "Space", "M"})
        if (input.keyDown(key)) line(frame, std::string("key ") + key);
    recordPointer(frame, input);
}

void InputRecorder::recordPointer(long frame, const engine::Input& input) {
    const engine::Vec2 screen = input.screenSize();
    const engine::Vec2 p = input.pointerPosition();
    // With the reference 1080 wide, x 270 on a 540 wide screen becomes 540; a screen without size
    // gives 0 instead of dividing by zero.
    const engine::Vec2 at{screen.x > 0 ? p.x * TimelineEvent::kReferenceWidth / screen.x : 0,
                          screen.y > 0 ? p.y * TimelineEvent::kReferenceHeight / screen.y : 0};
    char down[80];
    std::snprintf(down, sizeof down, "pointer down %.9g %.9g", at.x, at.y);
    const bool moved = at.x != pointer_.x || at.y != pointer_.y;
    // Both edges in one frame: a tap lifts at the end, a new press after a release stays held.
    const bool upFirst = input.pointerUp() && input.pointerHeld();
    if (upFirst) line(frame, "pointer up");
    // A press carries its own position, so no move line is needed in the same frame.
    if (input.pointerDown()) {
        line(frame, down);
    } else if (input.pointerHeld() && moved) {
        char move[80];
        std::snprintf(move, sizeof move, "pointer move %.9g %.9g", at.x, at.y);
        line(frame, move);
    }
    if (input.pointerUp() && !upFirst) line(frame, "pointer up");
    pointer_ = at;
}

engine::Status InputRecorder::save(const std::string& path) const {
    return engine::writeOutputFile(path, text_.data(), text_.size());
}

}  // namespace venue
