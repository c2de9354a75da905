#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/data_value.h"

namespace engine {

// Reads JSON text into a DataValue, strictly: duplicate keys, numbers out of the double range,
// nesting deeper than kMaxDepth and texts longer than kMaxBytes are errors. Messages say where
// ("line 3, column 14: ..." or, for duplicate keys and depth, the JSON path) but not which file;
// callers prefix it.
class JsonReader {
public:
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr int kMaxDepth = 64;

    static bool parse(const std::string& text, DataValue& out, std::string& error);
    // Reads a whole file (at most kMaxBytes) into `text`.
    static bool readFile(const std::string& path, std::string& text, std::string& error);
};

}  // namespace engine
