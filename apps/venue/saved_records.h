#pragma once

#include <string>
#include <vector>

#include "engine/core/status.h"

namespace venue {

// The records a run keeps in its data directory besides the preference keys: the player record
// (player.pemra), one record per pay spot (unlockables<id>.pemra) and the progress record
// (progress.json). Read for showing (the inspector), and erased for a fresh start. Files set
// aside as damaged, the log and the navigation cache are not records and are left alone.
class SavedRecords {
public:
    struct Record {
        std::string file;                // the name in the data directory
        std::vector<std::string> lines;  // "member = value", or the file's text lines
        engine::Status status;           // why it cannot be shown; ok when it can
    };

    // Every record file there is now, in name order.
    static std::vector<std::string> files(const std::string& dataPath);
    // The same records, read and decoded; nothing is written.
    static std::vector<Record> read(const std::string& dataPath);
    // Removes every record file (and any temporary file a save left); false with the first
    // failure (the others are still removed).
    static engine::Status erase(const std::string& dataPath);

    // Whether `name` is the name of a record file.
    static bool isRecordFile(const std::string& name);
};

}  // namespace venue
