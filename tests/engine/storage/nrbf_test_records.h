#pragma once

// The two record shapes of the reference streams, and a way to load those streams.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/nrbf_record.h"
#include "tests/engine/storage/temp_dir.h"

namespace engine::testing {

inline NrbfSchema playerSchema(std::optional<uint32_t> positionLength = 3) {
    return {"PlayerData",
            {{"moneyValue", NrbfType::Int32},
             {"chairStackMaxCapacity", NrbfType::Int32},
             {"playerPosition", NrbfType::SingleArray, positionLength}}};
}

inline NrbfSchema unlockableSchema() {
    return {"UnlockableContentData",
            {{"price", NrbfType::Int32},
             {"priceTemp", NrbfType::Int32},
             {"isDecorativeUnlockable", NrbfType::Boolean}}};
}

inline NrbfRecord playerRecord(int32_t money, int32_t capacity, std::vector<float> position) {
    NrbfRecord r;
    r.className = "PlayerData";
    r.members = {{"moneyValue", money},
                 {"chairStackMaxCapacity", capacity},
                 {"playerPosition", std::move(position)}};
    return r;
}

inline NrbfRecord unlockableRecord(int32_t price, int32_t priceTemp, bool decorative) {
    NrbfRecord r;
    r.className = "UnlockableContentData";
    r.members = {
        {"price", price}, {"priceTemp", priceTemp}, {"isDecorativeUnlockable", decorative}};
    return r;
}

// The library the "-other-library" reference streams were written in.
inline constexpr const char* kOtherLibrary =
    "GameRecords, Version=2.4.1.0, Culture=neutral, PublicKeyToken=null";

inline NrbfRecord fromLibrary(const std::string& library, NrbfRecord r) {
    r.libraryName = library;
    return r;
}

inline NrbfSchema anyLibrary(NrbfSchema s) {
    s.libraryName = std::nullopt;
    return s;
}

// A missing or empty reference file fails the test that asked for it, naming the path (the
// reference files sit beside the source tree; VENUE_SHARED_DIR names another place).
inline std::vector<uint8_t> referenceStream(const std::string& name) {
    const std::string path = std::string(VENUE_SHARED_DIR) + "/reference/nrbf/" + name;
    std::vector<uint8_t> bytes = readBytes(path);
    if (bytes.empty()) ADD_FAILURE() << "no reference stream at " << path;
    return bytes;
}

struct ReferenceCase {
    const char* file;
    NrbfRecord record;
    NrbfSchema schema;
};

// The reference files and the values their README gives for them.
inline std::vector<ReferenceCase> referenceCases() {
    return {
        {"player.pemra", playerRecord(95, 6, {1.5f, 0.0f, -2.25f}), playerSchema()},
        {"player-negative.pemra", playerRecord(-10, 5, {0.1f, 0.0f, 123456.7f}), playerSchema()},
        {"unlockables3.pemra", unlockableRecord(20, 50, true), unlockableSchema()},
        {"unlockables0.pemra", unlockableRecord(0, 100, false), unlockableSchema()},
        {"player-other-library.pemra",
         fromLibrary(kOtherLibrary, playerRecord(340, 8, {-3.5f, 0.0f, 4.25f})),
         anyLibrary(playerSchema())},
        {"unlockables7-other-library.pemra",
         fromLibrary(kOtherLibrary, unlockableRecord(15, 60, false)),
         anyLibrary(unlockableSchema())},
    };
}

}  // namespace engine::testing
