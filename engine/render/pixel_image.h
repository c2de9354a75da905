#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"

namespace engine {

// Pixels read back from a render target: 8-bit RGBA, rows from the top of the picture down.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // The colour at (x, y), y counted from the top; transparent black outside the picture.
    Color at(int x, int y) const;
};

}  // namespace engine
