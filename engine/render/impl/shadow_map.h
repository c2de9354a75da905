#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/core/result.h"

namespace engine::render {

// The sun's depth picture of the shadow casters, for the mesh shader to test each fragment
// against: a square depth texture compared in hardware (sampler2DShadow, linear filtering, so
// a few taps give a soft edge) and the program that draws casters into it.
//
// begin() makes the map the target, clears it and sets the caster program with the light's
// view; the caller then draws its caster meshes with the same vertex layout as the mesh program
// (positions at 0, instance matrices at 2..5) and rebinds its own target afterwards.
class ShadowMap {
public:
    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // False with a message when the driver refuses the depth texture or the program.
    Status create(int size);
    void begin(const glm::mat4& lightViewProjection);
    // Polygon offset off again; the caller's target is bound by the caller.
    void end();

    GLuint texture() const { return texture_; }
    int size() const { return size_; }

private:
    GLuint fbo_ = 0, texture_ = 0, program_ = 0;
    GLint viewProjection_ = -1;
    int size_ = 0;
};

}  // namespace engine::render
