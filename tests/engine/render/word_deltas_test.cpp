// The compact form of model data: stored differences turn back into the plain words.
#include "engine/render/impl/word_deltas.h"

#include <gtest/gtest.h>

#include <vector>

using engine::WordDeltas;

namespace {

// The two numbers in `deltas` are the word size and the distance back to the word that is added,
// both in bytes. With {2, 2} the stored words 5, 1, 1, 0xFFFE become 5, 6, 7, 5, since adding
// 0xFFFE in 16 bits subtracts 2.
TEST(WordDeltas, DifferencesAddBackUpToThePlainWords) {
    struct Case {
        const char* what;
        WordDeltas deltas;
        std::vector<uint8_t> coded, plain;
    };
    // Sums stay within the word: 0xFFFF + 2 gives 1, and 0x3FFFFFFF + 1 gives 0x40000000.
    const Case cases[] = {
        {"indices: each after the one before",
         {2, 2},
         {5, 0, 1, 0, 1, 0, 0xFE, 0xFF},
         {5, 0, 6, 0, 7, 0, 5, 0}},
        {"a difference that wraps round the word's range",
         {2, 2},
         {0xFF, 0xFF, 2, 0},
         {0xFF, 0xFF, 1, 0}},
        {"points: each word after the same word of the vertex before (a 4-byte vertex)",
         {2, 4},
         {1, 0, 9, 0, 1, 0, 0xFF, 0xFF, 2, 1, 0, 0},
         {1, 0, 9, 0, 2, 0, 8, 0, 4, 1, 8, 0}},
        {"32-bit words carry across their bytes",
         {4, 4},
         {0xFF, 0xFF, 0xFF, 0x3F, 1, 0, 0, 0},
         {0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0x40}},
        {"nothing but the first words", {2, 8}, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.coded;
        ASSERT_TRUE(c.deltas.check(bytes.size()).ok()) << c.what;
        // `undo` rewrites the buffer in place, so it gets a copy, and only after `check` has
        // accepted the length.
        c.deltas.undo(bytes.data(), bytes.size());
        EXPECT_EQ(bytes, c.plain) << c.what;
    }
}

TEST(WordDeltas, RefusesWhatCannotBeUndone) {
    struct Case {
        WordDeltas deltas;
        size_t length;
        const char* message;
    };
    // Each row breaks one rule alone: 9 bytes do divide into words of 3, so the first can fail
    // only on the word size.
    const Case cases[] = {
        {{3, 3}, 9, "word size 3, expected 2 or 4"},
        {{2, 0}, 8, "distance 0 is not a whole number of words of 2 bytes"},
        {{4, 6}, 8, "distance 6 is not a whole number of words of 4 bytes"},
        {{2, 2}, 7, "length 7 is not a whole number of words of 2 bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.deltas.check(c.length).message(), c.message);
}

}  // namespace
