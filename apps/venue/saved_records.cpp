/*
 * Finds, decodes and deletes the record files of a data directory. Reading and erasing both pick
 * files with isRecordFile, so a new kind of record has to be added there first, and then to
 * readOne, which chooses the decoder by name. A file that cannot be read or decoded still yields a
 * Record, with the reason in its status, so one damaged file does not hide the others.
 */
#include "apps/venue/saved_records.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <variant>

#include "apps/venue/progress_tracker.h"
#include "engine/core/result.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/nrbf_reader.h"
#include "persistence/player_data.h"
#include "persistence/unlockable_content_data.h"

namespace venue {
namespace {

constexpr size_t kMaxShownBytes = 64 * 1024;
constexpr const char* kTemporary = ".tmp";

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The length test comes first so that at least one character is left for the id:
// "unlockables7.pemra" has 18 bytes against 17 for head and tail, giving the id "7", while
// "unlockables.pemra" is refused. Without it all_of would accept the empty id.
bool isUnlockableRecord(const std::string& name) {
    const std::string head = "unlockables", tail = ".pemra";
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        !endsWith(name, tail))
        return false;
    const std::string id = name.substr(head.size(), name.size() - head.size() - tail.size());
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The branch is chosen at compile time for each type the value can hold, and a type not named here
// goes to the stream as it is. Lists share one branch, so a lone bool reads true or false, but the
// elements of a bool list read 1 or 0, as in "[1, 0]".
std::string shown(const engine::NrbfValue& value) {
    std::ostringstream out;
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                out << (v ? "true" : "false");
            } else if constexpr (std::is_same_v<V, std::string>) {
                out << '"' << v << '"';
            } else if constexpr (std::is_same_v<V, std::vector<bool>> ||
                                 std::is_same_v<V, std::vector<int32_t>> ||
                                 std::is_same_v<V, std::vector<float>>) {
                out << '[';
                for (size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << v[i];
                out << ']';
            } else {
                out << v;
            }
        },
        value);
    return out.str();
}

// Expects a name that isRecordFile accepts: whatever is neither the progress record nor the player
// record is decoded with the pay spots' schema. Lines are filled only on success, so a failed
// record has a status and no lines.
SavedRecords::Record readOne(const std::string& dataPath, const std::string& name) {
    SavedRecords::Record record{name, {}, {}};
    engine::Result<std::vector<uint8_t>> bytes =
        engine::readFile(dataPath + "/" + name, kMaxShownBytes);
    if (!bytes) {
        record.status = bytes.status();
        return record;
    }
    // The progress record is text and skips the binary decoder. Its lines are shown as they stand,
    // without checking that they form valid JSON.
    if (name == ProgressTracker::kFileName) {
        std::istringstream text(std::string(bytes->begin(), bytes->end()));
        for (std::string line; std::getline(text, line);) record.lines.push_back(line);
        return record;
    }
    const engine::NrbfSchema& schema =
        name == "player.pemra" ? PlayerData::schema() : UnlockableContentData::schema();
    engine::Result<engine::NrbfRecord> decoded =
        engine::readNrbf(bytes->data(), bytes->size(), schema);
    if (!decoded) {
        record.status = engine::Status::failure("not a readable " + schema.className + " record (" +
                                                decoded.message() + ")");
        return record;
    }
    for (const engine::NrbfMember& m : decoded->members)
        record.lines.push_back(m.name + " = " + shown(m.value));
    return record;
}

}  // namespace

bool SavedRecords::isRecordFile(const std::string& name) {
    return name == "player.pemra" || name == ProgressTracker::kFileName || isUnlockableRecord(name);
}

// A directory that cannot be opened gives an empty list, not an error.
std::vector<std::string> SavedRecords::files(const std::string& dataPath) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataPath, ec)) {
        const std::string name = entry.path().filename().string();
        if (isRecordFile(name) && entry.is_regular_file(ec)) names.push_back(name);
    }
    // Directories are listed in no fixed order. The sort goes by characters, so
    // unlockables10.pemra comes before unlockables2.pemra.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<SavedRecords::Record> SavedRecords::read(const std::string& dataPath) {
    std::vector<Record> records;
    for (const std::string& name : files(dataPath)) records.push_back(readOne(dataPath, name));
    return records;
}

engine::Status SavedRecords::erase(const std::string& dataPath) {
    engine::Status first;  // the first failure; the other files are still removed
    std::error_code ec;
    // The paths are collected before anything is removed, because it is unspecified whether a
    // directory iterator still sees entries changed during the walk.
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(dataPath, ec)) {
        std::string name = entry.path().filename().string();
        // Only the name used for the test loses its suffix: "player.pemra.tmp" is matched as
        // "player.pemra", while entry.path() still points at the temporary file to remove.
        if (endsWith(name, kTemporary)) name.resize(name.size() - std::string(kTemporary).size());
        if (isRecordFile(name) && !entry.is_directory(ec)) doomed.push_back(entry.path());
    }
    if (ec) first = engine::Status::failure("cannot list " + dataPath + ": " + ec.message());
    for (const std::filesystem::path& path : doomed) {
        std::error_code removeError;
        std::filesystem::remove(path, removeError);
        // The status converts to true while it is ok, so only the first failure is stored. A file
        // that has vanished in the meantime sets no error and counts as removed.
        if (removeError && first)
            first = engine::Status::failure("cannot remove " + path.string() + ": " +
                                            removeError.message());
    }
    return first;
}

}  // namespace venue
