/*
 * Reports a broken contract on standard error, then ends the process without unwinding or running
 * destructors.
 */
#include "engine/core/contract.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void contractBroken(const char* expected, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: contract broken: expected %s\n", file, line, expected);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
