#pragma once

#include <vector>

namespace engine {

enum class HapticKind { Warning, Failure, Success, Light, Medium, Heavy };

// Haptic feedback. Headless runs record what was played; device shells play it.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void play(HapticKind kind) { played_.push_back(kind); }
    const std::vector<HapticKind>& played() const { return played_; }

private:
    std::vector<HapticKind> played_;
};

}  // namespace engine
