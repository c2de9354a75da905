#include "engine/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/storage/data_directory.h"
#include "tests/engine/storage/temp_dir.h"
#include "tests/support/fifo.h"

namespace engine {
namespace {

using testing::listDir;
using testing::makeFifo;
using testing::readText;
using testing::returnsWithoutBlocking;
using testing::TempDir;
using testing::writeText;

Status save(const std::string& path, const std::string& text) {
    return writeFileAtomically(path, text.data(), text.size());
}

Status rewrite(const std::string& path, const std::string& text) {
    return rewriteFileAtomically(path, text.data(), text.size());
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Makes the kernel refuse file growth past `bytes` for this process: a write that crosses the
// limit comes back short and the next one fails with EFBIG, exactly like a disk filling up
// mid-save (short write, then ENOSPC), but deterministic.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

TEST(AtomicFile, WritesAndReplacesWholeFiles) {
    TempDir dir;
    const std::string path = dir.file("record.pemra");
    ASSERT_TRUE(save(path, "first"));
    EXPECT_EQ(readText(path), "first");
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"record.pemra"});
    for (const std::string text : {"second, longer", "", "third"}) {
        ASSERT_TRUE(save(path, text));
        EXPECT_EQ(readText(path), text);
    }
}

TEST(AtomicFile, FailedWriteLeavesThePreviousFileWhole) {
    TempDir dir;
    const std::string path = dir.file("player.pemra");
    const std::string previous(200, 'p');
    ASSERT_TRUE(save(path, "older"));
    ASSERT_TRUE(save(path, previous));

    for (rlim_t limit : {rlim_t{0}, rlim_t{16}, rlim_t{199}}) {
        SCOPED_TRACE(limit);
        Status saved;
        {
            FileSizeLimit full(limit);
            ASSERT_TRUE(full.ok());
            saved = save(path, std::string(300, 'n'));
        }
        EXPECT_FALSE(saved);
        const std::string& error = saved.message();
        EXPECT_EQ(readText(path), previous);
        EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"player.pemra"});
        EXPECT_NE(error.find(temporaryPathFor(path)), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    }
    ASSERT_TRUE(save(path, "after"));
    EXPECT_EQ(readText(path), "after");
}

// A link at the record's name is replaced by the file (as rename does), and stays out of the
// temporary name, where it would block every later save.
TEST(AtomicFile, LinksAreReplacedNotWrittenThrough) {
    TempDir dir;
    const std::string path = dir.file("record");
    writeText(dir.file("elsewhere"), "keep");
    ASSERT_EQ(::symlink("elsewhere", path.c_str()), 0);
    ASSERT_TRUE(save(path, "one"));
    ASSERT_TRUE(save(path, "two"));
    EXPECT_EQ(readText(path), "two");
    EXPECT_EQ(readText(dir.file("elsewhere")), "keep");

    ASSERT_EQ(::link(path.c_str(), dir.file("hard").c_str()), 0);
    ASSERT_TRUE(save(path, "three"));
    ASSERT_TRUE(save(path, "four"));
    EXPECT_EQ(readText(path), "four");
    EXPECT_EQ(readText(dir.file("hard")), "two");
}

TEST(AtomicFile, FailedRenameRemovesTheTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("taken");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    writeText(path + "/inside", "x");  // a non-empty directory cannot be replaced

    const Status saved = save(path, "data");
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.message().find(path), std::string::npos) << saved.message();
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"taken"});
    EXPECT_EQ(readText(path + "/inside"), "x");
}

// A save that stopped after the old file was removed left the new one complete under the
// temporary name; the next load puts it in place. Anything else is left alone.
TEST(AtomicFile, InterruptedSaveIsRestoredFromTheTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("player.pemra");
    writeText(temporaryPathFor(path), "new");
    EXPECT_EQ(restoreInterruptedSave(path), true);
    EXPECT_EQ(readText(path), "new");
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"player.pemra"});

    // The old file is still there: a temporary file beside it is an unfinished write.
    writeText(temporaryPathFor(path), "half");
    EXPECT_EQ(restoreInterruptedSave(path), false);
    EXPECT_EQ(readText(path), "new");
    ASSERT_TRUE(save(path, "next"));
    EXPECT_EQ(readText(path), "next");
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"player.pemra"});

    EXPECT_EQ(restoreInterruptedSave(dir.file("nothing")), false);
}

