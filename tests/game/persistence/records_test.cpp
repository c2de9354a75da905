/*
 * Checks how player and unlockable records are written, read back and refused, and how the game
 * starts from different states of the data directory. Loading tests put bytes on disk first and
 * then call start(), which reads the player record; they compare the restored values and the files
 * left behind. A refused record ends up beside its path with ".damaged" added, while an unfinished
 * save sits at temporaryPathFor(path). Saving tests go the other way, from script values through
 * SavePlayer to the bytes in the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "engine/storage/atomic_file.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/nrbf_reader.h"
#include "engine/storage/nrbf_writer.h"
#include "persistence/player_data.h"
#include "persistence/save_system_game_data.h"
#include "persistence/unlockable_content_data.h"
#include "tests/game/game_fixture.h"
#include "unlockables/unlockable_content_script.h"

using namespace venue;
using namespace venue::testing;

namespace {

// EXPECT is used because ASSERT cannot return from a function that yields a value. On failure the
// caller gets an empty vector instead of dereferencing an empty optional.
std::vector<uint8_t> reference(const std::string& name) {
    auto bytes = engine::readFile(std::string(VENUE_SHARED_DIR) + "/reference/nrbf/" + name, 4096);
    EXPECT_TRUE(bytes) << name;
    return bytes ? *bytes : std::vector<uint8_t>{};
}

// A file that cannot be read comes back as an empty vector, the same as an empty file, so
// comparing it with real bytes fails without a crash.
std::vector<uint8_t> file(const std::string& path) {
    auto bytes = engine::readFile(path, 1 << 20);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

// Adds nothing to the fixture but gives these tests their own suite name, which also becomes part
// of the directory name in TempDir.
struct Records : GameFixture {};

TEST_F(Records, PlayerRecordIsTheReferenceStream) {
    start();
    playerScript->moneyValue = 95;
    playerScript->chairStackMaxCapacity = 6;
    player->setPosition({1.5f, 0, -2.25f});
    SaveSystemGameData::SavePlayer(*playerScript);
    EXPECT_EQ(file(dir.str() + "/player.pemra"), reference("player.pemra"));

    // The saver writes a negative total as it stands; the range check belongs to loading, where -1
    // already makes a record damaged.
    playerScript->moneyValue = -10;
    playerScript->chairStackMaxCapacity = 5;
    // Unlike 1.5 and -2.25, the values 0.1 and 123456.7 have no exact float form, so this also
    // pins the bytes of rounded coordinates.
    player->setPosition({0.1f, 0, 123456.7f});
    SaveSystemGameData::SavePlayer(*playerScript);
    EXPECT_EQ(file(dir.str() + "/player.pemra"), reference("player-negative.pemra"));
}

TEST_F(Records, ReferenceStreamsReadBackMemberForMember) {
    auto bytes = reference("player.pemra");
    auto record = engine::readNrbf(bytes.data(), bytes.size(), PlayerData::schema());
    ASSERT_TRUE(record);
    PlayerData d = PlayerData::fromRecord(*record);
    EXPECT_EQ(d.moneyValue, 95);
    EXPECT_EQ(d.chairStackMaxCapacity, 6);
    EXPECT_EQ(d.playerPosition, (std::array<float, 3>{1.5f, 0, -2.25f}));

    bytes = reference("unlockables3.pemra");
    record = engine::readNrbf(bytes.data(), bytes.size(), UnlockableContentData::schema());
    ASSERT_TRUE(record);
    UnlockableContentData u = UnlockableContentData::fromRecord(*record);
    EXPECT_EQ(u.price, 20);
    EXPECT_EQ(u.priceTemp, 50);
    EXPECT_TRUE(u.isDecorativeUnlockable);

    // A record of the other class is no record.
    EXPECT_FALSE(engine::readNrbf(bytes.data(), bytes.size(), PlayerData::schema()));
}

// Records written by the standard serializer in another library are ours all the same; the
// next save writes them back under our own library name.
TEST_F(Records, RecordsFromAnotherLibraryLoadAndAreSavedAsOurs) {
    const std::string path = dir.str() + "/player.pemra";
    auto other = reference("player-other-library.pemra");
    // The record must be on disk before start(), which restores the total, capacity and position
    // checked below.
    ASSERT_TRUE(engine::writeFileAtomically(path, other.data(), other.size()));
    start();
    EXPECT_EQ(gm->totalMoney, 340);
    EXPECT_EQ(playerScript->chairStackMaxCapacity, 8);
    EXPECT_EQ(player->position(), (engine::Vec3{-3.5f, 0, 4.25f}));
    // A record set aside would leave this file, so its absence shows that the foreign library name
    // was accepted.
    EXPECT_FALSE(engine::fileExists(path + ".damaged"));

    SaveSystemGameData::SavePlayer(*playerScript);
    const auto written = file(path);
    auto saved = engine::readNrbf(written.data(), written.size(), PlayerData::schema());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->libraryName, engine::kNrbfVenueLibrary);

    auto bytes = reference("unlockables7-other-library.pemra");
    auto record = engine::readNrbf(bytes.data(), bytes.size(), UnlockableContentData::schema());
    ASSERT_TRUE(record);
    UnlockableContentData u = UnlockableContentData::fromRecord(*record);
    EXPECT_EQ(u.price, 15);
    EXPECT_EQ(u.priceTemp, 60);
    EXPECT_FALSE(u.isDecorativeUnlockable);
}

TEST_F(Records, NoFileMeansNoRecord) {
    start();
    // This also relies on start() not writing a record of its own in an empty directory, or the
    // load would find one.
    EXPECT_FALSE(SaveSystemGameData::LoadPlayer(*playerScript));
}

TEST_F(Records, DamagedRecordIsKeptAsideAndReadAsAbsent) {
    auto good = reference("player.pemra");
    // The first 100 bytes give a stream that begins correctly and ends too early. The reference
    // has to be longer than that for the cut to mean anything.
    std::vector<uint8_t> damaged(good.begin(), good.begin() + 100);
    const std::string path = dir.str() + "/player.pemra";
    ASSERT_TRUE(engine::writeFileAtomically(path, damaged.data(), damaged.size()));
    // The record holds (1.5, 0, -2.25), so finding (3, 0, 3) after start() proves that nothing was
    // restored from it.
    player->setPosition({3, 0, 3});
    start();
    EXPECT_EQ(gm->totalMoney, 0);
    EXPECT_EQ(player->position(), (engine::Vec3{3, 0, 3}));
    EXPECT_TRUE(platform.log.contains(path));
    // The bytes are kept unchanged under the new name and the original path is vacated, so the
    // next load finds no record there.
    EXPECT_EQ(file(path + ".damaged"), damaged);
    EXPECT_FALSE(engine::fileExists(path));
}

// A first save cut short leaves only a temporary file: unless it holds a whole record it is
// dropped, and the game starts as on a first run with nothing set aside.
TEST_F(Records, TornFirstSaveIsDroppedNotSetAside) {
    const auto whole = reference("player.pemra");
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{"empty", {}},
                          {"half-written", {whole.begin(), whole.begin() + 100}},
                          {"all but the end", {whole.begin(), whole.end() - 1}}};
    const std::string path = dir.str() + "/player.pemra";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The target is itself the temporary name, so the bytes land where an interrupted save
        // would leave them and the record's own path stays empty.
        ASSERT_TRUE(engine::writeFileAtomically(engine::temporaryPathFor(path), c.bytes.data(),
                                                c.bytes.size()));
        buildScene();
        player->setPosition({3, 0, 3});
        // The log gathers lines across passes; clearing it makes the check for "no readable" speak
        // of this case alone.
        platform.log.clearCaptured();
        start();
        EXPECT_EQ(gm->totalMoney, 0);
        EXPECT_EQ(player->position(), (engine::Vec3{3, 0, 3}));
        EXPECT_FALSE(engine::fileExists(path + ".damaged"));
        EXPECT_FALSE(engine::fileExists(engine::temporaryPathFor(path)));
        EXPECT_FALSE(platform.log.contains("no readable"));
    }
}

// A position that is not a finite number makes the record damaged: set aside, not restored and
// never saved again.
TEST_F(Records, NonFinitePositionsAreDamaged) {
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    const std::string path = dir.str() + "/player.pemra";
    // Three values on three axes make nine records, each with a single bad coordinate, so a check
    // that skipped an axis or an infinity would show up.
    for (float value : bad)
        for (size_t axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(std::to_string(value) + " on axis " + std::to_string(axis));
            std::vector<float> position{1, 0, 2};
            position[axis] = value;
            engine::NrbfRecord r = PlayerData().toRecord();
            // Members are addressed by index, so this depends on the order toRecord() gives them.
            // Both 50 and 5 lie within the accepted ranges, which leaves the coordinate as the
            // sole reason for refusal.
            r.members[0].value = int32_t{50};
            r.members[1].value = int32_t{5};
            r.members[2].value = position;
            const auto bytes = engine::writeNrbf(r);
            ASSERT_TRUE(engine::writeFileAtomically(path, bytes.data(), bytes.size()));
            buildScene();
            player->setPosition({3, 0, 3});
            start();
            EXPECT_EQ(gm->totalMoney, 0);
            EXPECT_EQ(player->position(), (engine::Vec3{3, 0, 3}));
            // The file set aside in the previous pass is still there, so a later damaged record
            // has to replace it. Comparing bytes also avoids the rule that NaN is unequal to
            // itself.
            EXPECT_EQ(file(path + ".damaged"), bytes);
            EXPECT_FALSE(engine::fileExists(path));
            EXPECT_TRUE(
                platform.log.contains("field \"playerPosition\": a coordinate is not finite"));
            platform.log.clearCaptured();
        }
}

// Money and a chair capacity that no play can reach make the record damaged too, the warning
// naming the member and its value; the ends of what play can reach load.
TEST_F(Records, ImpossibleMoneyOrCapacityIsDamaged) {
    struct Case {
        int32_t money, capacity;
        bool damaged;
        const char* why;  // in the warning of a damaged record
    };
    // The cases sit on both sides of each limit: 0 and 1 load while -1 and 0 do not, and the top
    // capacity loads while one more fails. The messages spell out 100 and 101, so changing
    // kMaxChairCapacity means changing them too.
    const Case cases[] = {
        {0, 1, false, ""},
        {INT32_MAX, PlayerData::kMaxChairCapacity, false, ""},
        {-1000, 5, true, "field \"moneyValue\": -1000 is below 0"},
        {-1, 5, true, "field \"moneyValue\": -1 is below 0"},
        {50, 0, true, "field \"chairStackMaxCapacity\": 0 is outside 1 to 100"},
        {50, -3, true, "field \"chairStackMaxCapacity\": -3 is outside 1 to 100"},
        {50, 100000, true, "field \"chairStackMaxCapacity\": 100000 is outside 1 to 100"},
        {50, PlayerData::kMaxChairCapacity + 1, true,
         "field \"chairStackMaxCapacity\": 101 is outside 1 to 100"}};
    const std::string path = dir.str() + "/player.pemra";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + "$, capacity " + std::to_string(c.capacity));
        // A file left by an earlier damaged case would make a good one look refused. Removing it
        // keeps the cases independent of their order; if there is none, the call just fails and
        // its result is ignored.
        std::remove((path + ".damaged").c_str());
        PlayerData d;
        d.moneyValue = c.money;
        d.chairStackMaxCapacity = c.capacity;
        d.playerPosition = {1, 0, 2};
        const auto bytes = engine::writeNrbf(d.toRecord());
        ASSERT_TRUE(engine::writeFileAtomically(path, bytes.data(), bytes.size()));
        buildScene();
        player->setPosition({3, 0, 3});
        start();
        EXPECT_EQ(engine::fileExists(path + ".damaged"), c.damaged);
        EXPECT_EQ(platform.log.contains(path + " holds no readable PlayerData record"), c.damaged);
        if (c.damaged) {
            EXPECT_TRUE(platform.log.contains(c.why)) << c.why;
        }
        // With no record accepted, the script keeps its own starting capacity of 5, since the
        // fixture does not set one.
        EXPECT_EQ(playerScript->chairStackMaxCapacity, c.damaged ? 5 : c.capacity);
        EXPECT_EQ(player->position(),
                  c.damaged ? (engine::Vec3{3, 0, 3}) : (engine::Vec3{1, 0, 2}));
        platform.log.clearCaptured();
    }
}

// A directory or a FIFO in a record's place is named once and read as no record; the directory
// is never written over and its failing saves add no warning.
TEST_F(Records, SomethingElseInARecordsPlaceIsNamedOnce) {
    // This local path hides the fixture's player pointer for the rest of the test.
    const std::string player = dir.str() + "/player.pemra";
    const std::string spot = dir.str() + "/unlockables3.pemra";
    ASSERT_TRUE(engine::createDirectories(player));
    // An ordinary blocking open of a FIFO for reading waits for a writer, so a load that tried one
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo(spot.c_str(), 0600), 0);
    start();
    // Both saves fail because a directory holds the record's place. Loading has already named it,
    // so neither may add a warning.
    SaveSystemGameData::SavePlayer(*playerScript);
    SaveSystemGameData::SavePlayer(*playerScript);
    UnlockableContentScript& s =
        scene->createEntity("Spot").addComponent<UnlockableContentScript>();
    s.unlockableId = 3;
    EXPECT_FALSE(SaveSystemGameData::LoadUnlockableContent(s));
    size_t warnings = 0;
    for (const auto& line : platform.log.lines())
        if (line.level == engine::Log::Level::Warning) ++warnings;
    // One warning is for the directory and one for the FIFO; lines of other levels are not
    // counted.
    EXPECT_EQ(warnings, 2u);
    EXPECT_TRUE(platform.log.contains(player + " is a directory"));
    EXPECT_TRUE(platform.log.contains(spot + " is a FIFO"));
    EXPECT_TRUE(engine::directoryExists(player));
}

TEST_F(Records, FailedSaveKeepsThePreviousRecordAndWarnsOnce) {
    start();
    playerScript->moneyValue = 95;
    SaveSystemGameData::SavePlayer(*playerScript);
    const std::string path = dir.str() + "/player.pemra";
    const auto before = file(path);
    // A directory where the temporary file would go makes every save fail.
    std::filesystem::create_directory(engine::temporaryPathFor(path));
    // A directory with something in it cannot be deleted by a plain remove, so the obstacle
    // survives an attempt to clear the temporary path and the saves keep failing.
    std::filesystem::create_directory(engine::temporaryPathFor(path) + "/keep");
    // The captured log is not cleared in this test, so the count is cumulative: 1 after the first
    // run, 2 after the second.
    auto warnings = [this] {
        int n = 0;
        for (const auto& l : platform.log.lines())
            n += l.level == engine::Log::Level::Warning ? 1 : 0;
        return n;
    };
    // A total other than the saved 95 is needed, or an overwritten record would be
    // indistinguishable from a kept one.
    playerScript->moneyValue = 5;
    for (int i = 0; i < 3; ++i) SaveSystemGameData::SavePlayer(*playerScript);
    EXPECT_EQ(file(path), before);
    EXPECT_EQ(warnings(), 1);

    // The next run (a new scene in the same process) is told again, once.
    buildScene();
    start();
    // Starting again has loaded the kept record, so the differing total must be set once more.
    playerScript->moneyValue = 5;
    for (int i = 0; i < 3; ++i) SaveSystemGameData::SavePlayer(*playerScript);
    EXPECT_EQ(warnings(), 2);

    std::filesystem::remove_all(engine::temporaryPathFor(path));
    SaveSystemGameData::SavePlayer(*playerScript);
    // With the obstacle gone the same call succeeds, and a total of 5 in place of 95 changes the
    // bytes.
    EXPECT_NE(file(path), before);
}

}  // namespace

namespace {

// The counterpart of the torn first save: the temporary file holds a whole record and nothing lies
// at the final path, so the load takes its values, 95 and 6, instead of dropping it.
TEST_F(Records, SaveInterruptedAtItsLastStepIsRecoveredOnLoad) {
    auto bytes = reference("player.pemra");
    const std::string path = dir.str() + "/player.pemra";
    ASSERT_TRUE(
        engine::writeFileAtomically(engine::temporaryPathFor(path), bytes.data(), bytes.size()));
    start();
    EXPECT_EQ(gm->totalMoney, 95);
    EXPECT_EQ(playerScript->chairStackMaxCapacity, 6);
}

}  // namespace
