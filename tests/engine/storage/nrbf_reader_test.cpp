/*
 * Checks the reader against reference streams, against the writer's output and against many kinds
 * of damage. Each test gives bytes and an expected layout to read(), then looks at either the
 * record or the refusal. The reader is held to be strict: what it accepts must match the schema
 * and fill the whole buffer. Byte offsets are tied to particular streams, so the tests that patch
 * by offset first check a size or a known byte.
 */
#include "engine/storage/nrbf_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/storage/nrbf_writer.h"
#include "tests/engine/storage/nrbf_test_records.h"

namespace engine {
namespace {

using testing::playerSchema;
using testing::referenceCases;
using testing::referenceStream;
using testing::unlockableSchema;

Result<NrbfRecord> read(const std::vector<uint8_t>& bytes, const NrbfSchema& schema) {
    return readNrbf(bytes.data(), bytes.size(), schema);
}

TEST(NrbfReader, ReadsTheReferenceStreams) {
    for (const auto& c : referenceCases()) {
        SCOPED_TRACE(c.file);
        const Result<NrbfRecord> record = read(referenceStream(c.file), c.schema);
        ASSERT_TRUE(record.ok());
        EXPECT_EQ(*record, c.record);
    }
}

TEST(NrbfReader, RoundTripsEveryMemberType) {
    NrbfRecord r;
    r.className = "AllTypes";
    // The values sit at awkward edges: the smallest int32 (written as a subtraction because
    // 2147483648 does not fit an int), an empty array, infinity, and 1e-38f, which is below the
    // smallest normal float. The label has 8 characters but 9 UTF-8 bytes, so a length counted in
    // characters would cut it short.
    r.members = {{"flag", true},
                 {"count", int32_t{-2147483647 - 1}},
                 {"big", int64_t{-1234567890123456789}},
                 {"ratio", -0.0f},
                 {"precise", 1.0 / 3.0},
                 {"label", std::string("caf\xc3\xa9\ttab")},
                 {"flags", std::vector<bool>{true, false, true}},
                 {"counts", std::vector<int32_t>{}},
                 {"weights", std::vector<float>{INFINITY, 1e-38f}}};
    NrbfSchema schema{"AllTypes", {}};
    // Deriving the schema from the record keeps names, types and order in step, and leaves array
    // lengths open.
    for (const NrbfMember& m : r.members) schema.members.push_back({m.name, nrbfTypeOf(m.value)});

    const Result<NrbfRecord> back = read(writeNrbf(r), schema);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, r);
    // -0.0f equals 0.0f, so the comparison above would not notice a lost sign. Index 3 is "ratio".
    EXPECT_TRUE(std::signbit(std::get<float>(back->members[3].value)));
}

TEST(NrbfReader, RefusesEveryTruncation) {
    for (const auto& c : referenceCases()) {
        const std::vector<uint8_t> full = referenceStream(c.file);
        // The cuts run from an empty buffer up to one that lacks only the last byte; the full
        // stream is left out because it is valid.
        for (size_t n = 0; n < full.size(); ++n) {
            const std::vector<uint8_t> cut(full.begin(), full.begin() + n);
            EXPECT_FALSE(read(cut, c.schema).ok()) << c.file << " cut to " << n;
        }
    }
}

// A single changed byte either breaks the stream or only changes a value; in the second case
// the stream must be exactly what the writer produces for the value read.
TEST(NrbfReader, SingleByteChangesAreRefusedOrOnlyChangeValues) {
    for (const auto& c : referenceCases()) {
        const std::vector<uint8_t> original = referenceStream(c.file);
        for (size_t at = 0; at < original.size(); ++at) {
            // The loop includes the byte's own value, so the untouched stream is among those
            // tried. For the 197 bytes of player.pemra this makes 50432 reads.
            for (int v = 0; v < 256; ++v) {
                std::vector<uint8_t> bytes = original;
                bytes[at] = static_cast<uint8_t>(v);
                const Result<NrbfRecord> record = read(bytes, c.schema);
                if (record) {
                    // Comparing the re-encoded bytes catches a reader that ignores a field: the
                    // changed byte would be accepted but not come back.
                    EXPECT_EQ(writeNrbf(*record), bytes) << c.file << " @" << at;
                }
            }
        }
    }
}

struct Patch {
    const char* what;
    size_t offset;
    // These overwrite the stream from the offset on, so its size stays the same. Integers are
    // little-endian, so {0x02} over an array length of 3 makes it 2. String length prefixes hold
    // seven bits per byte, lowest first: 0x8a 0x80 0x80 0x80 0x80 0x00 still means 10 but takes
    // six bytes, and 0xff four times followed by 0x0f means 2^32 - 1.
    std::vector<uint8_t> bytes;
};

// Offsets into player.pemra.
const Patch kStructuralPatches[] = {
    {"header record type", 0x00, {0x01}},
    {"root id not the class id", 0x01, {0x02}},
    {"header id", 0x05, {0x00}},
    {"major version", 0x09, {0x02}},
    {"minor version", 0x0d, {0x01}},
    {"library record type", 0x11, {0x0d}},
    {"library id 0", 0x12, {0x00}},
    {"library id same as the root", 0x12, {0x01}},
    {"library name length", 0x16, {0x3d}},
    {"library name", 0x17, {'v'}},
    {"class record type", 0x53, {0x04}},
    {"class object id", 0x54, {0x02}},
    {"class name length", 0x58, {0x09}},
    {"another class", 0x59, {'Q'}},
    {"member count", 0x63, {0x02}},
    {"member count negative", 0x63, {0xff, 0xff, 0xff, 0xff}},
    {"member name", 0x68, {'M'}},
    {"member name length", 0x72, {0x14}},
    {"primitive member made a string", 0x97, {0x01}},
    {"array member made a primitive", 0x99, {0x00}},
    {"unknown binary type", 0x98, {0x63}},
    {"primitive type Int64", 0x9a, {0x09}},
    {"array of Double", 0x9c, {0x06}},
    {"class library id", 0x9d, {0x03}},
    {"null in place of the array", 0xa9, {0x0a}},
    {"reference to no array", 0xaa, {0x04}},
    {"reference to the root", 0xaa, {0x01}},
    {"array record type", 0xae, {0x10}},
    {"array id", 0xaf, {0x04}},
    {"array length 2", 0xb3, {0x02}},
    {"array length 0x7fffffff", 0xb3, {0xff, 0xff, 0xff, 0x7f}},
    {"array length negative", 0xb3, {0xff, 0xff, 0xff, 0xff}},
    {"array element type", 0xb7, {0x08}},
    {"message end", 0xc4, {0x0a}},
    {"length prefix of six bytes", 0x58, {0x8a, 0x80, 0x80, 0x80, 0x80, 0x00}},
    {"length prefix beyond 2^31 - 1", 0x58, {0xff, 0xff, 0xff, 0xff, 0x0f}},
};

TEST(NrbfReader, RefusesStructuralDamage) {
    const std::vector<uint8_t> original = referenceStream("player.pemra");
    // A stream of another size would shift the offsets, and a shorter one could put the copy below
    // past its end.
    ASSERT_EQ(original.size(), 197u);
    for (const Patch& p : kStructuralPatches) {
        std::vector<uint8_t> bytes = original;
        std::copy(p.bytes.begin(), p.bytes.end(), bytes.begin() + p.offset);
        // An array length of 2 shows why both schemas are tried: the first refuses it for not
        // being 3, while under the second the third float stands where the end record is due.
        EXPECT_FALSE(read(bytes, playerSchema()).ok()) << p.what;
        // Also without a fixed array length, so that the length checks themselves are reached.
        EXPECT_FALSE(read(bytes, playerSchema(std::nullopt)).ok()) << p.what;
    }
}

TEST(NrbfReader, RefusesWhatIsNotExactlyOneRecord) {
    const std::vector<uint8_t> player = referenceStream("player.pemra");
    ASSERT_EQ(player.size(), 197u);
    std::vector<uint8_t> trailing = player;
    trailing.push_back(0x00);
    std::vector<uint8_t> twoEnds = player;
    twoEnds.push_back(0x0b);
    std::vector<uint8_t> noEnd(player.begin(), player.end() - 1);
    std::vector<uint8_t> oversized = player;
    // Starts with a valid record and is padded with zeros to one byte over the limit.
    oversized.resize(kNrbfMaxStreamBytes + 1);

    EXPECT_FALSE(read(trailing, playerSchema()));
    EXPECT_FALSE(read(twoEnds, playerSchema()));
    EXPECT_FALSE(read(noEnd, playerSchema()));
    EXPECT_FALSE(read(oversized, playerSchema()));
    EXPECT_FALSE(readNrbf(nullptr, 0, playerSchema()));

    std::vector<uint8_t> badBool = referenceStream("unlockables3.pemra");
    ASSERT_GT(badBool.size(), 0xabu);
    // Booleans must be 0 or 1. Taking 2 as true would lose the byte, since writing the record
    // again would give 1.
    badBool[0xab] = 0x02;
    EXPECT_FALSE(read(badBool, unlockableSchema()));
}

TEST(NrbfReader, RefusesAnotherLayout) {
    const std::vector<uint8_t> player = referenceStream("player.pemra");
    NrbfSchema swapped = playerSchema();
    // Both members are Int32, so only their names reveal the wrong order.
    std::swap(swapped.members[0], swapped.members[1]);
    NrbfSchema longer = playerSchema();
    longer.members.push_back({"extra", NrbfType::Int32});
    NrbfSchema otherLibrary = playerSchema();
    otherLibrary.libraryName = "Other, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    EXPECT_FALSE(read(player, unlockableSchema()));
    EXPECT_FALSE(read(player, swapped));
    EXPECT_FALSE(read(player, longer));
    EXPECT_FALSE(read(player, playerSchema(4)));
    EXPECT_FALSE(read(player, otherLibrary));
    // The same bytes pass once the array length is left open, so the refusals above come from the
    // schemas and not from the stream.
    EXPECT_TRUE(read(player, playerSchema(std::nullopt)));
}

// Two arrays: ids 3 and 4, array records in that order after the class.
struct TwoArrays {
    NrbfRecord record;
    NrbfSchema schema;
    std::vector<uint8_t> bytes;
    size_t firstArray = 0;   // offset of the first ArraySinglePrimitive record
    size_t secondArray = 0;  // offset of the second
    size_t secondRef = 0;    // offset of the second member reference's id
};

TwoArrays twoArrays() {
    TwoArrays t;
    t.record.className = "Pair";
    t.record.members = {{"a", std::vector<int32_t>{1, 2}}, {"b", std::vector<float>{3.0f}}};
    t.schema = {"Pair", {{"a", NrbfType::Int32Array}, {"b", NrbfType::SingleArray}}};
    t.bytes = writeNrbf(t.record);
    // Offsets are counted back from the end, so name lengths do not matter. An array record is
    // type (1), id (4), length (4), element type (1) and data, and one end byte follows the last.
    // For a stream of N bytes the second array starts at N - 15, the first at N - 33, and the
    // second reference's id at N - 37.
    t.secondArray = t.bytes.size() - 1 - (1 + 4 + 4 + 1 + 4);
    t.firstArray = t.secondArray - (1 + 4 + 4 + 1 + 8);
    t.secondRef = t.firstArray - 4;
    return t;
}

TEST(NrbfReader, FindsArraysByTheirIdInAnyOrder) {
    TwoArrays t = twoArrays();
    ASSERT_EQ(read(t.bytes, t.schema), t.record);

    std::vector<uint8_t> swapped(t.bytes.begin(), t.bytes.begin() + t.firstArray);
    // Stops before the end byte, which has to follow both arrays and is added back last.
    swapped.insert(swapped.end(), t.bytes.begin() + t.secondArray, t.bytes.end() - 1);
    swapped.insert(swapped.end(), t.bytes.begin() + t.firstArray, t.bytes.begin() + t.secondArray);
    swapped.push_back(0x0b);
    ASSERT_EQ(swapped.size(), t.bytes.size());
    EXPECT_EQ(read(swapped, t.schema), t.record);
}

TEST(NrbfReader, RefusesTwoReferencesToOneArray) {
    TwoArrays t = twoArrays();
    // Confirms that the computed offset really lands on the id before it is overwritten.
    ASSERT_EQ(t.bytes[t.secondRef], 4);
    // Both members now point at array 3, and array 4 is left with no reference.
    t.bytes[t.secondRef] = 3;
    EXPECT_FALSE(read(t.bytes, t.schema));
}

}  // namespace
}  // namespace engine
