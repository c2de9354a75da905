/*
 * Exercises the integer preference store through real files in a temporary directory. A test
 * typically changes values in one store and then opens a second one on the same path, so that what
 * it reads must have come from disk. Other tests put prepared content in the file's place, or in
 * that of its temporary sibling, before the store is constructed, because loading happens there.
 * Warnings arrive through a sink that appends to the fixture's list, which lets tests check both
 * their number and their wording.
 */
#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <memory>

#include "engine/storage/atomic_file.h"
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

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::string path() const { return dir_.file("preferences"); }
    // The sink captures the fixture, so a store must not outlive it; the stores here are locals of
    // the test bodies and end sooner.
    PreferenceStore::WarningSink collect() {
        return [this](const std::string& w) { warnings_.push_back(w); };
    }

    TempDir dir_;
    std::vector<std::string> warnings_;
};

TEST_F(PreferenceStoreTest, AbsentKeysReadAsTheCallersDefault) {
    PreferenceStore store(path());
    EXPECT_EQ(store.getInt("capacityUpgradeLevel"), 0);
    EXPECT_EQ(store.getInt("displayStartCanvas", -1), -1);
    EXPECT_FALSE(store.hasKey("capacityUpgradeLevel"));
    // The stored 0 equals the default default, so only hasKey, or a read with another default such
    // as 7, can tell it from an absent key.
    store.setInt("capacityUpgradeLevel", 0);
    EXPECT_TRUE(store.hasKey("capacityUpgradeLevel"));
    EXPECT_EQ(store.getInt("capacityUpgradeLevel", 7), 0);
}

// Every change is on disk at once, without a flush: a crash right after loses nothing.
TEST_F(PreferenceStoreTest, ChangesAreWrittenThrough) {
    {
        PreferenceStore store(path());
        store.setInt("CURRENT_LEVEL", 3);
        store.setInt("GAME_TYPE_1", INT_MIN);
        store.setInt("ssCount", INT_MAX);
        // Written and then deleted, so the reload shows that a deletion reaches the disk as well
        // as a set does.
        store.setInt("gone", 1);
        store.deleteKey("gone");
    }
    PreferenceStore reloaded(path());
    EXPECT_EQ(reloaded.getInt("CURRENT_LEVEL"), 3);
    EXPECT_EQ(reloaded.getInt("GAME_TYPE_1"), INT_MIN);
    EXPECT_EQ(reloaded.getInt("ssCount"), INT_MAX);
    EXPECT_FALSE(reloaded.hasKey("gone"));

    reloaded.deleteAll();
    // A new store is opened for the check, because the one that deleted would answer from its own
    // memory.
    EXPECT_FALSE(PreferenceStore(path()).hasKey("CURRENT_LEVEL"));
}