// With no file yet, a temporary file takes its place only if it holds a whole file of its kind;
// an empty or half-written one is removed.
TEST(AtomicFile, InterruptedFirstSaveIsRestoredOnlyWhenWhole) {
    struct Case {
        const char* label;
        std::string bytes;
        bool restored;
    };
    const auto isWhole = [](const std::vector<uint8_t>& b) {
        return std::string(b.begin(), b.end()) == "whole record";
    };
    for (const Case& c : {Case{"whole", "whole record", true}, Case{"empty", "", false},
                          Case{"half-written", "whole re", false}}) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir.file("player.pemra");
        writeText(temporaryPathFor(path), c.bytes);
        EXPECT_EQ(restoreInterruptedSave(path, isWhole), c.restored);
        EXPECT_EQ(listDir(dir.path()), c.restored ? std::vector<std::string>{"player.pemra"}
                                                  : std::vector<std::string>{});
        if (c.restored) {
            EXPECT_EQ(readText(path), c.bytes);
        }
    }
}

// A FIFO (or device) in a file's place is refused at once, never waited on.
// Where it cannot tell whether a save was interrupted, the restore says which name and why
// rather than reading as "nothing to restore"; nothing is touched.
TEST(AtomicFile, ARestoreThatCannotLookIsReportedNamingTheFile) {
    TempDir dir;
    writeText(dir.file("a-file"), "x");
    const std::string longName = dir.file(std::string(253, 'n'));  // + ".tmp" is too long
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.file("a-file/player.pemra"),
         "cannot look for " + dir.file("a-file/player.pemra") + ": Not a directory"},
        {longName, "cannot look at the interrupted save " + temporaryPathFor(longName) +
                       ": File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Result<bool> restored = restoreInterruptedSave(c.path);
        ASSERT_FALSE(restored.ok());
        EXPECT_EQ(restored.message(), c.message);
    }
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"a-file"});
    EXPECT_EQ(readText(dir.file("a-file")), "x");
}

TEST(AtomicFile, ReadingAFifoNeitherBlocksNorReads) {
    TempDir dir;
    const std::string path = dir.file("player.pemra");
    ASSERT_TRUE(makeFifo(path));
    Result<std::vector<uint8_t>> bytes = Status::failure("not read");
    EXPECT_TRUE(returnsWithoutBlocking(path, [&] { bytes = readFile(path, 100); }));
    EXPECT_FALSE(bytes);
    EXPECT_EQ(bytes.status().kind(), Status::Kind::Failed);
    EXPECT_NE(bytes.message().find("not a regular file"), std::string::npos) << bytes.message();
}

