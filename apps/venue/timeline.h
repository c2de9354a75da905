#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace venue {

// Input for a headless run, one event a line:
//   <seconds> joystick <h> <v>   the stick, held until the next joystick line
//   <seconds> key <name>         a key pressed in that frame: N, Space, Escape or M
//   <seconds> pointer down <x> <y>, pointer move <x> <y>, pointer up
//                                the screen pointer (finger or mouse), in pixels of the reference
//                                resolution 1080 x 1920, origin at the lower left, +y up; up lets
//                                go where the pointer is
//   <seconds> press <name>       presses the on-screen button of the entity named so, as a
//                                finger would (only if the button is interactable and active)
// '#' starts a comment. Times never go back.
struct TimelineEvent {
    enum class Kind { Joystick, Key, Pointer, Press };
    enum class Pointer { Down, Move, Up };
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
    // The keys a timeline may press: those the game answers to (the developer key, the
    // carpet, the screenshot key, mute). A name outside them would press nothing.
    static constexpr const char* kKeys[] = {"N", "Space", "Escape", "M"};

    double seconds = 0;
    Kind kind = Kind::Joystick;
    float h = 0, v = 0;
    std::string key;  // a key's name, or the name of the entity whose button is pressed
    Pointer pointer = Pointer::Down;
    float x = 0, y = 0;  // pointer down and move
    int line = 0;
};

class Timeline {
public:
    // Largest timeline file that is read (a million events take some 30 MiB).
    static constexpr size_t kMaxBytes = 64u << 20;

    // The parsed text, or a failure "<name>:<line>: <what>".
    static engine::Result<Timeline> parse(const std::string& text, const std::string& name);
    // The file read (up to kMaxBytes) and parsed, or a failure naming the file.
    static engine::Result<Timeline> load(const std::string& path);

    const std::vector<TimelineEvent>& events() const { return events_; }

    // The events due by `seconds` that have not been taken yet, in order.
    std::vector<TimelineEvent> takeDue(double seconds);

private:
    std::vector<TimelineEvent> events_;
    size_t next_ = 0;
};

}  // namespace venue
