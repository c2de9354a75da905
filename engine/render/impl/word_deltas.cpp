/*
 * Turns stored word differences back into plain values, in the buffer they came in. check()
 * validates the word size, distance and length, and undo() relies on that before picking the 16 or
 * 32 bit loop.
 */
#include "engine/render/impl/word_deltas.h"

namespace engine {
namespace {

// Runs front to back because each word adds the already restored one `back` words earlier. With
// back 1, the 16 bit words 5, 1, 1, 65534 become 5, 6, 7, 5: the last sum, 65541, wraps round.
template <typename Word>
void undoWords(uint8_t* bytes, size_t count, size_t back) {
    // Byte by byte, so the data's alignment and the machine's byte order do not matter.
    constexpr size_t kBytes = sizeof(Word);
    auto get = [&](size_t i) {
        Word w = 0;
        for (size_t b = 0; b < kBytes; ++b)
            w |= static_cast<Word>(bytes[i * kBytes + b]) << (8 * b);
        return w;
    };
    for (size_t i = back; i < count; ++i) {
        const Word w = static_cast<Word>(get(i) + get(i - back));
        for (size_t b = 0; b < kBytes; ++b)
            bytes[i * kBytes + b] = static_cast<uint8_t>(w >> (8 * b));
    }
}

}  // namespace

// The word size is tested first, since the later tests divide by it.
Status WordDeltas::check(size_t length) const {
    if (wordSize != 2 && wordSize != 4)
        return Status::failure("word size " + std::to_string(wordSize) + ", expected 2 or 4");
    const auto size = static_cast<size_t>(wordSize);
    if (distance == 0 || distance % size != 0)
        return Status::failure("distance " + std::to_string(distance) +
                               " is not a whole number of words of " + std::to_string(size) +
                               " bytes");
    if (length % size != 0)
        return Status::failure("length " + std::to_string(length) +
                               " is not a whole number of words of " + std::to_string(size) +
                               " bytes");
    return Status::success();
}

void WordDeltas::undo(uint8_t* bytes, size_t length) const {
    const auto size = static_cast<size_t>(wordSize);
    if (wordSize == 2)
        undoWords<uint16_t>(bytes, length / size, distance / size);
    else
        undoWords<uint32_t>(bytes, length / size, distance / size);
}

}  // namespace engine