// Output the user names (a report, a picture) goes where the name leads: into a pipe that is
// read, through links to the file they name; only regular files are replaced.
TEST(AtomicFile, OutputGoesIntoPipesAndThroughLinks) {
    TempDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_TRUE(makeFifo(pipe));
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string text = "{\"frames\": 6}\n";
    const Status intoPipe = writeOutputFile(pipe, text.data(), text.size());
    EXPECT_TRUE(intoPipe) << intoPipe.message();
    char got[64] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), static_cast<ssize_t>(text.size()));
    EXPECT_EQ(std::string(got), text);
    ::close(reader);
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";

    // Nobody reading: refused at once, the pipe stays.
    Status written;
    EXPECT_TRUE(returnsWithoutBlocking(pipe, [&] { written = writeOutputFile(pipe, "x", 1); }));
    EXPECT_FALSE(written);
    EXPECT_NE(written.message().find("no one reads"), std::string::npos) << written.message();
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Links, one after another and relative, to a file and to a name not made yet.
    ASSERT_EQ(::mkdir(dir.file("shots").c_str(), 0755), 0);
    writeText(dir.file("shots/last.png"), "old");
    ASSERT_EQ(::symlink("shots/last.png", dir.file("inner").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("inner").c_str(), dir.file("outer").c_str()), 0);
    ASSERT_EQ(::symlink("shots/new.png", dir.file("dangling").c_str()), 0);
    for (const char* link : {"outer", "dangling"}) {
        SCOPED_TRACE(link);
        const Status throughLink = writeOutputFile(dir.file(link), "new", 3);
        EXPECT_TRUE(throughLink) << throughLink.message();
        ASSERT_EQ(::lstat(dir.file(link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
        EXPECT_EQ(readText(dir.file(link)), "new");
    }
    EXPECT_EQ(listDir(dir.file("shots")), (std::vector<std::string>{"last.png", "new.png"}));

    ASSERT_EQ(::symlink("loop", dir.file("loop").c_str()), 0);
    EXPECT_FALSE(writeOutputFile(dir.file("loop"), "x", 1));
    const Status ontoDirectory = writeOutputFile(dir.file("shots"), "x", 1);
    EXPECT_FALSE(ontoDirectory);
    EXPECT_NE(ontoDirectory.message().find("directory"), std::string::npos)
        << ontoDirectory.message();
}

TEST(AtomicFile, MissingDirectoryIsReported) {
    TempDir dir;
    const Status saved = save(dir.file("missing/file"), "data");
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.message().find(std::strerror(ENOENT)), std::string::npos) << saved.message();
}

// An empty name once left a stray ".tmp" in the working directory; a directory's name
// ("dir/") is no file name either.
TEST(AtomicFile, NamesThatAreNoFileAreRefusedWithoutLeavingAnything) {
    TempDir dir;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const Status emptySaved = save("", "data");
    const std::string& emptyError = emptySaved.message();
    const Status slashSaved = save(dir.path() + "/", "data");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_FALSE(emptySaved);
    EXPECT_NE(emptyError.find("no file name"), std::string::npos) << emptyError;
    EXPECT_FALSE(slashSaved);
    EXPECT_TRUE(listDir(dir.path()).empty());
}

TEST(AtomicFile, ReadFileHonoursTheSizeLimit) {
    TempDir dir;
    const std::string path = dir.file("ten");
    writeText(path, "0123456789");
    writeText(dir.file("empty"), "");

    EXPECT_EQ(readFile(path, 10),
              std::vector<uint8_t>(std::begin("0123456789"), std::end("0123456789") - 1));
    EXPECT_EQ(readFile(dir.file("empty"), 0), std::vector<uint8_t>{});
    struct Case {
        std::string path;
        size_t maxBytes;
        Status::Kind kind;
    };
    for (const Case& c : {Case{path, 9, Status::Kind::TooLarge},
                          Case{dir.file("absent"), 10, Status::Kind::NotFound},
                          Case{dir.path(), 10, Status::Kind::Failed}}) {
        const Result<std::vector<uint8_t>> bytes = readFile(c.path, c.maxBytes);
        EXPECT_FALSE(bytes) << c.path;
        EXPECT_EQ(bytes.status().kind(), c.kind) << c.path;
        EXPECT_NE(bytes.message().find(c.path), std::string::npos) << bytes.message();
    }
}

TEST(AtomicFile, MoveAsideReplacesAnOlderDamagedFile) {
    TempDir dir;
    const std::string path = dir.file("prefs");
    writeText(damagedPathFor(path), "older");
    writeText(path, "newer");
    ASSERT_TRUE(moveFileAside(path));
    EXPECT_EQ(readText(damagedPathFor(path)), "newer");
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"prefs.damaged"});

    const Status again = moveFileAside(path);
    EXPECT_FALSE(again);
    EXPECT_NE(again.message().find(path), std::string::npos);
}

