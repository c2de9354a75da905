#pragma once

#include <cstddef>

namespace venue {

// The entry of a list of `count` (at least 1) that a value picks when it cycles through the
// list: value mod count, never negative.
inline size_t wrapIndex(long value, size_t count) {
    const long n = static_cast<long>(count);
    return static_cast<size_t>(((value % n) + n) % n);
}

}  // namespace venue
