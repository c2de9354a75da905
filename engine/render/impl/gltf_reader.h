#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/model.h"

namespace engine {

// Turns a .glb file's bytes into a Model (see Model for what is refused). The glTF library
// stays inside gltf_reader.cpp.
class GltfReader {
public:
    static Status read(const std::vector<uint8_t>& bytes, const std::string& name, Model& out);
};

}  // namespace engine