// The browser shell copies the data directory to the browser's storage when this count moves:
// every change that lands counts, a refused one does not (the files are as they were).
TEST(AtomicFile, ChangeCountMovesWithEveryChangeThatLands) {
    TempDir dir;
    const std::string path = dir.file("player.pemra");
    struct Step {
        const char* what;
        std::function<bool()> act;
        bool counts;
    };
    const std::vector<Step> steps = {
        {"save", [&] { return save(path, "one").ok(); }, true},
        {"save over it", [&] { return save(path, "two").ok(); }, true},
        {"rewrite, keeping a spare", [&] { return rewrite(path, "two'").ok(); }, true},
        {"rewrite through the spare", [&] { return rewrite(path, "two''").ok(); }, true},
        {"save into a missing directory", [&] { return save(dir.file("no/file"), "x").ok(); },
         false},
        {"move aside", [&] { return moveFileAside(path).ok(); }, true},
        {"move aside what is gone", [&] { return moveFileAside(path).ok(); }, false},
        {"restore with no temporary file", [&] { return restoreInterruptedSave(path) == true; },
         false},
        {"drop a torn first save",
         [&] {
             writeText(temporaryPathFor(path), "torn");
             return restoreInterruptedSave(
                        path, [](const std::vector<uint8_t>&) { return false; }) == false;
         },
         true},
        {"restore an interrupted save",
         [&] {
             writeText(temporaryPathFor(path), "three");
             return restoreInterruptedSave(path) == true;
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t before = savedFileChangeCount();
        EXPECT_EQ(step.act(), step.counts);
        EXPECT_EQ(savedFileChangeCount() - before, step.counts ? 1u : 0u);
    }
}

// A file saved over and over: the first save makes the file, the second keeps the replaced one
// as the spare, and from then on each save goes into the spare, which swaps names with the file.
// Every save reads back exactly, longer or shorter than the bytes it writes over.
TEST(AtomicFile, RewriteGoesThroughTheSpareAndReadsBackExactly) {
    TempDir dir;
    const std::string path = dir.file("player.pemra");
    const std::string spare = sparePathFor(path);
    ASSERT_TRUE(rewrite(path, "first"));
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"player.pemra"});
    ASSERT_TRUE(rewrite(path, "second"));
    EXPECT_EQ(listDir(dir.path()),
              (std::vector<std::string>{"player.pemra", "player.pemra.spare"}));
    EXPECT_EQ(readText(spare), "first");

    std::string previous = "second";
    for (const std::string text : {"third, the longest of them all", "4th", "", "fifth"}) {
        SCOPED_TRACE(text);
        const ino_t spareBefore = inodeOf(spare);
        ASSERT_TRUE(rewrite(path, text));
        EXPECT_EQ(readText(path), text);
        EXPECT_EQ(readText(spare), previous);
        EXPECT_EQ(inodeOf(path), spareBefore) << "the spare was not written and swapped";
        EXPECT_EQ(listDir(dir.path()),
                  (std::vector<std::string>{"player.pemra", "player.pemra.spare"}));
        previous = text;
    }
}

// The spare is never read: a spare left over (torn by a crash while it was written) next to a
// missing file is no file, and the next save writes the whole new bytes over it.
TEST(AtomicFile, LeftoverSpareIsNeverReadBack) {
    TempDir dir;
    const std::string path = dir.file("player.pemra");
    writeText(sparePathFor(path), "a torn, older and longer record");
    EXPECT_EQ(restoreInterruptedSave(path), false);
    EXPECT_FALSE(fileExists(path));

    ASSERT_TRUE(rewrite(path, "new"));
    EXPECT_EQ(readText(path), "new");
    ASSERT_TRUE(rewrite(path, "newer"));
    EXPECT_EQ(readText(path), "newer");
    EXPECT_EQ(readText(sparePathFor(path)), "new");
}

