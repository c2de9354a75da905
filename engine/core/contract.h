#pragma once

// Contract checks: a broken promise between caller and callee (an empty handle dereferenced, an
// index past the end) stops debug and sanitizer builds at the fault, with the file, line and
// what was expected on standard error, instead of running on into undefined behaviour. Release
// builds (NDEBUG) leave the check out. Contracts are for programming errors only: bad content or
// input is reported through a Status, never checked here.

namespace engine {

// Writes the broken contract and aborts. Never returns.
[[noreturn]] void contractBroken(const char* expected, const char* file, int line);

}  // namespace engine

#ifdef NDEBUG
#define VENUE_EXPECT(condition) ((void)0)
#else
#define VENUE_EXPECT(condition) \
    ((condition) ? (void)0 : ::engine::contractBroken(#condition, __FILE__, __LINE__))
#endif
