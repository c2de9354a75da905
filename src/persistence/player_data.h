#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/status.h"
#include "engine/storage/nrbf_record.h"

namespace venue {

class PlayerScript;

// The player record: money total, carried-chair capacity and world position.
struct PlayerData {
    // No play carries more chairs at once: the scene's capacity plus every upgrade step is far
    // below it, so a record beyond it was not written by a game.
    static constexpr int32_t kMaxChairCapacity = 100;

    int32_t moneyValue = 0;
    int32_t chairStackMaxCapacity = 0;
    std::array<float, 3> playerPosition{};

    PlayerData() = default;
    // Copies the two numbers and the world position of the entity that carries `player`.
    explicit PlayerData(const PlayerScript& player);

    static const engine::NrbfSchema& schema();
    engine::NrbfRecord toRecord() const;
    static PlayerData fromRecord(const engine::NrbfRecord& record);
    // Whether a record of this schema can be used: money not below 0, a capacity of 1 to
    // kMaxChairCapacity, a finite position. A failure names the member that is out of range.
    static engine::Status checkRange(const engine::NrbfRecord& record);
};

}  // namespace venue
