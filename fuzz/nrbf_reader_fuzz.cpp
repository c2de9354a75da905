// Decodes arbitrary bytes against both saved record shapes. The reader must never crash, read
// out of bounds or allocate what a length field claims; what it accepts must survive writing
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
                                            {"playerPosition", engine::NrbfType::SingleArray, 3}}};
    return schema;
}

const engine::NrbfSchema& unlockableSchema() {
    static const engine::NrbfSchema schema{"UnlockableContentData",
                                           {{"price", engine::NrbfType::Int32},
                                            {"priceTemp", engine::NrbfType::Int32},
                                            {"isDecorativeUnlockable", engine::NrbfType::Boolean}}};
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
    return 0;
}
