#pragma once

// The lengths the tests step scenes by, shared so that every test steps the same frames.
namespace engine::testing {

// One frame of the game's 60 a second.
inline constexpr float kFrame = 1.0f / 60.0f;

// The scene's fixed physics step: a frame of this length runs exactly one step.
inline constexpr float kPhysicsStep = 0.02f;

}  // namespace engine::testing
