/*
 * Runs a log against real files in the system's temporary directory and reads them back to check
 * the line format, the move to a ".1" file past a size limit, and the refusal of unusable paths.
 * Each test has its own fixed file name and clears it first, so leftovers of an interrupted run
 * cannot change the result.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/fifo.h"

namespace {

// A file that cannot be opened reads as an empty string, so a missing log shows up as a mismatch
// with the expected text.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Log, CapturesLinesAndWritesTheFileWithWarningsMarked) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "venue-log-test.log").string();
    std::filesystem::remove(path);
    {
        // The log ends with this scope, before the file is read, so the check does not need lines
        // to reach the file while it is open.
        engine::Log log;
        log.setCapture(true);
        ASSERT_TRUE(log.openFile(path));
        log.info("path: /data/player.pemra");
        log.warning("could not save");
        EXPECT_TRUE(log.contains("player.pemra"));
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[1].level, engine::Log::Level::Warning);
    }
    EXPECT_EQ(slurp(path), "path: /data/player.pemra\nwarning: could not save\n");
    std::filesystem::remove(path);
}

TEST(Log, FilePastItsLimitMovesAsideAndBeginsAnew) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "venue-log-rotate.log").string();
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".1");
    {
        engine::Log log;
        ASSERT_TRUE(log.openFile(path, 20));
        log.info("0123456789");  // 11 bytes
        log.info("0123456789");  // 22: past the limit
        log.info("after");       // goes to a fresh file
    }
    // The line that crosses the limit of 20 still goes whole into the old file; only the next one
    // starts the new file.
    EXPECT_EQ(slurp(path + ".1"), "0123456789\n0123456789\n");
    EXPECT_EQ(slurp(path), "after\n");
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".1");
}

// A FIFO where the log file goes is refused at once, never waited on.
TEST(Log, AFifoInTheFilesPlaceIsRefusedWithoutBlocking) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "venue-log-fifo.log").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(engine::testing::makeFifo(path));
    engine::Log log;
    engine::Status opened;
    EXPECT_TRUE(
        engine::testing::returnsWithoutBlocking(path, [&] { opened = log.openFile(path); }));
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.message(), "cannot write the log file " + path + ": not a regular file");
    // With no file open, logging must still be harmless.
    log.info("still fine");
    std::filesystem::remove(path);
}

// A file that cannot be written is refused naming it and why; the log keeps writing the file it
// had.
TEST(Log, AFileThatCannotBeWrittenIsRefusedAndTheOldOneKept) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "venue-log-refused";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "a-directory");
    const std::string kept = (dir / "kept.log").string();
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {(dir / "missing" / "venue.log").string(), "No such file or directory"},
        {(dir / "a-directory").string(), "not a regular file"},
    };
    engine::Log log;
    ASSERT_TRUE(log.openFile(kept));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const engine::Status opened = log.openFile(c.path);
        EXPECT_EQ(opened.message(), "cannot write the log file " + c.path + ": " + c.why);
    }
    log.info("still here");
    // Read while the log is still open, so the line must already have been flushed. The exact
    // match also shows that neither refused path left anything in this file.
    EXPECT_EQ(slurp(kept), "still here\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
