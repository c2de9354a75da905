#include "persistence/save_system_game_data.h"

#include <vector>

#include "engine/core/entity.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/nrbf_reader.h"
#include "engine/storage/nrbf_writer.h"
#include "persistence/record_saves.h"
#include "player/player_script.h"
#include "unlockables/unlockable_content_script.h"

namespace venue {
namespace {

// Our records are a few hundred bytes; anything far larger is not one of them.
constexpr size_t kMaxRecordBytes = 64 * 1024;

}  // namespace

std::string SaveSystemGameData::playerPath(const engine::Platform& platform) {
    return platform.dataPath + "/player.pemra";
}

std::string SaveSystemGameData::unlockablePath(const engine::Platform& platform, int unlockableId) {
    return platform.dataPath + "/unlockables" + std::to_string(unlockableId) + ".pemra";
}

void SaveSystemGameData::SavePlayer(const PlayerScript& player) {
    engine::Platform& platform = player.scene().platform();
    const std::string path = playerPath(platform);
    platform.log.info("path: " + path);
    save(player.scene(), path, PlayerData(player).toRecord());
}

std::optional<PlayerData> SaveSystemGameData::LoadPlayer(const PlayerScript& player) {
    engine::Platform& platform = player.scene().platform();
    std::optional<engine::NrbfRecord> record =
        load(player.scene(), playerPath(platform), PlayerData::schema(), &PlayerData::inRange);
    if (!record) return std::nullopt;
    return PlayerData::fromRecord(*record);
}

void SaveSystemGameData::SaveUnlockableContent(const UnlockableContentScript& unlockableContent) {
    engine::Platform& platform = unlockableContent.scene().platform();
    save(unlockableContent.scene(), unlockablePath(platform, unlockableContent.unlockableId),
         UnlockableContentData(unlockableContent).toRecord());
}

std::optional<UnlockableContentData> SaveSystemGameData::LoadUnlockableContent(
    const UnlockableContentScript& unlockableContent) {
    engine::Platform& platform = unlockableContent.scene().platform();
    std::optional<engine::NrbfRecord> record =
        load(unlockableContent.scene(), unlockablePath(platform, unlockableContent.unlockableId),
             UnlockableContentData::schema(), &UnlockableContentData::inRange);
    if (!record) return std::nullopt;
    return UnlockableContentData::fromRecord(*record);
}

void SaveSystemGameData::save(engine::Scene& scene, const std::string& path,
                              const engine::NrbfRecord& record) {
    RecordSaves& saves = scene.system<RecordSaves>();
    engine::writeNrbf(record, saves.buffer);
    std::string error;
    if (engine::rewriteFileAtomically(path, saves.buffer.data(), saves.buffer.size(), &error)) {
        saves.failingFiles.erase(path);
        return;
    }
    if (saves.failingFiles.insert(path).second)
        scene.platform().log.warning("could not save " + path +
                                     " (the previous record is kept): " + error);
}

std::optional<engine::NrbfRecord> SaveSystemGameData::decode(const std::vector<uint8_t>& bytes,
                                                             const engine::NrbfSchema& schema,
                                                             RecordCheck inRange) {
    std::optional<engine::NrbfRecord> record = engine::readNrbf(bytes.data(), bytes.size(), schema);
    if (record && inRange && !inRange(*record)) return std::nullopt;
    return record;
}

std::optional<engine::NrbfRecord> SaveSystemGameData::load(engine::Scene& scene,
                                                           const std::string& path,
                                                           const engine::NrbfSchema& schema,
                                                           RecordCheck inRange) {
    // Only a temporary file that holds a whole record takes the record's place.
    engine::restoreInterruptedSave(
        path,
        [&schema, inRange](const std::vector<uint8_t>& b) {
            return decode(b, schema, inRange).has_value();
        },
        kMaxRecordBytes);
    engine::Platform& platform = scene.platform();
    const std::string other = engine::nonRegularKind(path);
    if (!other.empty()) {
        // Read as no record. This one warning stands for the saves that then fail on it too (a
        // directory is never replaced); a FIFO is replaced by the first save.
        if (scene.system<RecordSaves>().failingFiles.insert(path).second)
            platform.log.warning(path + " is " + other + ", not a " + schema.className +
                                 " record; starting without it");
        return std::nullopt;
    }
    if (!engine::fileExists(path)) return std::nullopt;
    engine::ReadFileError readError;
    std::optional<std::vector<uint8_t>> bytes = engine::readFile(path, kMaxRecordBytes, &readError);
    std::optional<engine::NrbfRecord> record;
    if (bytes) record = decode(*bytes, schema, inRange);
    if (record) return record;

    // Keep the bytes a player might still recover before the next save replaces them.
    std::string moveError;
    const bool kept = engine::moveFileAside(path, &moveError);
    platform.log.warning(
        path + " holds no readable " + schema.className + " record; starting without it" +
        (kept ? " (kept as " + engine::damagedPathFor(path) + ")" : " (" + moveError + ")"));
    return std::nullopt;
}

}  // namespace venue
