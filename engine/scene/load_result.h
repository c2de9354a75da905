#pragma once

#include "engine/core/status.h"

namespace engine {

// The outcome of loading content: ok, or the first error as one message that names the file,
// entity, component and field and says what was wrong. (The engine's one status type.)
using LoadResult = Status;

}  // namespace engine
