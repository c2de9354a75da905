#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/result.h"
#include "engine/core/status.h"

namespace engine {

// Reads one environment variable; nullopt when it is not set. Injectable for tests.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
std::optional<std::string> systemEnv(const char* name);

// The directory that holds everything the game keeps between runs.
class DataDirectory {
public:
    // Picks the directory: `explicitDir` (from --data-dir) when given; else $XDG_DATA_HOME/venue
    // when XDG_DATA_HOME is set to an absolute path; else $HOME/.local/share/venue. Fails, with
    // the reason, when none applies (empty --data-dir, no usable HOME). Nothing is created yet.
    static Result<DataDirectory> resolve(const std::optional<std::string>& explicitDir,
                                         const EnvLookup& env = systemEnv);

    // The directory without a trailing slash, so that "/player.pemra" can be appended.
    const std::string& path() const { return path_; }

    // Creates the directory and its parents unless they exist.
    Status ensureExists() const;

private:
    explicit DataDirectory(std::string path) : path_(std::move(path)) {}

    std::string path_;
};

// `dir` and `name` with exactly one slash between them.
std::string joinPath(const std::string& dir, const std::string& name);

// True for an existing regular file (after following symlinks).
bool fileExists(const std::string& path);

// What stands at `path` when something exists there (after following symlinks) that is not a
// regular file: "a directory", "a FIFO", "a device", "a socket". Empty for a regular file and
// for nothing at all, so that a save's place taken by something else can be named in a warning.
std::string nonRegularKind(const std::string& path);

// True for an existing directory (after following symlinks).
bool directoryExists(const std::string& path);

// Creates `path` and any missing parents; ok if it exists as a directory afterwards.
Status createDirectories(const std::string& path);

}  // namespace engine
