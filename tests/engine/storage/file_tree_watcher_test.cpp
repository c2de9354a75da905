/*
 * Checks that a watcher reports edits to the paths it was given, and reports each just once. The
 * watcher takes its starting picture when constructed, and each call to changed() compares the
 * disk with the last picture and then moves on to the new one. The order of building the tree,
 * constructing the watcher, editing and asking therefore matters.
 */
#include "engine/storage/file_tree_watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "tests/engine/storage/temp_dir.h"

using engine::FileTreeWatcher;
using engine::testing::TempDir;
using engine::testing::writeText;
namespace fs = std::filesystem;

namespace {

// A small content tree: two files at the top, one in a folder.
void makeTree(const std::string& root) {
    // This creates the root along with "sub", so it has to come before the writes.
    fs::create_directories(root + "/sub");
    writeText(root + "/a.json", "{\"a\": 1}");
    writeText(root + "/b.json", "{\"b\": 2}");
    writeText(root + "/sub/c.json", "{\"c\": 3}");
}

TEST(FileTreeWatcher, SeesEachKindOfEditOnceAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(const std::string& root)> edit;
        bool seen;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, false},
        {"read only", [](const std::string& r) { engine::testing::readText(r + "/a.json"); },
         false},
        // An editor that writes the same number of bytes: only the time tells.
        {"same size, later time",
         [](const std::string& r) {
             writeText(r + "/a.json", "{\"a\": 7}");
             // Both texts are 8 bytes long, so size cannot give the edit away. Moving the time by
             // a whole second makes it differ even where file times are coarse.
             fs::last_write_time(r + "/a.json",
                                 fs::last_write_time(r + "/a.json") + std::chrono::seconds(1));
         },
         true},
        {"grown", [](const std::string& r) { writeText(r + "/sub/c.json", "{\"c\": 30}"); }, true},
        {"added", [](const std::string& r) { writeText(r + "/sub/d.json", "{}"); }, true},
        {"removed", [](const std::string& r) { fs::remove(r + "/b.json"); }, true},
        {"renamed", [](const std::string& r) { fs::rename(r + "/b.json", r + "/sub/b.json"); },
         true},
        {"folder added", [](const std::string& r) { fs::create_directory(r + "/new"); }, true},
    };
    for (const Case& c : cases) {
        // Each case gets a new tree, because some edits would spoil later ones: "renamed" needs
        // the b.json that "removed" deletes.
        TempDir dir;
        const std::string root = dir.file("content");
        makeTree(root);
        FileTreeWatcher watcher({root});
        c.edit(root);
        EXPECT_EQ(watcher.changed(), c.seen) << c.what;
        // The first call must have taken in the edit, or a caller polling in a loop would reload
        // forever.
        EXPECT_FALSE(watcher.changed()) << c.what << ": told twice";
    }
}

TEST(FileTreeWatcher, APathThatIsMissingCountsAsEmptyUntilItComes) {
    TempDir dir;
    const std::string root = dir.file("content"), single = dir.file("scene.json");
    FileTreeWatcher watcher({root, single});
    // Neither path exists at construction, which is accepted and is not itself a change.
    EXPECT_FALSE(watcher.changed());
    writeText(single, "{}");  // a single file is watched as well as a folder
    EXPECT_TRUE(watcher.changed());
    makeTree(root);
    EXPECT_TRUE(watcher.changed());
    fs::remove_all(root);
    EXPECT_TRUE(watcher.changed());
    // The root is missing again, and that is now the known state, so nothing new is reported.
    EXPECT_FALSE(watcher.changed());
}

}  // namespace
