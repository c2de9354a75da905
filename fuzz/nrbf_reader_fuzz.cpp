// Decodes arbitrary bytes against both saved record shapes, read from any library as the game
// reads them, and against a shape of free-length arrays of every element type and a string, so
// that the length claims of arrays are fuzzed too (the saved shapes fix their one array's
// length). The reader must never crash, read out of bounds or allocate what a length field
// claims (run_fuzzers.sh caps the fuzzer's allocations); what it accepts must survive writing
// and reading again unchanged. (The accepted bytes need not equal the rewritten ones: ids and
// length prefixes may be spelled differently and still be valid.)

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/storage/nrbf_reader.h"
#include "engine/storage/nrbf_writer.h"

namespace {

const engine::NrbfSchema& playerSchema() {
    static const engine::NrbfSchema schema{"PlayerData",
                                           {{"moneyValue", engine::NrbfType::Int32},
                                            {"chairStackMaxCapacity", engine::NrbfType::Int32},
                                            {"playerPosition", engine::NrbfType::SingleArray, 3}},
                                           std::nullopt};
    return schema;
}

const engine::NrbfSchema& unlockableSchema() {
    static const engine::NrbfSchema schema{"UnlockableContentData",
                                           {{"price", engine::NrbfType::Int32},
                                            {"priceTemp", engine::NrbfType::Int32},
                                            {"isDecorativeUnlockable", engine::NrbfType::Boolean}},
                                           std::nullopt};
    return schema;
}

// The seed corpus holds one such stream (lists.pemra).
const engine::NrbfSchema& listsSchema() {
    static const engine::NrbfSchema schema{"Lists",
                                           {{"name", engine::NrbfType::String},
                                            {"flags", engine::NrbfType::BooleanArray},
                                            {"counts", engine::NrbfType::Int32Array},
                                            {"weights", engine::NrbfType::SingleArray}}};
    return schema;
}

void check(const uint8_t* data, size_t size, const engine::NrbfSchema& schema) {
    const std::optional<engine::NrbfRecord> record = engine::readNrbf(data, size, schema);
    if (!record) return;
    const std::vector<uint8_t> written = engine::writeNrbf(*record);
    const std::optional<engine::NrbfRecord> reread =
        engine::readNrbf(written.data(), written.size(), schema);
    // Compared as bytes, so that a NaN read back counts as the same value.
    if (!reread || engine::writeNrbf(*reread) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(data, size, playerSchema());
    check(data, size, unlockableSchema());
    check(data, size, listsSchema());
    return 0;
}
