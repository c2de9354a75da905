/*
 * Draws Dear ImGui's draw lists with OpenGL ES 3. Creation compiles the shaders, sets up one
 * vertex array with its two buffers and uploads the font atlas, whose texture name travels through
 * ImGui and comes back in the draw commands. Each draw refills the buffers list by list and issues
 * one clipped call per visible command. The surrounding renderer's state is saved before drawing
 * and put back afterwards. Creation, drawing and destruction all need the GL context to be
 * current.
 */
#include "apps/venue/inspector/imgui_gles_renderer.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace venue {
namespace {

// The version directive must be the very first thing in the source, so the raw string starts with
// it. The attribute locations 0, 1 and 2 must match the ones that build() sets up.
constexpr const char* kVertexShader = R"(#version 300 es
uniform mat4 projection;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
out vec2 fragUv;
out vec4 fragColor;
void main() {
    fragUv = uv;
    fragColor = color;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// GLSL ES gives fragment shaders no default float precision, so it is declared here. Untextured
// shapes work through the same multiplication, because ImGui points them at a white texel of the
// atlas.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D atlas;
in vec2 fragUv;
in vec4 fragColor;
out vec4 outColor;
void main() {
    outColor = fragColor * texture(atlas, fragUv);
}
)";

// The driver's log of a shader or program, trimmed; "no reason given" when it kept none.
template <class GetLog>
std::string driverLog(GLuint name, GetLog getLog) {
    char text[1024] = {};
    GLsizei length = 0;
    getLog(name, sizeof text, &length, text);
    // The reported length leaves out the terminating null, and a log longer than the buffer is cut
    // to 1023 characters.
    std::string log(text, static_cast<size_t>(std::max<GLsizei>(length, 0)));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ' || log.back() == '\0'))
        log.pop_back();
    return log.empty() ? "no reason given" : log;
}

// On success the caller owns the shader and must delete it; on failure nothing is left behind.
engine::Result<GLuint> compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    if (!shader) return engine::Status::failure("the driver made no shader");
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Read before the shader is deleted, since its log goes with it.
        const std::string why = driverLog(shader, glGetShaderInfoLog);
        glDeleteShader(shader);
        return engine::Status::failure(
            std::string(kind == GL_VERTEX_SHADER ? "the vertex" : "the fragment") +
            " shader does not compile: " + why);
    }
    return shader;
}

// What draw() changes, put back afterwards.
struct SavedState {
    // The element buffer has no field here because its binding is part of the vertex array's state
    // and returns with it.
    GLint program = 0, vertexArray = 0, arrayBuffer = 0, texture = 0, activeTexture = 0;
    GLint viewport[4] = {}, scissorBox[4] = {};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint blendEquationRgb = 0, blendEquationAlpha = 0;
    GLboolean blend = GL_FALSE, cull = GL_FALSE, depth = GL_FALSE, scissor = GL_FALSE;

    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        // The caller's unit is read before unit 0 is made active. Texture bindings belong to a
        // unit, so the next query yields unit 0's texture, the one draw() replaces.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
    }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        // Unit 0 is still active here, so its texture goes back first; switching units earlier
        // would put the texture on the wrong one.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb),
                                static_cast<GLenum>(blendEquationAlpha));
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        enable(GL_BLEND, blend);
        enable(GL_CULL_FACE, cull);
        enable(GL_DEPTH_TEST, depth);
        enable(GL_SCISSOR_TEST, scissor);
    }
    static void enable(GLenum cap, GLboolean on) {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }
};

}  // namespace

engine::Result<std::unique_ptr<ImguiGlesRenderer>> ImguiGlesRenderer::create() {
    std::unique_ptr<ImguiGlesRenderer> renderer(new ImguiGlesRenderer());
    // When building fails, the renderer's destructor frees whatever had been made by then.
    if (const engine::Status built = renderer->build(); !built) return built;
    return renderer;
}

