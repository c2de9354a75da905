/*
 * Shapes progress along a line or a sine curve, each running from 0 to 1.
 */
#include "engine/core/ease.h"

#include <cmath>

namespace engine {

float applyEase(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979323846f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        // At t = 0.25 the cosine is about 0.707, giving 0.146; t = 0.5 gives one half.
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    }
    return t;
}

}  // namespace engine
