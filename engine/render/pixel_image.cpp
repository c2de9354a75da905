/*
 * Turns stored bytes into float colours, 0 to 255 becoming 0 to 1.
 */
#include "engine/render/pixel_image.h"

#include <cstddef>

namespace engine {

Color PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // Covers a buffer shorter than its dimensions claim.
    if (i + 3 >= rgba.size()) return {0, 0, 0, 0};
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

}  // namespace engine
