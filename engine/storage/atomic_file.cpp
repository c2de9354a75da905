#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace {

uint64_t changeCount = 0;  // only the main thread saves

Status systemFault(const std::string& what, const std::string& path, int err) {
    return Status::failure(what + " " + path + ": " + std::strerror(err));
}

// Writes everything into `fd`, open on `path`, or reports why not. A short write is followed by
// another write, which then either continues or fails with the reason (ENOSPC when the disk is
// full).
Status writeAll(int fd, const uint8_t* data, size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return systemFault("cannot write", path, errno);
        }
        // No progress and no reason: do not spin.
        if (n == 0) return systemFault("cannot write", path, EIO);
        data += n;
        size -= static_cast<size_t>(n);
    }
    return Status::success();
}

// Follows symbolic links from `path` to the name the chain ends at, which need not exist yet.
Result<std::string> resolveLinks(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::vector<char> target(4096);
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size())
            return systemFault("cannot follow the link", path, n < 0 ? errno : ENAMETOOLONG);
        std::string next(target.data(), static_cast<size_t>(n));
        const size_t slash = at.rfind('/');
        if (!next.empty() && next.front() != '/' && slash != std::string::npos)
            next = at.substr(0, slash + 1) + next;
        at = next;
    }
    return systemFault("cannot follow the link", path, ELOOP);
}

// Writes into an existing pipe or device as it is: there is nothing to replace atomically.
Status writeInPlace(const std::string& path, const void* data, size_t size) {
    // O_NONBLOCK: opening a pipe without a reader fails at once (ENXIO) instead of waiting.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENXIO)
            return Status::failure("cannot write " + path + ": no one reads the pipe");
        return systemFault("cannot open", path, err);
    }
    // The reader is there; from now on a full pipe waits for it to read.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const Status written = writeAll(fd, static_cast<const uint8_t*>(data), size, path);
    const bool closed = ::close(fd) == 0;
    if (!written) return written;
    if (!closed) return systemFault("cannot write", path, errno);
    return Status::success();
}

// Swaps two names in one step, where the kernel can (renameat2's exchange).
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
constexpr bool kCanSwapNames = true;
bool swapNames(const std::string& a, const std::string& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}
#else
constexpr bool kCanSwapNames = false;
bool swapNames(const std::string&, const std::string&) {
    errno = ENOSYS;
    return false;
}
#endif

bool swappingRefused = false;  // the data directory's file system cannot swap names

// There is deliberately no fsync. Saves happen on every frame in which the player moves, and
// the failure to guard against is the process dying mid-save, not the machine losing power.
//
// The steps keep a whole record on disk at every moment:
// 1. the new bytes go to a fresh temporary file (any stale one is removed first);
// 2. only once it is complete is the old file removed (or, with `keepOldAs`, renamed to that
//    name if it is a regular file), and
// 3. the temporary file takes its name.
// A crash before step 2 leaves the old file; between 2 and 3, the complete temporary file, which
// restoreInterruptedSave() puts in place on the next load. The file is neither truncated nor
// renamed over an existing name: on ext4 either makes the file system allocate and flush the
// data at once, which costs several times the save itself on every frame.
Status replaceThroughTemporary(const std::string& path, const void* data, size_t size,
                               const std::string* keepOldAs) {
    // An empty name would put the temporary file ".tmp" in the working directory and leave it.
    if (path.empty() || path.back() == '/')
        return Status::failure("cannot save to \"" + path + "\": no file name");
    const std::string tmp = temporaryPathFor(path);
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT)
        return systemFault("cannot remove", tmp, errno);
    // O_EXCL and O_NOFOLLOW: the temporary name is ours; never write through a link put there.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return systemFault("cannot create", tmp, errno);
    const Status written = writeAll(fd, static_cast<const uint8_t*>(data), size, tmp);
    // close() can report a write-back failure of its own; it counts as a failed save.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const Status failed = written ? systemFault("cannot write", tmp, errno) : written;
        ::unlink(tmp.c_str());
        return failed;
    }
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        ::unlink(tmp.c_str());
        return systemFault("cannot replace", path, EISDIR);
    }
    const bool keptAside = exists && keepOldAs != nullptr && S_ISREG(st.st_mode) &&
                           ::rename(path.c_str(), keepOldAs->c_str()) == 0;
    if (!keptAside && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
        const Status failed = systemFault("cannot replace", path, errno);
        ::unlink(tmp.c_str());
        return failed;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // The old file is gone; the new bytes stay in the temporary file for the next load.
        return systemFault("cannot rename into place", tmp, errno);
    }
    ++changeCount;
    return Status::success();
}

