/*
 * Detects changes by keeping the last sorted listing and comparing a new one with it, entry by
 * entry.
 */
#include "engine/storage/file_tree_watcher.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

// last_ is filled by list(), which reads paths_, so paths_ must stay declared before last_ in the
// class.
FileTreeWatcher::FileTreeWatcher(std::vector<std::string> paths)
    : paths_(std::move(paths)), last_(list()) {}

bool FileTreeWatcher::changed() {
    std::vector<Entry> now = list();
    if (now == last_) return false;
    last_ = std::move(now);
    return true;
}

// Errors (a file removed while listed, a folder without read permission) leave that part out:
// the next look sees the tree as it settled.
std::vector<FileTreeWatcher::Entry> FileTreeWatcher::list() const {
    std::vector<Entry> out;
    auto add = [&out](const fs::directory_entry& e) {
        std::error_code ec;
        Entry entry{e.path().string(), 0, e.last_write_time(ec)};
        if (ec) return;
        // A folder keeps size 0 and is told apart by its path and modification time alone.
        if (e.is_regular_file(ec)) entry.size = e.file_size(ec);
        if (!ec) out.push_back(std::move(entry));
    };
    for (const std::string& path : paths_) {
        std::error_code ec;
        const fs::directory_entry root(path, ec);
        if (ec || !root.exists(ec)) continue;
        // The path itself is listed too, so a single file can be watched.
        add(root);
        if (!root.is_directory(ec)) continue;
        for (fs::recursive_directory_iterator
                 it(path, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            add(*it);
    }
    // Directory iteration has no specified order; without sorting, an unchanged tree could compare
    // as different.
    std::sort(out.begin(), out.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return out;
}

}  // namespace engine
