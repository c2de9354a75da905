/*
 * Renders depth from the light into a square texture that is set up for comparison sampling.
 * create() builds the program, the texture and a framebuffer with that one depth attachment, and
 * has to succeed before the first pass. A pass is then begin(), the caller's draws, end(). GL
 * names are kept in members as soon as they exist, so after a failed create() the destructor still
 * frees what was made.
 */
#include "engine/render/impl/shadow_map.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/impl/gl_shaders.h"

namespace engine::render {
namespace {

// The instance matrix arrives as four columns, because one attribute location holds at most a
// vec4.
const char* const kCasterVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

}  // namespace

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (program_) glDeleteProgram(program_);
}

Status ShadowMap::create(int size) {
    Result<GLuint> built = buildProgram(kCasterVertexShader, kCasterFragmentShader);
    if (!built) return built.status();
    program_ = *built;
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of "reference <= stored depth" instead of the depth. Linear
    // filtering of a depth texture depends on it: without a compare mode, ES 3.0 treats the
    // texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The caller's framebuffer is put back before either return below, so creating a map does not
    // redirect its drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete || glGetError() != GL_NO_ERROR) {
        return Status::failure("OpenGL ES refused the shadow map's depth target");
    }
    return Status::success();
}

void ShadowMap::begin(const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // Must precede the clear, which leaves depth untouched while depth writes are masked off.
    glDepthMask(GL_TRUE);
    // 1 is the farthest depth, so texels no caster covers pass the comparison and read as lit.
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Pushed back by its slope, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
}

// Only the offset is undone; viewport, program, depth and blend state stay as begin() left them.
void ShadowMap::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine::render
