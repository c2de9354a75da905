#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// Integer values under string keys, kept in one file. Every change rewrites the whole file
// atomically (temporary file, then rename), so a crash loses no key and tears none.
//
// A failing write never throws and never stops the game: the values stay in memory, the next
// change or flush() tries again, status() tells what went wrong and the warning sink hears
// of it once per run of failures (again only after a write has succeeded in between).
//
// File format, line by line, each line ending in '\n':
//   venue-preferences 1
//   <escaped key>\t<decimal int32>
// Keys are sorted. In a key, backslash, tab, newline, carriage return and other control bytes
// are escaped (\\ \t \n \r \xHH), so that no key can break a line. A file that does not follow
// the format exactly is moved aside to "<file>.damaged", reported, and the store starts empty.
// A temporary file left by a write cut short replaces a missing file only if it decodes whole
// (otherwise it is removed). A path that is not a regular file (a FIFO, a directory) is never
// opened for reading: that is reported, and the store starts empty as without a file.
class PreferenceStore {
public:
    using WarningSink = std::function<void(const std::string&)>;

    // Loads the file if there is one. Warnings raised while loading reach `sink`, or the sink
    // set later with setWarningSink.
    explicit PreferenceStore(std::string filePath, WarningSink sink = {});

    int getInt(const std::string& key, int defaultValue = 0) const;
    // Every key and its value, in key order (for tools that show them).
    const std::map<std::string, int32_t>& values() const { return values_; }
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the file now; the failure says why it could not (and is status() until a write
    // succeeds). The store has warned of it already: callers that only want the values on disk
    // may drop it.
    Status flush();

    // Why the last write or load failed; ok once a write has succeeded.
    const Status& status() const { return status_; }

    // Receives warnings; warnings raised before a sink was set are delivered to it now.
    void setWarningSink(WarningSink sink);

    const std::string& filePath() const { return filePath_; }

    // Largest preference file that is loaded; a bigger one counts as damaged.
    static constexpr size_t kMaxFileBytes = 4 << 20;

    // The file's text for a set of values, and its strict reading; a malformed text fails,
    // naming the first line that breaks the format and how.
    static std::string encode(const std::map<std::string, int32_t>& values);
    static Result<std::map<std::string, int32_t>> decode(const std::string& text);

private:
    void load();
    void save();
    void warn(const std::string& message);

    std::string filePath_;
    std::map<std::string, int32_t> values_;
    WarningSink sink_;
    std::vector<std::string> pendingWarnings_;
    Status status_;
    bool dirty_ = false;    // memory holds changes the file lacks
    bool failing_ = false;  // the last write failed (and was reported)
};

}  // namespace engine
