#pragma once

#include <string>

#include "engine/scene/data_value.h"

namespace engine {

// The words every content loader's messages share, so that one file's errors read like
// another's: "expected a string, got a list", "unknown key \"colour\"".

// What a value read from a file is ("a number", "a list", ...), for "..., got <that>".
inline std::string got(const DataValue& v) {
    return DataValue::describe(v.kind());
}

// A name or a key as messages show it: in double quotes.
inline std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace engine
