#pragma once

namespace engine {

// How a crowd agent is shaped and how it moves.
struct NavAgentParams {
    float radius = 0.3f;            // metres; other agents keep clear of this circle
    float height = 1.8f;            // metres
    float speed = 3.5f;             // top speed, m/s
    float acceleration = 8.0f;      // m/s², for speeding up and for turning the velocity
    float stoppingDistance = 0.0f;  // stop this far (along the path) short of the destination
    float angularSpeed = 120.0f;    // degrees per second at which the heading turns
};

}  // namespace engine
