// Decodes arbitrary bytes against both saved record shapes (the game's own schemas and range
// checks), read from any library as the game reads them, and against a shape of free-length arrays
// of every element type and a string, so that the length claims of arrays are fuzzed too (the saved
// shapes fix their one array's length). The reader must never crash, read out of bounds or allocate
// what a length field claims (run_fuzzers.sh caps the fuzzer's allocations); what it accepts must
// survive writing and reading again unchanged. (The accepted bytes need not equal the rewritten
// ones: ids and length prefixes may be spelled differently and still be valid.)

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/storage/nrbf_reader.h"
#include "engine/storage/nrbf_writer.h"
#include "persistence/player_data.h"
#include "persistence/unlockable_content_data.h"

namespace {

// The seed corpus holds one such stream (lists.pemra).
const engine::NrbfSchema& listsSchema() {
    static const engine::NrbfSchema schema{"Lists",
                                           {{"name", engine::NrbfType::String},
                                            {"flags", engine::NrbfType::BooleanArray},
                                            {"counts", engine::NrbfType::Int32Array},
                                            {"weights", engine::NrbfType::SingleArray}}};
    return schema;
}

// `checkRange`: the game's own check of a record it has read (the range of its values).
void check(const uint8_t* data, size_t size, const engine::NrbfSchema& schema,
           engine::Status (*checkRange)(const engine::NrbfRecord&) = nullptr) {
    const engine::Result<engine::NrbfRecord> record = engine::readNrbf(data, size, schema);
    if (!record) return;
    if (checkRange) (void)checkRange(*record);
    const std::vector<uint8_t> written = engine::writeNrbf(*record);
    const engine::Result<engine::NrbfRecord> reread =
        engine::readNrbf(written.data(), written.size(), schema);
    // Compared as bytes, so that a NaN read back counts as the same value.
    if (!reread || engine::writeNrbf(*reread) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(data, size, venue::PlayerData::schema(), &venue::PlayerData::checkRange);
    check(data, size, venue::UnlockableContentData::schema(),
          &venue::UnlockableContentData::checkRange);
    check(data, size, listsSchema());
    return 0;
}
