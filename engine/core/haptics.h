#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

enum class HapticKind { Warning, Failure, Success, Light, Medium, Heavy };

// Haptic feedback. Every kind played is recorded (headless runs keep only that); a shell with a
// device to feel it sets one (the phone page's vibration).
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void play(HapticKind kind) {
        played_.push_back(kind);
        if (device_) device_(kind);
    }
    const std::vector<HapticKind>& played() const { return played_; }
    void setDevice(std::function<void(HapticKind)> device) { device_ = std::move(device); }

private:
    std::vector<HapticKind> played_;
    std::function<void(HapticKind)> device_;
};

}  // namespace engine