TEST_F(PreferenceStoreTest, AnyKeyRoundTrips) {
    // The keys cover the separators of the file format, the escape character itself, text that
    // merely looks like an escape, control bytes and non-ASCII bytes. The key with a NUL needs its
    // length of 8 spelled out, or the string would stop after "nul".
    const std::vector<std::string> keys = {
        "",
        "plain",
        "tab\there",
        "line\nbreak",
        "cr\rlf",
        "back\\slash",
        "\\t literally",
        std::string("nul\0byte", 8),
        "\x01\x1f\x7f",
        "caf\xc3\xa9",
        " spaced ",
        "\\x4",
        "=\t=",
    };
    {
        PreferenceStore store(path());
        // The values run from -5 to 7, all different, so two keys that collapsed into one or
        // swapped values would show up.
        for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) - 5);
    }
    const std::string text = readText(path());
    // One line for each of the 13 keys plus the header gives 14 line ends. A line break written
    // raw inside a key would raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(keys.size() + 1));

    PreferenceStore reloaded(path(), collect());
    // The default 99 lies outside the stored values, so a lost key cannot pass for a stored one.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reloaded.getInt(keys[i], 99), static_cast<int>(i) - 5) << i;
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(PreferenceStoreTest, DecodeIsStrict) {
    const std::string h = "venue-preferences 1\n";
    const std::string header = "line 1: expected \"venue-preferences 1\"";
    const std::string noTab = "expected a key, a tab and a value";
    const std::string badKey = "line 2: the key is not escaped as keys are";
    const std::string badValue =
        "line 2: the value is not a whole number from -2147483648 to 2147483647";
    struct Case {
        const char* what;
        std::string text;
        std::string why;  // the failure's message
    };
    const Case bad[] = {
        {"empty", "", header},
        {"other header", "venue-preferences 2\na\t1\n", header},
        {"last line unterminated", h + "a\t1", "line 2: the line does not end"},
        {"no tab", h + "a 1\n", "line 2: " + noTab},
        {"no value", h + "a\t\n", badValue},
        {"sign only", h + "a\t-\n", badValue},
        {"plus sign", h + "a\t+1\n", badValue},
        {"not a number", h + "a\t1x\n", badValue},
        {"space in value", h + "a\t 1\n", badValue},
        {"above int32", h + "a\t2147483648\n", badValue},
        {"below int32", h + "a\t-2147483649\n", badValue},
        {"huge", h + "a\t99999999999999999999999\n", badValue},
        {"duplicate key", h + "a\t1\na\t2\n", "line 3: the key is there twice"},
        {"unknown escape", h + "a\\q\t1\n", badKey},
        {"dangling backslash", h + "a\\\t1\n", badKey},
        {"short hex escape", h + "a\\x4\t1\n", badKey},
        {"bad hex escape", h + "\\xzz\t1\n", badKey},
        {"raw control byte", h + "a\x01\t1\n", badKey},
        {"crlf line end", h + "a\t1\r\n", badValue},
        {"blank line", h + "a\t1\n\n", "line 3: " + noTab},
    };
    for (const Case& c : bad) {
        const Result<std::map<std::string, int32_t>> values = PreferenceStore::decode(c.text);
        EXPECT_FALSE(values) << c.what;
        EXPECT_EQ(values.message(), c.why) << c.what;
    }

    // The accepted counterpart: an empty key, an escaped tab, a hex escape (0x41 is 'A') and both
    // ends of the int32 range, which are allowed values.
    const Result<std::map<std::string, int32_t>> values =
        PreferenceStore::decode(h + "\t0\na\\tb\t-2147483648\n\\x41\t2147483647\n");
    ASSERT_TRUE(values) << values.message();
    const std::map<std::string, int32_t> expected = {
        {"", 0}, {"a\tb", INT32_MIN}, {"A", INT32_MAX}};
    EXPECT_EQ(*values, expected);
    // A header with no entries is valid and gives an empty map, unlike the empty text above, which
    // fails for want of its header.
    const Result<std::map<std::string, int32_t>> none = PreferenceStore::decode(h);
    ASSERT_TRUE(none) << none.message();
    EXPECT_TRUE(none->empty());
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndReported) {
    const std::string damaged = "venue-preferences 1\nCURRENT_LEVEL\t3\nGAME_TYPE_1\t";
    writeText(path(), damaged);
    PreferenceStore store(path());  // no sink yet: the warning waits for one
    EXPECT_FALSE(store.hasKey("CURRENT_LEVEL"));
    EXPECT_EQ(readText(damagedPathFor(path())), damaged);
    EXPECT_FALSE(fileExists(path()));

    store.setWarningSink(collect());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(damagedPathFor(path())), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("(line 3: the line does not end)"), std::string::npos)
        << warnings_[0];

    // A write after the damage creates a new file at the original path and must leave the copy set
    // aside as it was.
    store.setInt("CURRENT_LEVEL", 1);
    EXPECT_EQ(PreferenceStore(path()).getInt("CURRENT_LEVEL"), 1);
    EXPECT_EQ(readText(damagedPathFor(path())), damaged);
}

