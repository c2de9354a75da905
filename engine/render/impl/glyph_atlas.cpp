/*
 * Bakes a font's glyphs into one coverage picture and lays lines of text out from it. Loading
 * fills the packed glyph table, the pixels and the vertical metrics, in baked pixels; after that
 * nothing changes, and a size is applied when a line is asked for. Layout and measuring decode the
 * text and move the pen in the same way, so a measured width matches the glyphs placed.
 */
#include "engine/render/impl/glyph_atlas.h"

#include <cstdio>

#include "engine/storage/atomic_file.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::render {
namespace {

constexpr int kFirst = 32;
constexpr int kCount = 256 - kFirst;  // printable ASCII and Latin-1 (with a few gaps)
constexpr size_t kMaxFontBytes = 32u << 20;

// The gap from 127 to 159 holds control codes. Callers turn what fails here into '?', which also
// keeps the index cp - kFirst inside the baked table.
bool printable(uint32_t c) {
    return (c >= 32 && c < 127) || (c >= 160 && c < 256);
}

}  // namespace

struct GlyphAtlas::Baked {
    std::vector<uint8_t> font;
    stbtt_packedchar chars[kCount];
};

// Defined here because unique_ptr needs the whole of Baked to delete it.
GlyphAtlas::GlyphAtlas() : baked_(std::make_unique<Baked>()) {}
GlyphAtlas::~GlyphAtlas() = default;

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        if (extra < 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
        // C3 A9 gives 3, then 3 * 64 + 0x29 = 233, an e with an acute accent.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Just the lead byte is dropped and the next one is decoded afresh, so C3 41 reads as '?'
        // and 'A'.
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

Result<std::unique_ptr<GlyphAtlas>> GlyphAtlas::load(const std::string& fontPath) {
    Result<std::vector<uint8_t>> bytes = readFile(fontPath, kMaxFontBytes);
    if (!bytes) return Status::failure("font " + fontPath + ": " + bytes.message());
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->baked_->font = std::move(*bytes);
    const unsigned char* data = atlas->baked_->font.data();
    stbtt_fontinfo info;
    if (stbtt_GetFontOffsetForIndex(data, 0) < 0 || !stbtt_InitFont(&info, data, 0))
        return Status::failure("font " + fontPath + ": not a TrueType font");
    atlas->pixels_.assign(static_cast<size_t>(kSize) * kSize, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), kSize, kSize, 0, 2, nullptr))
        return Status::failure("font " + fontPath + ": cannot prepare the glyph atlas");
    const bool packed = stbtt_PackFontRange(&pack, data, 0, atlas->bakeSize_, kFirst, kCount,
                                            atlas->baked_->chars) != 0;
    // Ended before the result is looked at, so the packer's memory is freed on failure too.
    stbtt_PackEnd(&pack);
    if (!packed) return Status::failure("font " + fontPath + ": the glyphs do not fit the atlas");
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, atlas->bakeSize_);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    // The descent is negative, so subtracting it adds the part below the baseline.
    atlas->lineGap_ = static_cast<float>(ascent - descent + gap) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    atlas->capHeight_ = stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1)
                            ? static_cast<float>(y1) * scale
                            : atlas->ascent_ * 0.7f;
    return atlas;
}

std::vector<GlyphAtlas::Quad> GlyphAtlas::layoutLine(const std::string& utf8,
                                                     float fontSize) const {
    std::vector<Quad> quads;
    const float k = fontSize / bakeSize_;
    float x = 0, y = 0;  // in baked pixels, y down as the packer measures
    for (uint32_t cp : decodeUtf8(utf8)) {
        if (!printable(cp)) cp = '?';
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(baked_->chars, kSize, kSize, static_cast<int>(cp) - kFirst, &x, &y, &q,
                            0);
        // A space has an empty rectangle but has already moved the pen. Negating y swaps top and
        // bottom: at k = 0.5, -70 to 0 becomes 0 to 35, and t0 belongs to the upper edge y1.
        if (q.x1 > q.x0 && q.y1 > q.y0)
            quads.push_back({q.x0 * k, -q.y1 * k, q.x1 * k, -q.y0 * k, q.s0, q.t0, q.s1, q.t1});
    }
    return quads;
}

float GlyphAtlas::lineWidth(const std::string& utf8, float fontSize) const {
    float x = 0, y = 0;
    for (uint32_t cp : decodeUtf8(utf8)) {
        if (!printable(cp)) cp = '?';
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(baked_->chars, kSize, kSize, static_cast<int>(cp) - kFirst, &x, &y, &q,
                            0);
    }
    // This is the pen's advance, trailing spaces included: 480 baked pixels at size 24 give 480 *
    // 24 / 96 = 120.
    return x * fontSize / bakeSize_;
}

}  // namespace engine::render
