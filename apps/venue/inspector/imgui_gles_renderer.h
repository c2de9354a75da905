#pragma once

#include <cstdint>

struct ImDrawData;

namespace venue {

// Draws Dear ImGui's draw lists with OpenGL ES 3.0 (one program, one vertex array, the font
// atlas as the only texture), over whatever the frame holds already. Created and used with the
// window's context current. It leaves the GL state as it found it (program, buffers, texture,
// blending, culling, depth and scissor tests, viewport), so the scene's renderer is unaffected.
class ImguiGlesRenderer {
public:
    // Builds the program and uploads the current context's font atlas; false when the driver
    // refuses the program (nothing is drawn then).
    bool create();
    ~ImguiGlesRenderer();

    void draw(const ImDrawData& data);

private:
    uint32_t program_ = 0, vertexArray_ = 0, vertices_ = 0, indices_ = 0, font_ = 0;
    int projection_ = -1, texture_ = -1;
};

}  // namespace venue
