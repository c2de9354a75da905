#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/result.h"

struct ImDrawData;

namespace venue {

// Draws Dear ImGui's draw lists with OpenGL ES 3.0 (one program, one vertex array, the font
// atlas as the only texture), over whatever the frame holds already. Created and used with the
// window's context current. It leaves the GL state as it found it (program, buffers, texture,
// blending, culling, depth and scissor tests, viewport), so the scene's renderer is unaffected.
class ImguiGlesRenderer {
public:
    // Builds the program and uploads the current context's font atlas. Fails, with the
    // driver's own words, when it refuses a shader or the program.
    static engine::Result<std::unique_ptr<ImguiGlesRenderer>> create();
    ~ImguiGlesRenderer();
    ImguiGlesRenderer(const ImguiGlesRenderer&) = delete;
    ImguiGlesRenderer& operator=(const ImguiGlesRenderer&) = delete;

    void draw(const ImDrawData& data);

private:
    ImguiGlesRenderer() = default;
    engine::Status build();

    uint32_t program_ = 0, vertexArray_ = 0, vertices_ = 0, indices_ = 0, font_ = 0;
    int projection_ = -1, texture_ = -1;
};

}  // namespace venue
