#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/storage/nrbf_record.h"
#include "persistence/player_data.h"
#include "persistence/unlockable_content_data.h"

namespace engine {
class Scene;
struct Platform;
}  // namespace engine

namespace venue {

class PlayerScript;
class UnlockableContentScript;

// Writes and reads the record files in the persistent data directory: "/player.pemra" and
// "/unlockables<id>.pemra", MS-NRBF streams.
//
// A save replaces the file whole or not at all (temporary file, then rename): a crash or a full
// disk never leaves a torn record; a failed save keeps the previous record and warns once (in
// each scene) until a save of that file succeeds again. A temporary file left by a save cut short
// takes the record's place only if it holds a whole record; otherwise it is removed. A record that
// exists but cannot be decoded, or holds values no play can produce (a position that is not finite,
// money below 0, a chair capacity outside 1 to PlayerData::kMaxChairCapacity, a full price
// below 0, a price left below 0 or above the full price), is
// kept aside as "<file>.damaged", reported, and read as absent. Something other than a regular
// file in a record's place (a directory, a FIFO) is named in one warning and read as absent,
// never waited on; a directory is never written over (its saves fail, without a warning more).
class SaveSystemGameData {
public:
    static void SavePlayer(const PlayerScript& player);
    // The saved player, or why there is none (see load; every case but a missing file has been
    // warned of already).
    static engine::Result<PlayerData> LoadPlayer(const PlayerScript& player);
    static void SaveUnlockableContent(const UnlockableContentScript& unlockableContent);
    static engine::Result<UnlockableContentData> LoadUnlockableContent(
        const UnlockableContentScript& unlockableContent);

    static std::string playerPath(const engine::Platform& platform);
    static std::string unlockablePath(const engine::Platform& platform, int unlockableId);

private:
    // Whether a decoded record's values can be used; one that fails counts as damaged.
    using RecordCheck = engine::Status (*)(const engine::NrbfRecord&);

    static void save(engine::Scene& scene, const std::string& path,
                     const engine::NrbfRecord& record);
    static engine::Result<engine::NrbfRecord> decode(const std::vector<uint8_t>& bytes,
                                                     const engine::NrbfSchema& schema,
                                                     RecordCheck checkRange);
    // The record at `path`, or why there is none: no file (Status::Kind::NotFound), something
    // else in its place, or a damaged record (then kept aside). Every case but a missing file
    // has been warned of already; the caller starts without the record.
    static engine::Result<engine::NrbfRecord> load(engine::Scene& scene, const std::string& path,
                                                   const engine::NrbfSchema& schema,
                                                   RecordCheck checkRange = nullptr);
};

}  // namespace venue
