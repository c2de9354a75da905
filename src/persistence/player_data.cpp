/*
 * Turns the live player into a three-member record and back, and judges whether a decoded record
 * holds usable values. Saving goes through the constructor and toRecord; loading goes through the
 * schema check, then checkRange, then fromRecord. The schema, toRecord and fromRecord share one
 * member order, so a change to one must be made in all three.
 */
#include "persistence/player_data.h"

#include <cmath>

#include "engine/core/entity.h"
#include "player/player_script.h"

namespace venue {

PlayerData::PlayerData(const PlayerScript& player)
    : moneyValue(player.moneyValue), chairStackMaxCapacity(player.chairStackMaxCapacity) {
    const engine::Vec3 p = player.entity().position();
    playerPosition = {p.x, p.y, p.z};
}

// A record is known by its class and members; the library name is whoever wrote it.
const engine::NrbfSchema& PlayerData::schema() {
    // The length 3 on playerPosition is what lets fromRecord read pos[0] to pos[2] without a size
    // test.
    static const engine::NrbfSchema schema{"PlayerData",
                                           {{"moneyValue", engine::NrbfType::Int32},
                                            {"chairStackMaxCapacity", engine::NrbfType::Int32},
                                            {"playerPosition", engine::NrbfType::SingleArray, 3u}},
                                           std::nullopt};
    return schema;
}

engine::NrbfRecord PlayerData::toRecord() const {
    engine::NrbfRecord r;
    r.className = "PlayerData";
    r.members = {
        {"moneyValue", moneyValue},
        {"chairStackMaxCapacity", chairStackMaxCapacity},
        {"playerPosition", std::vector<float>(playerPosition.begin(), playerPosition.end())}};
    return r;
}

// The record has passed the schema check, so the members are there in order and of their types.
PlayerData PlayerData::fromRecord(const engine::NrbfRecord& record) {
    PlayerData d;
    // Members are fetched by index, and std::get throws on another type, so an unchecked record
    // must not come here.
    d.moneyValue = std::get<int32_t>(record.members[0].value);
    d.chairStackMaxCapacity = std::get<int32_t>(record.members[1].value);
    const auto& pos = std::get<std::vector<float>>(record.members[2].value);
    d.playerPosition = {pos[0], pos[1], pos[2]};
    return d;
}

engine::Status PlayerData::checkRange(const engine::NrbfRecord& record) {
    const PlayerData d = fromRecord(record);
    if (d.moneyValue < 0)
        return engine::Status::fault({.field = "moneyValue"},
                                     std::to_string(d.moneyValue) + " is below 0");
    // Both ends are allowed: 1 and 100 pass, 0 and 101 are refused.
    if (d.chairStackMaxCapacity < 1 || d.chairStackMaxCapacity > kMaxChairCapacity)
        return engine::Status::fault({.field = "chairStackMaxCapacity"},
                                     std::to_string(d.chairStackMaxCapacity) + " is outside 1 to " +
                                         std::to_string(kMaxChairCapacity));
    // NaN passes ordinary comparisons unnoticed, hence the explicit test of each coordinate.
    for (float c : d.playerPosition)
        if (!std::isfinite(c))
            return engine::Status::fault({.field = "playerPosition"}, "a coordinate is not finite");
    return engine::Status::success();
}

}  // namespace venue
