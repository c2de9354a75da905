#pragma once

#include <string>
#include <utility>

namespace engine {

// The outcome of loading content: ok, or the first error as one message that names the file,
// entity, component and field and says what was wrong.
struct LoadResult {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }
    static LoadResult success() { return {}; }
    static LoadResult failure(std::string message) { return {false, std::move(message)}; }
};

}  // namespace engine
