#pragma once

#include <GLES3/gl3.h>

#include <string>

#include "engine/core/result.h"

namespace engine::render {

// The renderer's GLSL ES 3.00 programs (the same sources serve WebGL2).
// The mesh program's shaders for a surface pattern (0 plain, 1 floor tiles, 2 grass), the
// fragments with or without the shadow map's test.
std::string meshVertexShader(int surface);
std::string meshFragmentShader(int surface, bool shadows);
// A vertex shader of `body` after `defines` (SHADOWS 0 or 1 among them), given
// shadowCoord(world, normal): where the point lies in the shadow map (uLightViewProjection),
// for the fragments' vShadowCoord.
std::string withShadowCoord(const char* body, bool shadows, const std::string& defines = "");
// A fragment shader of `body` after `defines`, given sunVisibility(): the share of the sun
// that reaches the fragment, from the shadow map at vShadowCoord (uShadowMap, uShadowStrength,
// uShadowTexel) when `shadows`, else always 1.
// The default float precision is set.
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
