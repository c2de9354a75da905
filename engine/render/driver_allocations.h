#pragma once

// GL drivers keep allocations (worker threads, compiled shaders) for the life of the process,
// which the leak checker of sanitizer builds cannot tell from ours (the driver is often unloaded
// before it reports). Code that sets up a driver or has it draw holds one of these, so only
// those allocations are exempt; everything the engine allocates elsewhere is still checked.

#if defined(__SANITIZE_ADDRESS__)
#define VENUE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENUE_LEAK_CHECKED 1
#endif
#endif

#ifdef VENUE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

#ifdef VENUE_LEAK_CHECKED
using DriverAllocations = __lsan::ScopedDisabler;
#else
struct DriverAllocations {
    DriverAllocations() {}   // user-provided, so a holder counts as used
    ~DriverAllocations() {}  // NOLINT(modernize-use-equals-default)
};
#endif

}  // namespace engine