// Something else under the spare's name is never opened or written through; the save goes
// the way of a fresh temporary file, and the thing is replaced by a spare of our own (a pipe,
// a link) or, a directory, left as it was.
TEST(AtomicFile, RewriteNeverWritesIntoWhatTheSpareNameHolds) {
    struct Case {
        const char* label;
        std::function<void(const std::string& spare, const std::string& other)> make;
        bool replaced;  // the spare's name holds our own spare afterwards
    };
    const Case cases[] = {
        {"empty directory",
         [](const std::string& s, const std::string&) { ::mkdir(s.c_str(), 0755); }, false},
        {"directory with a file",
         [](const std::string& s, const std::string&) {
             ::mkdir(s.c_str(), 0755);
             writeText(s + "/inside", "x");
         },
         false},
        {"pipe nobody reads", [](const std::string& s, const std::string&) { makeFifo(s); }, true},
        {"link to another file",
         [](const std::string& s, const std::string& other) {
             writeText(other, "keep");
             ::symlink(other.c_str(), s.c_str());
         },
         true},
        {"file with a second hard link",
         [](const std::string& s, const std::string& other) {
             writeText(other, "keep");
             ::link(other.c_str(), s.c_str());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir.file("player.pemra");
        const std::string spare = sparePathFor(path);
        const std::string other = dir.file("other");
        ASSERT_TRUE(rewrite(path, "old"));
        c.make(spare, other);
        for (const std::string text : {"new", "newer", "newest"}) {
            Status saved = Status::failure("not written");
            EXPECT_TRUE(returnsWithoutBlocking(spare, [&] { saved = rewrite(path, text); }));
            EXPECT_TRUE(saved) << saved.message();
            EXPECT_EQ(readText(path), text);
        }
        if (fileExists(other)) {
            EXPECT_EQ(readText(other), "keep");
        }
        struct stat st {};
        ASSERT_EQ(::lstat(spare.c_str(), &st), 0);
        EXPECT_EQ(S_ISREG(st.st_mode), c.replaced);
        if (!c.replaced) {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
        }
        if (fileExists(spare + "/inside")) {
            EXPECT_EQ(readText(spare + "/inside"), "x");
        }
    }
}

// A save that cannot be written (the disk full) keeps the previous file whole, reports it like
// writeFileAtomically, and the bytes it left half-written in the spare never reach the file.
TEST(AtomicFile, FailedRewriteLeavesThePreviousFileWhole) {
    TempDir dir;
    const std::string path = dir.file("player.pemra");
    const std::string previous(200, 'p');
    ASSERT_TRUE(rewrite(path, "older"));
    ASSERT_TRUE(rewrite(path, previous));
    Status saved;
    {
        FileSizeLimit full(199);
        ASSERT_TRUE(full.ok());
        saved = rewrite(path, std::string(300, 'n'));
    }
    EXPECT_FALSE(saved);
    const std::string& error = saved.message();
    EXPECT_EQ(readText(path), previous);
    EXPECT_NE(error.find(temporaryPathFor(path)), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_FALSE(fileExists(temporaryPathFor(path)));
    for (const std::string text : {"after", "after that"}) {
        ASSERT_TRUE(rewrite(path, text));
        EXPECT_EQ(readText(path), text);
    }
}

// What is in the file's place decides as it does for writeFileAtomically: a directory is
// refused and left alone, a pipe or a link is replaced by the file (and kept nowhere).
TEST(AtomicFile, RewriteTreatsTheFilesPlaceAsWriteFileAtomicallyDoes) {
    TempDir dir;
    const std::string taken = dir.file("taken");
    ASSERT_EQ(::mkdir(taken.c_str(), 0755), 0);
    writeText(sparePathFor(taken), "spare");
    const Status takenSaved = rewrite(taken, "data");
    EXPECT_FALSE(takenSaved);
    EXPECT_NE(takenSaved.message().find(std::strerror(EISDIR)), std::string::npos)
        << takenSaved.message();
    EXPECT_TRUE(directoryExists(taken));
    EXPECT_EQ(readText(sparePathFor(taken)), "spare");

    const std::string pipe = dir.file("pipe");
    ASSERT_TRUE(makeFifo(pipe));
    writeText(sparePathFor(pipe), "spare");
    EXPECT_TRUE(returnsWithoutBlocking(pipe, [&] { EXPECT_TRUE(rewrite(pipe, "data")); }));
    EXPECT_EQ(readText(pipe), "data");
    EXPECT_EQ(readText(sparePathFor(pipe)), "spare");

    const Status unnamed = rewrite("", "data");
    EXPECT_FALSE(unnamed);
    EXPECT_NE(unnamed.message().find("no file name"), std::string::npos) << unnamed.message();
}

}  // namespace
}  // namespace engine
