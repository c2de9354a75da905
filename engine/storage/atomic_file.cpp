#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

void setError(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error != nullptr) *error = what + " " + path + ": " + std::strerror(err);
}

// Writes everything or reports why not. A short write is followed by another write, which
// then either continues or fails with the reason (ENOSPC when the disk is full).
bool writeAll(int fd, const uint8_t* data, size_t size, int& err) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {  // no progress and no reason: do not spin
            err = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Puts the finished temporary file in place of `path` in one step. Where the system can swap
// two names atomically, an existing regular target trades places with the temporary file:
// `path` gets the new bytes, and the temporary name keeps the previous version, whose inode the
// next save truncates and reuses. That spares creating and freeing an inode on every save,
// which is most of what a temp-and-rename save costs beyond a plain rewrite. Anything else
// (no previous file, a symlink or directory in the way, a file system without the swap) takes
// the ordinary rename, which replaces the name just as atomically.
bool replaceWith(const std::string& tmp, const std::string& path) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0)
        return true;
#endif
    return ::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

std::string temporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

std::string damagedPathFor(const std::string& path) {
    return path + ".damaged";
}

// There is deliberately no fsync. Saves happen on every frame in which the player moves, and
// the failure to guard against is the process dying mid-save, not the machine losing power:
// the new bytes go to the temporary file only and replace `path` in one step, so the next run
// sees either the old bytes or the new ones, never a torn file. A sync per save would cost
// milliseconds for protection against power loss only.
bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                         std::string* error) {
    const std::string tmp = temporaryPathFor(path);
    // O_NOFOLLOW: the temporary name is ours; never write through a link someone put there.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        setError(error, "cannot create", tmp, errno);
        return false;
    }
    int err = 0;
    const bool written = writeAll(fd, static_cast<const uint8_t*>(data), size, err);
    // close() can report a write-back failure of its own; it counts as a failed save.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        if (written) err = errno;
        ::unlink(tmp.c_str());
        setError(error, "cannot write", tmp, err);
        return false;
    }
    if (!replaceWith(tmp, path)) {
        err = errno;
        ::unlink(tmp.c_str());
        setError(error, "cannot replace", path, err);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path, size_t maxBytes,
                                             ReadFileError* error) {
    auto fail = [&](ReadFileError::Kind kind, const std::string& message) {
        if (error != nullptr) *error = {kind, message};
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return fail(err == ENOENT ? ReadFileError::Kind::NotFound : ReadFileError::Kind::Unreadable,
                    "cannot open " + path + ": " + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ReadFileError::Kind::Unreadable, "not a regular file: " + path);
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(ReadFileError::Kind::TooLarge,
                    "file too large: " + path + " (" + std::to_string(st.st_size) + " bytes)");
    }
    // Read until end of file, one byte past the limit at most, in case the file grew.
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            bytes.resize(bytes.size() + std::min<size_t>(maxBytes + 1 - bytes.size(), 64 * 1024));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail(ReadFileError::Kind::Unreadable,
                        "cannot read " + path + ": " + std::strerror(err));
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (used > maxBytes) return fail(ReadFileError::Kind::TooLarge, "file too large: " + path);
    bytes.resize(used);
    return bytes;
}

bool moveFileAside(const std::string& path, std::string* error) {
    const std::string aside = damagedPathFor(path);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        setError(error, "cannot move aside", path, errno);
        return false;
    }
    return true;
}

}  // namespace engine
