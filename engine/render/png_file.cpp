/*
 * Encodes a PixelImage to PNG in memory, then hands the finished bytes to writeOutputFile. An
 * empty byte vector is the one failure signal between the two steps.
 */
#include "engine/render/png_file.h"

#include "engine/storage/atomic_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// The encoder's output callback: context is the vector given to stbi_write_png_to_func, and bytes
// are appended, so several calls add up.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> encodePng(const PixelImage& image) {
    std::vector<uint8_t> png;
    const size_t expected =
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    // The encoder trusts the dimensions, so a buffer of another size would be read past its end.
    if (image.empty() || image.rgba.size() != expected) return png;
    stbi_write_png_to_func(appendBytes, &png, image.width, image.height, 4, image.rgba.data(),
                           image.width * 4);
    return png;
}

Status writePng(const std::string& path, const PixelImage& image) {
    const std::vector<uint8_t> png = encodePng(image);
    if (png.empty()) return Status::failure(path + ": there is no picture to write");
    return writeOutputFile(path, png.data(), png.size());
}

}  // namespace engine
