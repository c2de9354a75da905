#pragma once

// The compact form of a model's vertex and index data: a buffer view's bytes read as
// little-endian words of `wordSize` bytes (2 or 4), each stored as its difference, modulo the
// word's range, from the word `distance` bytes before it (the words of the first `distance`
// bytes are stored as they are). Indices (distance 2) and points (distance one vertex) then
// hold small, repeating numbers, which the download's compression packs several times tighter.
// The coding is lossless and keeps the length: undoing it in place gives the plain bytes.
//
// In a .glb file it is the buffer view extension "VENUE_word_deltas":
//   {"wordSize": 2, "distance": 8}
// listed in extensionsUsed and extensionsRequired (a reader without it must refuse the file).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/status.h"

namespace engine {

struct WordDeltas {
    static constexpr const char* kExtension = "VENUE_word_deltas";

    int wordSize = 2;
    size_t distance = 2;

    // Refuses what cannot be undone: a word size other than 2 or 4, a distance that is not a
    // positive whole number of words, a length that is not a whole number of words.
    Status check(size_t length) const;
    // Undoes the coding of `length` bytes in place; check() first.
    void undo(uint8_t* bytes, size_t length) const;
};

}  // namespace engine
