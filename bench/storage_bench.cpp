// Costs of the save path: encoding and decoding the player record, and writing it to disk
// atomically (a fresh temporary file renamed into place, or the kept spare written over and
// swapped with the record) against a plain truncate-and-write of the same bytes in the same
// directory. The files go under $TMPDIR (default /tmp); point it at the file system of the data
// directory to measure what the game pays there.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "engine/storage/nrbf_reader.h"
#include "engine/storage/nrbf_writer.h"

namespace {

engine::NrbfRecord playerRecord() {
    engine::NrbfRecord r;
    r.className = "PlayerData";
    r.members = {{"moneyValue", int32_t{1234}},
                 {"chairStackMaxCapacity", int32_t{6}},
                 {"playerPosition", std::vector<float>{1.5f, 0.0f, -2.25f}}};
    return r;
}

const engine::NrbfSchema kPlayerSchema{"PlayerData",
                                       {{"moneyValue", engine::NrbfType::Int32},
                                        {"chairStackMaxCapacity", engine::NrbfType::Int32},
                                        {"playerPosition", engine::NrbfType::SingleArray, 3}}};

// A scratch directory on the same file system as the default temporary directory.
class ScratchDir {
public:
    ScratchDir() {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                "/venue-storage-bench-XXXXXX";
        if (::mkdtemp(path_.data()) == nullptr) path_.clear();
    }
    ~ScratchDir() {
        for (const char* name :
             {"/player.pemra", "/player.pemra.tmp", "/player.pemra.spare", "/plain.pemra"})
            ::unlink((path_ + name).c_str());
        ::rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_NrbfEncodePlayer(benchmark::State& state) {
    const engine::NrbfRecord record = playerRecord();
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        engine::writeNrbf(record, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel(std::to_string(buffer.size()) + " bytes");
}
BENCHMARK(BM_NrbfEncodePlayer);

void BM_NrbfDecodePlayer(benchmark::State& state) {
    const std::vector<uint8_t> bytes = engine::writeNrbf(playerRecord());
    for (auto _ : state) {
        engine::Result<engine::NrbfRecord> record =
            engine::readNrbf(bytes.data(), bytes.size(), kPlayerSchema);
        if (!record) state.SkipWithError("record refused");
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_NrbfDecodePlayer);

void BM_SavePlayerAtomic(benchmark::State& state) {
    ScratchDir dir;
    const std::string path = dir.path() + "/player.pemra";
    const std::vector<uint8_t> bytes = engine::writeNrbf(playerRecord());
    for (auto _ : state) {
        if (!engine::writeFileAtomically(path, bytes.data(), bytes.size()))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SavePlayerAtomic);

// What the game does on every moving frame: the bytes go into the kept spare, which then swaps
// names with the record.
void BM_SavePlayerRewrite(benchmark::State& state) {
    ScratchDir dir;
    const std::string path = dir.path() + "/player.pemra";
    const std::vector<uint8_t> bytes = engine::writeNrbf(playerRecord());
    for (auto _ : state) {
        if (!engine::rewriteFileAtomically(path, bytes.data(), bytes.size()))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SavePlayerRewrite);

// What a save without crash safety does: truncate the file in place and write it again.
void BM_SavePlayerPlain(benchmark::State& state) {
    ScratchDir dir;
    const std::string path = dir.path() + "/plain.pemra";
    const std::vector<uint8_t> bytes = engine::writeNrbf(playerRecord());
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        const bool ok =
            fd >= 0 &&
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::close(fd) == 0;
        if (!ok) state.SkipWithError("plain write failed");
    }
}
BENCHMARK(BM_SavePlayerPlain);

}  // namespace
