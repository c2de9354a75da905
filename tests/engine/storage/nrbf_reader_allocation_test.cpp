// Shows that length fields are checked before anything is allocated for them: while a read
// runs, the largest allocation request is recorded by a replacement of the global operator new.
// The replacement is left out of sanitizer builds, where it would hide the sanitizer's own
// new/delete checks from every other test in this executable.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/storage/nrbf_reader.h"
#include "tests/engine/storage/nrbf_test_records.h"

#if defined(__SANITIZE_ADDRESS__)
#define VENUE_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENUE_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef VENUE_COUNTS_ALLOCATIONS
#define VENUE_COUNTS_ALLOCATIONS 1
#endif

namespace {

std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargestRequest{0};

}  // namespace

#if VENUE_COUNTS_ALLOCATIONS
void* operator new(size_t size) {
    if (gWatching.load(std::memory_order_relaxed) &&
        size > gLargestRequest.load(std::memory_order_relaxed))
        gLargestRequest.store(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#endif

namespace engine {
namespace {

size_t largestAllocationWhileReading(const std::vector<uint8_t>& bytes, const NrbfSchema& schema) {
    gLargestRequest = 0;
    gWatching = true;
    const bool accepted = readNrbf(bytes.data(), bytes.size(), schema).ok();
    gWatching = false;
    EXPECT_FALSE(accepted);
    return gLargestRequest;
}

TEST(NrbfReaderAllocation, HugeLengthClaimsAreRefusedWithoutAllocatingThem) {
    if (!VENUE_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted in this build";
    const std::vector<uint8_t> player = testing::referenceStream("player.pemra");
    ASSERT_EQ(player.size(), 197u);

    std::vector<uint8_t> hugeString = player;  // class name length 2^31 - 1
    const uint8_t claim[] = {0xff, 0xff, 0xff, 0xff, 0x07};
    std::copy(std::begin(claim), std::end(claim), hugeString.begin() + 0x58);

    std::vector<uint8_t> hugeArray = player;  // array length 0x7fffffff floats
    const uint8_t length[] = {0xff, 0xff, 0xff, 0x7f};
    std::copy(std::begin(length), std::end(length), hugeArray.begin() + 0xb3);

    const NrbfSchema anyLength = testing::playerSchema(std::nullopt);
    EXPECT_LT(largestAllocationWhileReading(hugeString, anyLength), 4096u);
    EXPECT_LT(largestAllocationWhileReading(hugeArray, anyLength), 4096u);
}

}  // namespace
}  // namespace engine
