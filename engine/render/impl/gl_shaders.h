#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine::render {

// The renderer's GLSL ES 3.00 programs (the same sources serve WebGL2).
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

// Compiles and links; 0 with the driver's log in `error` on failure.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine::render
