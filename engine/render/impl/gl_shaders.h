#pragma once

#include <GLES3/gl3.h>

#include <string>

#include "engine/core/result.h"

namespace engine::render {

// The renderer's GLSL ES 3.00 programs (the same sources serve WebGL2).
extern const char* const kMeshVertexShader;
// The mesh program's fragment shader for a surface pattern (0 plain, 1 floor tiles, 2 grass),
// with or without the shadow map's test.
std::string meshFragmentShader(int surface, bool shadows);
// A fragment shader of `body` after `defines`, given sunVisibility(): the share of the sun
// that reaches the fragment, from the shadow map at vLightPosition (uShadowMap, uShadowStrength,
// uShadowTexel) when `shadows`, else always 1.
std::string withSunVisibility(const char* body, bool shadows, const std::string& defines = "");
// What draws a caster into the shadow map: its depth alone, no colour.
extern const char* const kCasterFragmentShader;
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

// Compiles and links; fails with the driver's log.
Result<GLuint> buildProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace engine::render
