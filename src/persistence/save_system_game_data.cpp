/*
 * Moves player and pay-spot records between live components and their files. A save copies the
 * component into a data struct, encodes that into the scene's shared buffer and rewrites the file
 * atomically. A load first settles a leftover temporary file, then reads, decodes and range-checks
 * the record, and moves a bad file out of the way. RecordSaves links the two directions: a path
 * marked as failing by either one is not warned about again until a save of it succeeds.
 */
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

// The id appears in the file name and not in the record, so id 7 gives "/unlockables7.pemra". Two
// spots with the same id would share one file, and a changed id no longer finds its old record.
std::string SaveSystemGameData::unlockablePath(const engine::Platform& platform, int unlockableId) {
    return platform.dataPath + "/unlockables" + std::to_string(unlockableId) + ".pemra";
}

void SaveSystemGameData::SavePlayer(const PlayerScript& player) {
    engine::Platform& platform = player.scene().platform();
    const std::string path = playerPath(platform);
    platform.log.info("path: " + path);
    save(player.scene(), path, PlayerData(player).toRecord());
}

engine::Result<PlayerData> SaveSystemGameData::LoadPlayer(const PlayerScript& player) {
    engine::Platform& platform = player.scene().platform();
    // The range check goes in with the schema, so a record with impossible values is set aside
    // inside load and fromRecord sees usable ones.
    engine::Result<engine::NrbfRecord> record =
        load(player.scene(), playerPath(platform), PlayerData::schema(), &PlayerData::checkRange);
    // The status is passed on unchanged, so a caller can still tell a missing file (NotFound) from
    // the other failures.
    if (!record) return record.status();
    return PlayerData::fromRecord(*record);
}

void SaveSystemGameData::SaveUnlockableContent(const UnlockableContentScript& unlockableContent) {
    engine::Platform& platform = unlockableContent.scene().platform();
    save(unlockableContent.scene(), unlockablePath(platform, unlockableContent.unlockableId),
         UnlockableContentData(unlockableContent).toRecord());
}

engine::Result<UnlockableContentData> SaveSystemGameData::LoadUnlockableContent(
    const UnlockableContentScript& unlockableContent) {
    engine::Platform& platform = unlockableContent.scene().platform();
    engine::Result<engine::NrbfRecord> record =
        load(unlockableContent.scene(), unlockablePath(platform, unlockableContent.unlockableId),
             UnlockableContentData::schema(), &UnlockableContentData::checkRange);
    if (!record) return record.status();
    return UnlockableContentData::fromRecord(*record);
}

void SaveSystemGameData::save(engine::Scene& scene, const std::string& path,
                              const engine::NrbfRecord& record) {
    RecordSaves& saves = scene.system<RecordSaves>();
    engine::writeNrbf(record, saves.buffer);
    const engine::Status saved =
        engine::rewriteFileAtomically(path, saves.buffer.data(), saves.buffer.size());
    if (saved) {
        // Forgetting the path here lets a later failure of the same file be warned about again.
        saves.failingFiles.erase(path);
        return;
    }
    // insert reports true just for a path not yet in the set. If a full disk fails 60 saves in a
    // row, the first one logs and the other 59 stay silent.
    if (saves.failingFiles.insert(path).second)
        scene.platform().log.warning("could not save " + path +
                                     " (the previous record is kept): " + saved.message());
}

engine::Result<engine::NrbfRecord> SaveSystemGameData::decode(const std::vector<uint8_t>& bytes,
                                                              const engine::NrbfSchema& schema,
                                                              RecordCheck checkRange) {
    engine::Result<engine::NrbfRecord> record =
        engine::readNrbf(bytes.data(), bytes.size(), schema);
    if (!record || !checkRange) return record;
    // A range fault replaces the decoded record as the result, so callers treat it exactly like
    // bytes that could not be decoded.
    if (engine::Status checked = checkRange(*record); !checked) return checked;
    return record;
}

engine::Result<engine::NrbfRecord> SaveSystemGameData::load(engine::Scene& scene,
                                                            const std::string& path,
                                                            const engine::NrbfSchema& schema,
                                                            RecordCheck checkRange) {
    // Only a temporary file that holds a whole record takes the record's place.
    const engine::Result<bool> restored = engine::restoreInterruptedSave(
        path,
        [&schema, checkRange](const std::vector<uint8_t>& b) {
            // This is the same test the record itself gets below, so a temporary file that fails
            // it cannot displace an older, good record.
            return decode(b, schema, checkRange).ok();
        },
        kMaxRecordBytes);
    engine::Platform& platform = scene.platform();
    // A failed restore is not the end of the load: whatever stands at the path is still tried.
    if (!restored) platform.log.warning(schema.className + " record: " + restored.message());
    // The kind is asked before anything opens the path, because opening a FIFO for reading can
    // block until a writer appears.
    const std::string other = engine::nonRegularKind(path);
    if (!other.empty()) {
        // Read as no record. This one warning stands for the saves that then fail on it too (a
        // directory is never replaced); a FIFO is replaced by the first save.
        const std::string what = path + " is " + other + ", not a " + schema.className + " record";
        // Uses the same set as save, so once the path is in it, a failing save finds it there and
        // adds no second warning.
        if (scene.system<RecordSaves>().failingFiles.insert(path).second)
            platform.log.warning(what + "; starting without it");
        return engine::Status::failure(what);
    }
    // A missing file is the normal first run, so it gets its own status kind and no warning.
    if (!engine::fileExists(path))
        return engine::Status::failure("no record at " + path, engine::Status::Kind::NotFound);
    const engine::Result<std::vector<uint8_t>> bytes = engine::readFile(path, kMaxRecordBytes);
    // A read error, such as a file over kMaxRecordBytes, becomes a failed record here and takes
    // the same path as undecodable bytes.
    engine::Result<engine::NrbfRecord> record =
        bytes ? decode(*bytes, schema, checkRange)
              : engine::Result<engine::NrbfRecord>(bytes.status());
    if (record) return record;

    // Keep the bytes a player might still recover before the next save replaces them.
    const engine::Status kept = engine::moveFileAside(path);
    // The text is built once because the log line and the returned status both use it; the log
    // line adds where the bytes went, or why they could not be moved.
    const std::string what =
        path + " holds no readable " + schema.className + " record (" + record.message() + ")";
    platform.log.warning(
        what + "; starting without it" +
        (kept ? " (kept as " + engine::damagedPathFor(path) + ")" : " (" + kept.message() + ")"));
    return engine::Status::failure(what);
}

}  // namespace venue