// A FIFO named as the preferences file: the store does not wait on it, warns, starts empty as
// without a file, and its first write puts a real file in its place.
TEST_F(PreferenceStoreTest, AFifoInTheFilesPlaceIsWarnedAboutAndNotWaitedOn) {
    ASSERT_TRUE(makeFifo(path()));
    // Held by pointer because the store is constructed inside the callback but used after it
    // returns.
    std::unique_ptr<PreferenceStore> store;
    ASSERT_TRUE(returnsWithoutBlocking(
        path(), [&] { store = std::make_unique<PreferenceStore>(path(), collect()); }));
    EXPECT_FALSE(store->hasKey("CURRENT_LEVEL"));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("not a regular file"), std::string::npos) << warnings_[0];
    store->setInt("CURRENT_LEVEL", 2);
    EXPECT_EQ(PreferenceStore(path()).getInt("CURRENT_LEVEL"), 2);
}

// With no file yet, a torn first write is dropped, never taken for a damaged file.
TEST_F(PreferenceStoreTest, TornFirstWriteIsRemovedAndTheStoreStartsEmpty) {
    // Covers a write cut off before its first byte and one cut off in the middle of a key.
    for (const char* torn : {"", "venue-preferences 1\nCURRENT_L"}) {
        writeText(temporaryPathFor(path()), torn);
        PreferenceStore store(path(), collect());
        EXPECT_FALSE(store.hasKey("CURRENT_LEVEL"));
        // The streamed warnings_[0] is evaluated only when the expectation fails, that is when the
        // list has an element.
        EXPECT_TRUE(warnings_.empty()) << warnings_[0];
        EXPECT_EQ(listDir(dir_.path()), std::vector<std::string>{});
    }
    // A leftover temporary file that is complete is used rather than dropped: no main file exists,
    // so the 4 can only come from it.
    writeText(temporaryPathFor(path()), "venue-preferences 1\nCURRENT_LEVEL\t4\n");
    EXPECT_EQ(PreferenceStore(path()).getInt("CURRENT_LEVEL"), 4);
}

TEST_F(PreferenceStoreTest, OversizedFileCountsAsDamaged) {
    // The 20 bytes of the header line take the file past kMaxFileBytes by exactly that much.
    writeText(path(), "venue-preferences 1\n" + std::string(PreferenceStore::kMaxFileBytes, 'k'));
    PreferenceStore store(path(), collect());
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(fileExists(damagedPathFor(path())));
}

// A store whose directory vanished cannot write. It keeps working from memory, warns once per
// run of failures, and writes everything once writing works again.
TEST_F(PreferenceStoreTest, WriteFailuresKeepValuesAndWarnOnce) {
    const std::string sub = dir_.file("data");
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    PreferenceStore store(sub + "/preferences", collect());
    // rmdir succeeds only on an empty directory, so this also shows that opening a store creates
    // no file in it.
    ASSERT_EQ(::rmdir(sub.c_str()), 0);

    // Three changes and a flush fail in a row here, and together they may produce only one
    // warning.
    store.setInt("firstWeddingFinished", 1);
    store.setInt("hiredAssistantLevel", 2);
    store.deleteKey("absent");
    const engine::Status flushed = store.flush();
    EXPECT_FALSE(flushed);
    EXPECT_EQ(flushed.message(), store.status().message());
    EXPECT_EQ(store.getInt("firstWeddingFinished"), 1);
    EXPECT_EQ(store.getInt("hiredAssistantLevel"), 2);
    EXPECT_NE(store.status().message().find(sub), std::string::npos) << store.status().message();
    ASSERT_EQ(warnings_.size(), 1u);

    // Setting an unchanged value still writes, because the file is behind.
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    store.setInt("hiredAssistantLevel", 2);
    EXPECT_TRUE(store.status().ok());
    // The reload finds firstWeddingFinished too, although only the other key was set after the
    // directory came back: a write carries the whole map.
    PreferenceStore reloaded(sub + "/preferences");
    EXPECT_EQ(reloaded.getInt("firstWeddingFinished"), 1);
    EXPECT_EQ(reloaded.getInt("hiredAssistantLevel"), 2);

    // The file has to go first, since rmdir refuses a directory that still has entries.
    ASSERT_EQ(::unlink((sub + "/preferences").c_str()), 0);
    ASSERT_EQ(::rmdir(sub.c_str()), 0);
    store.setInt("hiredAssistantLevel", 3);
    // The successful write in between ended the first run of failures, so this new failure warns
    // again.
    EXPECT_EQ(warnings_.size(), 2u);
}

}  // namespace
}  // namespace engine
