#pragma once

// PNG encoding of read-back pixels, and writing a picture to a file whole (through
// writeOutputFile, so a failed write leaves an older file of that name as it was, and a pipe
// or a device named for it is written in place).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/status.h"
#include "engine/render/pixel_image.h"

namespace engine {

// Empty for an empty image.
std::vector<uint8_t> encodePng(const PixelImage& image);
// Fails with a message that names the file and the reason.
[[nodiscard]] Status writePng(const std::string& path, const PixelImage& image);

}  // namespace engine
