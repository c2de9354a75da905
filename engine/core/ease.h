#pragma once

namespace engine {

enum class Ease { Linear, InSine, OutSine, InOutSine };

// Maps linear progress in [0, 1] through the easing curve.
float applyEase(Ease ease, float t);

}  // namespace engine
