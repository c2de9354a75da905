#pragma once

// A binary glTF file (.glb) put together from its JSON text and its binary chunk, for tests that
// make or edit models of their own: the 12-byte header, the JSON chunk (padded with spaces to a
// multiple of four bytes), then the binary chunk as given.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {

inline std::vector<uint8_t> glbBytes(std::string json, const std::vector<uint8_t>& bin) {
    while (json.size() % 4) json += ' ';
    std::vector<uint8_t> out;
    auto word = [&](size_t w) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    };
    word(0x46546C67);  // "glTF"
    word(2);
    word(12 + 8 + json.size() + 8 + bin.size());
    word(json.size());
    word(0x4E4F534A);  // "JSON"
    out.insert(out.end(), json.begin(), json.end());
    word(bin.size());
    word(0x004E4942);  // "BIN"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

}  // namespace engine::testing
