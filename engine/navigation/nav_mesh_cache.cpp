/*
 * Keeps built navigation meshes on disk, one file for each hash of the boxes and settings they
 * were built from. A file is a 32-byte header (magic, key, payload size, checksum) followed by the
 * packed mesh. store() writes that layout and then prunes old files; load() finds the file by the
 * same key and checks each header field before handing the payload to NavMesh::restore(). Changing
 * the layout means changing both methods together.
 */
#include "engine/navigation/nav_mesh_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_source.h"
#include "engine/storage/atomic_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the build or the file layout changes, so that older files read as stale.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[8] = {'V', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
// 8 bytes of magic and three 8-byte numbers: 32 in all.
constexpr size_t kHeaderSize = sizeof kMagic + 3 * sizeof(uint64_t);

// FNV-1a, 64 bits.
class Hash {
public:
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
    }
    // Hashes the float's bytes, so the slightest difference in a value gives another key.
    void number(float v) {
        if (v == 0.0f) v = 0.0f;  // -0 and +0 build the same mesh
        bytes(&v, sizeof v);
    }
    void number(uint64_t v) { bytes(&v, sizeof v); }
    void vec(const Vec3& v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
    void box(const NavBox& b) {
        vec(b.centre);
        vec(b.halfExtents);
        number(b.yawDegrees);
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 14695981039346656037ull;
};

// Writes the lowest byte first whatever the machine's byte order, so 0x0102 becomes 02 01 and six
// zeros. get64() reverses it and needs 8 readable bytes.
void put64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t get64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

uint64_t checksum(const uint8_t* data, size_t size) {
    Hash h;
    h.bytes(data, size);
    return h.value();
}

}  // namespace

// Every value that affects the built mesh has to be hashed here; a setting left out would let a
// mesh built with another value be loaded. Boxes are hashed in order, so the same boxes listed
// differently get a different key.
uint64_t NavMeshCache::keyOf(const NavMeshSource& source) {
    Hash h;
    h.number(static_cast<uint64_t>(kFormat));
    const NavMeshSettings& s = source.settings;
    for (float v :
         {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlopeDegrees, s.cellSize, s.cellHeight,
          s.minRegionArea, s.mergeRegionArea, s.maxEdgeError, s.maxEdgeLength})
        h.number(v);
    h.vec(s.queryHalfExtents);
    // The counts mark where each list ends. Without them, floors A and B with no obstacles would
    // hash like floor A with obstacle B.
    h.number(static_cast<uint64_t>(source.floors.size()));
    for (const NavBox& b : source.floors) h.box(b);
    h.number(static_cast<uint64_t>(source.obstacles.size()));
    for (const NavBox& b : source.obstacles) h.box(b);
    return h.value();
}

std::string NavMeshCache::pathFor(const NavMeshSource& source) const {
    char name[32];
    // 16 hex digits, the 8-character extension and the terminator take 25 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.navmesh",
                  static_cast<unsigned long long>(keyOf(source)));
    return directory_ + "/" + name;
}

Result<NavMesh> NavMeshCache::load(const NavMeshSource& source) const {
    const std::string path = pathFor(source);
    const Result<std::vector<uint8_t>> read = readFile(path, kMaxFileBytes);
    if (!read) {
        // A missing file keeps the NotFound kind, so a caller can tell a plain miss from a read
        // error or a damaged file.
        if (read.status().kind() == Status::Kind::NotFound)
            return Status::failure("no navigation mesh kept at " + path, Status::Kind::NotFound);
        return read.status();
    }
    const std::vector<uint8_t>& file = *read;
    const auto damaged = [&path](const std::string& what) {
        return Status::failure(path + ": " + what);
    };
    // The length test must come first: it keeps the magic comparison and the three header reads
    // inside the buffer, and the size subtraction below from wrapping.
    if (file.size() < kHeaderSize || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        return damaged("not a kept navigation mesh");
    const uint8_t* p = file.data() + sizeof kMagic;
    const uint64_t key = get64(p), size = get64(p + 8), sum = get64(p + 16);
    // The name alone is not relied on, as a file may have been renamed or copied.
    if (key != keyOf(source)) return damaged("kept for other boxes or settings");
    // A file of 132 bytes must state a payload of exactly 100.
    if (size != file.size() - kHeaderSize) return damaged("cut short or padded");
    if (checksum(file.data() + kHeaderSize, size) != sum)
        return damaged("the mesh's bytes do not match their checksum");
    const std::vector<uint8_t> bytes(file.begin() + kHeaderSize, file.end());
    NavMesh restored;
    if (const Status taken = restored.restore(bytes, source.settings); !taken)
        return damaged(taken.message());
    return restored;
}

void NavMeshCache::store(const NavMeshSource& source, const NavMesh& mesh) const {
    const std::vector<uint8_t> bytes = mesh.packed();
    // An unbuilt mesh packs to nothing, so no file is written for it.
    if (bytes.empty()) return;
    std::error_code ec;
    fs::create_directories(directory_, ec);
    std::vector<uint8_t> file(kMagic, kMagic + sizeof kMagic);
    put64(file, keyOf(source));
    put64(file, bytes.size());
    put64(file, checksum(bytes.data(), bytes.size()));
    file.insert(file.end(), bytes.begin(), bytes.end());
    // Failures are not reported to the caller. Pruning runs only after a successful write, when
    // the number of files may have grown.
    if (writeFileAtomically(pathFor(source), file.data(), file.size())) prune();
}

// The oldest files go once there are more than kMaxFiles.
void NavMeshCache::prune() const {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".navmesh") {
            // A separate error code lets a file whose time cannot be read be skipped without
            // ending the scan, which stops when ec is set.
            std::error_code timeError;
            const auto t = it->last_write_time(timeError);
            if (!timeError) files.emplace_back(t, it->path());
        }
    if (files.size() <= static_cast<size_t>(kMaxFiles)) return;
    // Pairs sort by time first, then by path when times are equal, which puts the oldest at the
    // front.
    std::sort(files.begin(), files.end());
    // Removes just the surplus: if kMaxFiles were 10, 12 files would lose indexes 0 and 1.
    for (size_t i = 0; i + kMaxFiles < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace engine