// Writes the bytes over the spare's and swaps the spare with `path`. False if any step was not
// possible; nothing that is ever read has changed then. Bytes written over bytes already there
// cost the file system no allocation, and the swap neither creates nor frees a file.
bool writeSpareAndSwap(const std::string& path, const std::string& spare, const void* data,
                       size_t size) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Checked before opening it: a pipe or a device under the spare's name is never opened.
    if (::lstat(spare.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = ::open(spare.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    // A spare with another hard link is someone else's file too: it is not written into.
    bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                   writeAll(fd, static_cast<const uint8_t*>(data), size, spare).ok() &&
                   (static_cast<uint64_t>(st.st_size) <= size ||
                    ::ftruncate(fd, static_cast<off_t>(size)) == 0);
    written = ::close(fd) == 0 && written;
    if (!written) return false;
    if (!swapNames(spare, path)) {
        if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) swappingRefused = true;
        return false;
    }
    return true;
}

}  // namespace

std::string temporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

std::string damagedPathFor(const std::string& path) {
    return path + ".damaged";
}

std::string sparePathFor(const std::string& path) {
    return path + ".spare";
}

Status writeFileAtomically(const std::string& path, const void* data, size_t size) {
    return replaceThroughTemporary(path, data, size, nullptr);
}

Status rewriteFileAtomically(const std::string& path, const void* data, size_t size) {
    if (!kCanSwapNames || swappingRefused || path.empty() || path.back() == '/')
        return replaceThroughTemporary(path, data, size, nullptr);
    const std::string spare = sparePathFor(path);
    if (writeSpareAndSwap(path, spare, data, size)) {
        ++changeCount;
        return Status::success();
    }
    return replaceThroughTemporary(path, data, size, swappingRefused ? nullptr : &spare);
}

Status writeOutputFile(const std::string& path, const void* data, size_t size) {
    const Result<std::string> resolved = resolveLinks(path);
    if (!resolved) return resolved.status();
    const std::string& target = *resolved;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return systemFault("cannot write", target, EISDIR);
        return writeInPlace(target, data, size);
    }
    return writeFileAtomically(target, data, size);
}

Result<bool> restoreInterruptedSave(const std::string& path, const WholeFileCheck& isWhole,
                                    size_t maxBytes) {
    const std::string tmp = temporaryPathFor(path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return false;
    if (errno != ENOENT) return systemFault("cannot look for", path, errno);
    if (::lstat(tmp.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        return systemFault("cannot look at the interrupted save", tmp, errno);
    }
    if (!S_ISREG(st.st_mode)) return false;
    if (isWhole) {
        // A first save cut short leaves a temporary file and no record: it is no record either.
        const Result<std::vector<uint8_t>> bytes = readFile(tmp, maxBytes);
        if (!bytes && bytes.status().kind() != Status::Kind::TooLarge) return bytes.status();
        if (!bytes || !isWhole(*bytes)) {
            if (::unlink(tmp.c_str()) != 0)
                return systemFault("cannot remove the torn save", tmp, errno);
            ++changeCount;
            return false;
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return systemFault("cannot put back the interrupted save", tmp, errno);
    ++changeCount;
    return true;
}

Result<std::vector<uint8_t>> readFile(const std::string& path, size_t maxBytes) {
    auto fail = [](Status::Kind kind, const std::string& message) {
        return Status::failure(message, kind);
    };
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer; the check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        return fail(err == ENOENT ? Status::Kind::NotFound : Status::Kind::Failed,
                    "cannot open " + path + ": " + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Status::Kind::Failed, "not a regular file: " + path);
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(Status::Kind::TooLarge,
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
            return fail(Status::Kind::Failed, "cannot read " + path + ": " + std::strerror(err));
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (used > maxBytes) return fail(Status::Kind::TooLarge, "file too large: " + path);
    bytes.resize(used);
    return bytes;
}

Status moveFileAside(const std::string& path) {
    const std::string aside = damagedPathFor(path);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return systemFault("cannot move aside", path, errno);
    ++changeCount;
    return Status::success();
}

uint64_t savedFileChangeCount() {
    return changeCount;
}

}  // namespace engine
