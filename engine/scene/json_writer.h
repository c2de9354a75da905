#pragma once

#include <string>

#include "engine/scene/data_value.h"

namespace engine {

// Writes a data tree as JSON text (object members in their order). Whole numbers are written
// without a fraction; other numbers with enough digits to read back the same float.
std::string toJson(const DataValue& value, bool pretty = false);

}  // namespace engine
