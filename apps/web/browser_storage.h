#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Log;
}

namespace venue {

// Keeps the data directory in the browser's persistent storage (IndexedDB). The directory
// lives in memory while the game runs; it is filled from the stored copy once at start and
// copied back after saves:
// - a copy goes out when files were saved since the last one began: at once when asked
//   urgently (the page is being hidden or goes away), even while another copy runs, else once
//   the previous copy has ended and no sooner than `kCopyInterval` after it began, so saving on
//   every moving frame does not copy on every frame;
// - a copy makes all its requests at once, when it is asked for, so one asked for as the page
//   goes away reaches the storage without the page running any further;
// - a copy carries the files changed, added and removed since the last copy that committed, in
//   one storage transaction, so the stored directory is always one whole state of the files
//   (the records stay whole, as each save left them); copies commit in the order they began;
// - a storage that is missing or failing is warned of once, and play goes on in memory.
class BrowserStorage {
public:
    static constexpr double kCopyInterval = 0.25;  // seconds

    // Mounts the stored directory at `path` and starts filling it.
    BrowserStorage(std::string path, engine::Log* log);

    const std::string& path() const { return path_; }
    // True once the stored files are in place (or the storage turned out unusable).
    bool ready();

    // Copies saved changes to the storage when due (see above). `now` in seconds.
    void update(double now, bool urgent);

    // True when no copy runs and every saved change has been copied.
    bool idle();

    // The log that hears of failures; until it is set they are kept.
    void setLog(engine::Log* log);

private:
    void reportFailure();

    std::string path_;
    engine::Log* log_ = nullptr;
    bool warned_ = false;
    uint64_t copiedChanges_ = 0;  // savedFileChangeCount() when the last copy began
    double lastCopy_ = -1e9;
};

}  // namespace venue
