/*
 * Checks the NRBF writer against byte-exact expectations. Records go through writeNrbf, and the
 * result is compared with stored reference streams, searched for a hand-written run of bytes, or
 * read back with readNrbf. Both forms of the writer are used, the one returning a new vector and
 * the one filling a caller's buffer.
 */
#include "engine/storage/nrbf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/nrbf_reader.h"
#include "tests/engine/storage/nrbf_test_records.h"

namespace engine {
namespace {

using testing::referenceCases;
using testing::referenceStream;

// An empty needle counts as found, since std::search then returns the beginning; on an empty
// haystack that equals the end and gives false.
bool contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

TEST(NrbfWriter, WritesTheReferenceStreamsByteForByte) {
    for (const auto& c : referenceCases()) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> expected = referenceStream(c.file);
        ASSERT_FALSE(expected.empty()) << "reference file missing";
        EXPECT_EQ(writeNrbf(c.record), expected);
    }
}

TEST(NrbfWriter, ReusedBufferHoldsOnlyTheNewStream) {
    // The 0xee filler makes old bytes left before or after the new stream break the equality
    // below.
    std::vector<uint8_t> buffer(1000, 0xee);
    const testing::ReferenceCase c = referenceCases()[2];
    writeNrbf(c.record, buffer);
    EXPECT_EQ(buffer, referenceStream(c.file));
}

// Strings are written in place and arrays after the class; both take their ids in member order.
TEST(NrbfWriter, StringsAndArraysTakeIdsInMemberOrder) {
    NrbfRecord r;
    r.className = "Mixed";
    r.members = {{"s", std::string("hi")},
                 {"a", std::vector<int32_t>{7}},
                 {"t", std::string("")},
                 {"b", std::vector<bool>{true, false}}};
    // The expected bytes are one unbroken run, so the test also fixes that array 4 precedes array
    // 6 and that 0x0b follows directly.
    const std::vector<uint8_t> bytes = writeNrbf(r);
    // clang-format off
    EXPECT_TRUE(contains(bytes, {
        0x06, 3, 0, 0, 0, 2, 'h', 'i',          // "s": string object 3
        0x09, 4, 0, 0, 0,                       // "a": reference to array 4
        0x06, 5, 0, 0, 0, 0,                    // "t": string object 5
        0x09, 6, 0, 0, 0,                       // "b": reference to array 6
        0x0f, 4, 0, 0, 0, 1, 0, 0, 0, 8, 7, 0, 0, 0,
        0x0f, 6, 0, 0, 0, 2, 0, 0, 0, 1, 1, 0,
        0x0b}));
    // clang-format on
}

TEST(NrbfWriter, LongStringsGetAMultiByteLengthPrefix) {
    NrbfRecord r;
    r.className = std::string(300, 'C');  // 300 = 0x2c + (0x02 << 7)
    r.members = {{"x", int32_t{1}}};
    const std::vector<uint8_t> bytes = writeNrbf(r);
    // 0xac is 0x2c with the continuation bit 0x80 set, and 0x02 holds the next seven bits: 44 + 2
    // * 128 = 300.
    EXPECT_TRUE(contains(bytes, {0x05, 1, 0, 0, 0, 0xac, 0x02, 'C'}));
    const NrbfSchema schema{r.className, {{"x", NrbfType::Int32}}};
    EXPECT_EQ(readNrbf(bytes.data(), bytes.size(), schema), r);
}

}  // namespace
}  // namespace engine