engine::Status ImguiGlesRenderer::build() {
    const engine::Result<GLuint> vs = compile(GL_VERTEX_SHADER, kVertexShader);
    if (!vs) return vs.status();
    const engine::Result<GLuint> fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!fs) {
        glDeleteShader(*vs);
        return fs.status();
    }
    program_ = glCreateProgram();
    glAttachShader(program_, *vs);
    glAttachShader(program_, *fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and live on until the program is deleted, so
    // this holds for both outcomes of the link.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string why = driverLog(program_, glGetProgramInfoLog);
        glDeleteProgram(program_);
        // Zero keeps the destructor from deleting the program a second time.
        program_ = 0;
        return engine::Status::failure("the program does not link: " + why);
    }
    projection_ = glGetUniformLocation(program_, "projection");
    texture_ = glGetUniformLocation(program_, "atlas");

    // The bindings changed below are noted here and restored at the end, so that creation does not
    // disturb a renderer already at work.
    GLint boundArray = 0, boundBuffer = 0, boundTexture = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);  // kept by the vertex array
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    // Each pointer call also records the buffer bound at that moment, so draw() can refill the
    // vertex buffer without describing the layout again. With ImGui's default vertex the stride is
    // 20 bytes: position at 0, uv at 8, colour at 16.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Normalized: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGuiIO& io = ImGui::GetIO();
    // The atlas keeps ownership of the pixels. Fonts must be added before this point to be part of
    // the texture.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // ImGui copies this id into its draw commands, and draw() casts it back to a texture name.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font_)));

    glBindVertexArray(static_cast<GLuint>(boundArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(boundBuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    return engine::Status::success();
}

ImguiGlesRenderer::~ImguiGlesRenderer() {
    if (font_) glDeleteTextures(1, &font_);
    if (indices_) glDeleteBuffers(1, &indices_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (program_) glDeleteProgram(program_);
}

void ImguiGlesRenderer::draw(const ImDrawData& data) {
    const float scaleX = data.FramebufferScale.x, scaleY = data.FramebufferScale.y;
    // Framebuffer pixels: a 400 by 300 display at scale 2 gives 800 by 600.
    const int width = static_cast<int>(data.DisplaySize.x * scaleX);
    const int height = static_cast<int>(data.DisplaySize.y * scaleY);
    // Leaving here touches no GL state, and a positive size also keeps the projection below from
    // dividing by zero.
    if (!program_ || width <= 0 || height <= 0 || data.CmdListsCount == 0) return;

    // Must stay a named variable: its destructor restores the state when the function ends.
    const SavedState saved;
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    // Display space (origin at the upper left, y down) to clip space.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL reads it. For a 400 by 300 display at the origin, x 100 becomes 200
    // / 400 - 1 = -0.5 and y 75 becomes -150 / 300 + 1 = 0.5, which turns y upward.
    const float projection[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                                  0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                                  0,           1};
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(texture_, 0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        // Goes to the index buffer through the vertex array bound above. Both buffers are replaced
        // for each list, so its commands must be drawn before the next upload.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (int c = 0; c < list.CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list.CmdBuffer[c];
            if (cmd.UserCallback) continue;  // the inspector draws no callbacks
            // The clip rectangle holds the left, top, right and bottom edges in display space;
            // they are moved to the display's origin and scaled to pixels.
            const float x0 = (cmd.ClipRect.x - l) * scaleX, y0 = (cmd.ClipRect.y - t) * scaleY;
            const float x1 = (cmd.ClipRect.z - l) * scaleX, y1 = (cmd.ClipRect.w - t) * scaleY;
            // An empty clip shows nothing, and a negative size would be a GL error in glScissor.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures from the lower left, so the bottom edge gives the origin: in a height of
            // 600, rows 100 to 150 become y 450 with height 50.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // The index type follows ImGui's build setting, and the offset is in bytes: index 6
            // with two-byte indices starts at byte 12.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
}

}  // namespace venue
