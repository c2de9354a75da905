#include "apps/venue/input_recorder.h"

#include <cstdio>

#include "engine/core/input.h"

namespace venue {

void InputRecorder::line(long frame, const std::string& event) {
    char time[48];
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
    for (const char* key : {"N", "Escape", "Space"})
        if (input.keyDown(key)) line(frame, std::string("key ") + key);
}

bool InputRecorder::save(const std::string& path, std::string& error) const {
    return engine::writeFileAtomically(path, text_.data(), text_.size(), &error);
}

}  // namespace venue
