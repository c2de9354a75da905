#pragma once

// Tells whether anything under a set of paths has changed since it last looked: a file written,
// added, removed or renamed, a folder added or removed. Each look lists every file under the
// paths with its size and modification time and compares the list with the one before; there is
// no thread and no system watch, so it is called from the frame loop, a few times a second (a
// content tree of a hundred files is listed in well under a millisecond). A path that does not
// exist, or cannot be read, lists as nothing, so its coming back counts as a change. A file
// rewritten within the file system's time resolution at the same size goes unseen.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FileTreeWatcher {
public:
    // Takes the first listing now.
    explicit FileTreeWatcher(std::vector<std::string> paths);

    // True when the listing differs from the previous look (or the construction).
    bool changed();

private:
    struct Entry {
        std::string path;
        uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> list() const;

    std::vector<std::string> paths_;
    std::vector<Entry> last_;
};

}  // namespace engine
