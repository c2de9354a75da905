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

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

struct CacheFixture : ::testing::Test {
    CacheFixture() : cache(dir.path() + "/navmesh") {
        source = navtest::roomWithWall();
        EXPECT_EQ(built.build(source), "");
    }
    TempDir dir;
    NavMeshCache cache;
    NavMeshSource source;
    NavMesh built;
};

// A kept mesh comes back byte for byte and answers as the built one does; other inputs find
// nothing.
TEST_F(CacheFixture, KeptMeshComesBackForTheSameInputsOnly) {
    NavMesh none;
    EXPECT_FALSE(cache.load(source, none));
    cache.store(source, built);

    NavMesh loaded;
    ASSERT_TRUE(cache.load(source, loaded));
    EXPECT_EQ(loaded.packed(), built.packed());
    EXPECT_EQ(loaded.polygonCount(), built.polygonCount());
    std::vector<engine::Vec3> a, b;
    const engine::Vec3 from{-3, 0, -3}, to{3, 0, 3};
    EXPECT_EQ(loaded.findPath(from, to, a), built.findPath(from, to, b));
    EXPECT_EQ(a, b);

    NavMeshSource moved = source;
    moved.obstacles[0].centre.x += 0.5f;
    NavMeshSource coarser = source;
    coarser.settings.cellSize = 0.2f;
    for (const NavMeshSource& other : {moved, coarser}) {
        NavMesh stale;
        EXPECT_NE(cache.pathFor(other), cache.pathFor(source));
        EXPECT_FALSE(cache.load(other, stale));
        EXPECT_FALSE(stale.isBuilt());
    }
}

// Whatever happened to the file, it is not used: the caller builds and stores afresh.
TEST_F(CacheFixture, DamagedFilesAreNeverUsed) {
    const std::string path = cache.pathFor(source);
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
        {"cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }},
        {"one byte longer", [](std::vector<uint8_t>& f) { f.push_back(0); }},
        {"a mesh byte changed", [](std::vector<uint8_t>& f) { f[f.size() - 7] ^= 0x40; }},
        {"another magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
        {"another key", [](std::vector<uint8_t>& f) { f[8] ^= 1; }},
        {"the checksum changed", [](std::vector<uint8_t>& f) { f[24] ^= 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache.store(source, built);
        std::vector<uint8_t> file = readBytes(path);
        ASSERT_GT(file.size(), 64u);
        c.damage(file);
        writeBytes(path, file);
        NavMesh mesh;
        EXPECT_FALSE(cache.load(source, mesh));
        EXPECT_FALSE(mesh.isBuilt());
    }
}

// Bytes that pass every check of the file but do not hold a whole mesh are refused by the mesh.
TEST(NavMeshRestore, RefusesWhatIsNotAWholeMesh) {
    NavMesh built;
    ASSERT_EQ(built.build(navtest::roomWithWall()), "");
    const std::vector<uint8_t> good = built.packed();
    std::vector<uint8_t> shorter(good.begin(), good.end() - 4);
    std::vector<uint8_t> longer = good;
    longer.resize(good.size() + 4);
    std::vector<uint8_t> oldVersion = good;
    oldVersion[4] ^= 0x7f;  // the version follows the magic
    std::vector<uint8_t> moreLinks = good;
    moreLinks[8 * 4] ^= 0x10;  // the link count: the parts no longer add up
    for (const auto* bytes : {&shorter, &longer, &oldVersion, &moreLinks}) {
        NavMesh mesh;
        EXPECT_NE(mesh.restore(*bytes, navtest::roomWithWall().settings), "");
        EXPECT_FALSE(mesh.isBuilt());
    }
    NavMesh mesh;
    EXPECT_EQ(mesh.restore(good, navtest::roomWithWall().settings), "");
    EXPECT_EQ(mesh.packed(), good);
}

}  // namespace
