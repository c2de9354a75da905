#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/result.h"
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

    static Result<DataValue> parse(const std::string& text);
    // Reads a whole file (at most kMaxBytes). A missing file fails as Status::Kind::NotFound
    // ("no such file"); the message names no file, as above.
    static Result<std::string> readFile(const std::string& path);
    // readFile, then parse; the message (of either) names no file.
    static Result<DataValue> parseFile(const std::string& path);
    // The value of `key` in the object that `text` is, when that value is a string, read only
    // as far as it: the text after it is not looked at (so not checked either). Empty when the
    // text is no object, has no such key, the value is no string or the text breaks before it.
    static std::optional<std::string> peekTopLevelString(const std::string& text,
                                                         const std::string& key);
};

}  // namespace engine
