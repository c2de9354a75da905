#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine::render {

// A font's glyphs baked once into one greyscale picture, and text laid out from it. Covers
// printable Latin-1; other characters draw as '?'. Sizes are in the caller's units: a glyph
// baked at bakeSize() pixels is scaled to the requested font size.
class GlyphAtlas {
public:
    static constexpr int kSize = 2048;  // the atlas is kSize x kSize

    // One glyph placed on a line: its rectangle (x right, y up, from the line's start on the
    // baseline) and its place in the atlas (0..1, v down).
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    // Fails with a message when the file cannot be read or is no font.
    static Result<std::unique_ptr<GlyphAtlas>> load(const std::string& fontPath);
    ~GlyphAtlas();

    const std::vector<uint8_t>& pixels() const { return pixels_; }  // kSize * kSize coverage
    float bakeSize() const { return bakeSize_; }

    // Width of one line of UTF-8 text at a font size.
    float lineWidth(const std::string& utf8, float fontSize) const;
    // Distance from the baseline up to the top of capitals, and the line height.
    float ascent(float fontSize) const { return ascent_ * fontSize / bakeSize_; }
    float capHeight(float fontSize) const { return capHeight_ * fontSize / bakeSize_; }
    float lineHeight(float fontSize) const { return lineGap_ * fontSize / bakeSize_; }
    // The glyphs of one line, starting at x = 0 on the baseline y = 0.
    std::vector<Quad> layoutLine(const std::string& utf8, float fontSize) const;

private:
    struct Baked;
    GlyphAtlas();

    std::unique_ptr<Baked> baked_;
    std::vector<uint8_t> pixels_;
    float bakeSize_ = 96;
    float ascent_ = 0, capHeight_ = 0, lineGap_ = 0;
};

// Splits UTF-8 text into code points; malformed bytes read as '?'.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine::render
