/*
 * Checks that a navigation mesh survives being kept on disk, and that a file is used only if it is
 * intact and was made for the same boxes and settings. The fixture builds one mesh of the walled
 * room and points a cache at a temporary directory; tests store the mesh, load it back, or damage
 * the file in between. The last test leaves the cache out and hands altered bytes straight to the
 * mesh.
 */
#include "engine/navigation/nav_mesh_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "tests/engine/navigation/nav_levels.h"
#include "tests/engine/storage/temp_dir.h"

using engine::NavMesh;
using engine::NavMeshCache;
using engine::NavMeshSource;
using engine::testing::readBytes;
using engine::testing::TempDir;

namespace {

// Opening truncates the file, so a shortened version leaves no old tail behind. The temporary
// stream closes at the end of the statement, before the next load.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

struct CacheFixture : ::testing::Test {
    CacheFixture() : cache(dir.path() + "/navmesh") {
        source = navtest::roomWithWall();
        // EXPECT, because the fatal ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(built.build(source).ok());
    }
    // Declared before `cache`, whose path is taken from it during construction.
    TempDir dir;
    NavMeshCache cache;
    NavMeshSource source;
    NavMesh built;
};

// A kept mesh comes back byte for byte and answers as the built one does; other inputs find
// nothing.
TEST_F(CacheFixture, KeptMeshComesBackForTheSameInputsOnly) {
    // Asked before anything is stored: an absent file has a kind of its own, NotFound, so a caller
    // can tell it from a damaged one.
    const engine::Result<NavMesh> none = cache.load(source);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.status().kind(), engine::Status::Kind::NotFound);
    EXPECT_EQ(none.message(), "no navigation mesh kept at " + cache.pathFor(source));
    cache.store(source, built);

    engine::Result<NavMesh> kept = cache.load(source);
    ASSERT_TRUE(kept.ok()) << kept.message();
    const NavMesh& loaded = *kept;
    EXPECT_EQ(loaded.packed(), built.packed());
    EXPECT_EQ(loaded.polygonCount(), built.polygonCount());
    std::vector<engine::Vec3> a, b;
    const engine::Vec3 from{-3, 0, -3}, to{3, 0, 3};
    EXPECT_EQ(loaded.findPath(from, to, a), built.findPath(from, to, b));
    EXPECT_EQ(a, b);

    // One input differs at a time, a box in the first and a setting in the second, so each is
    // shown to change the path by itself.
    NavMeshSource moved = source;
    moved.obstacles[0].centre.x += 0.5f;
    NavMeshSource coarser = source;
    coarser.settings.cellSize = 0.2f;
    for (const NavMeshSource& other : {moved, coarser}) {
        EXPECT_NE(cache.pathFor(other), cache.pathFor(source));
        EXPECT_EQ(cache.load(other).status().kind(), engine::Status::Kind::NotFound);
    }
}

// Whatever happened to the file, it is not used, and the refusal names the file and what is
// wrong with it: the caller builds and stores afresh.
TEST_F(CacheFixture, DamagedFilesAreNeverUsed) {
    const std::string path = cache.pathFor(source);
    const char* const notOurs = "not a kept navigation mesh";
    const char* const resized = "cut short or padded";
    const char* const changed = "the mesh's bytes do not match their checksum";
    // Offsets 0, 8 and 24 strike the magic, the key and the checksum, and the seventh byte from
    // the end lies in the mesh data. XOR with a non-zero mask changes the byte whatever it held.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* why;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, notOurs},
        {"cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }, resized},
        {"one byte longer", [](std::vector<uint8_t>& f) { f.push_back(0); }, resized},
        {"a mesh byte changed", [](std::vector<uint8_t>& f) { f[f.size() - 7] ^= 0x40; }, changed},
        {"another magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }, notOurs},
        {"another key", [](std::vector<uint8_t>& f) { f[8] ^= 1; },
         "kept for other boxes or settings"},
        {"the checksum changed", [](std::vector<uint8_t>& f) { f[24] ^= 1; }, changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored anew in each round, because the round before left a damaged file at the same
        // path.
        cache.store(source, built);
        std::vector<uint8_t> file = readBytes(path);
        // Keeps the fixed offsets used by the cases inside the file.
        ASSERT_GT(file.size(), 64u);
        c.damage(file);
        writeBytes(path, file);
        const engine::Result<NavMesh> mesh = cache.load(source);
        ASSERT_FALSE(mesh.ok());
        EXPECT_EQ(mesh.message(), path + ": " + c.why);
    }
}

// Bytes that pass every check of the file but do not hold a whole mesh are refused by the mesh.
TEST(NavMeshRestore, RefusesWhatIsNotAWholeMesh) {
    NavMesh built;
    ASSERT_TRUE(built.build(navtest::roomWithWall()).ok());
    const std::vector<uint8_t> good = built.packed();
    // Four bytes off or on keep the length's remainder modulo 4, so a check for whole 4-byte words
    // alone would not notice.
    std::vector<uint8_t> shorter(good.begin(), good.end() - 4);
    std::vector<uint8_t> longer = good;
    longer.resize(good.size() + 4);
    std::vector<uint8_t> oldVersion = good;
    oldVersion[4] ^= 0x7f;  // the version follows the magic
    std::vector<uint8_t> moreLinks = good;
    moreLinks[8 * 4] ^= 0x10;  // the link count: the parts no longer add up
    for (const auto* bytes : {&shorter, &longer, &oldVersion, &moreLinks}) {
        // A fresh mesh for each input, so isBuilt() can be true only if the refused bytes were
        // taken after all.
        NavMesh mesh;
        EXPECT_FALSE(mesh.restore(*bytes, navtest::roomWithWall().settings).ok());
        EXPECT_FALSE(mesh.isBuilt());
    }
    // The unaltered bytes are accepted, so the refusals above come from the alterations and not
    // from the settings.
    NavMesh mesh;
    EXPECT_TRUE(mesh.restore(good, navtest::roomWithWall().settings).ok());
    EXPECT_EQ(mesh.packed(), good);
}

}  // namespace
