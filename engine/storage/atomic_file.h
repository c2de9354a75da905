#pragma once

// Whole-file reads and writes for saved state. A save either replaces the file completely or
// leaves the previous one as it was (or, if it stopped at the very last step, the new one under
// the temporary name, which restoreInterruptedSave() puts in place); it never leaves a
// half-written file behind. Only the file under its own name is ever read back: neither the
// temporary file (unless restoreInterruptedSave finds it in place of a missing file) nor the
// spare of rewriteFileAtomically.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/status.h"

namespace engine {

// Writes the bytes to a fresh `path + ".tmp"` in the same directory, checking every write and
// the close (a full disk shows up as a short write, ENOSPC or a failing close), then removes
// `path` and renames the temporary file to it. On a failure while writing, the temporary file
// is removed, `path` is untouched, and the failure names the file and the system's reason.
Status writeFileAtomically(const std::string& path, const void* data, size_t size);

// For a file saved over and over (a record saved on every frame the player moves): the same
// guarantee as writeFileAtomically, without creating and removing a file on each save. The new
// bytes are written over those of a spare file kept next to `path` (sparePathFor(path)); then the
// spare and `path` swap names in one step, so `path` is the new file and the spare holds the
// previous version for the next save to write over. A crash while the spare is written leaves
// `path` as it was; the spare is never read back.
// The save goes writeFileAtomically's way instead for the first save of a file, a spare that is
// missing or is not a regular file without other links (a directory, a pipe, a symbolic link or
// a hard-linked file is never written into), a `path` that is not a regular file, and a file
// system that cannot swap names (the browser's, other kernels). That way keeps the regular file
// it replaces as the spare (a spare of another kind is replaced, a directory left alone), except
// where names cannot be swapped: no spare is made there. Failures read as writeFileAtomically's.
Status rewriteFileAtomically(const std::string& path, const void* data, size_t size);

// The spare file that rewriteFileAtomically keeps for `path`: `path + ".spare"`.
std::string sparePathFor(const std::string& path);

// Writes a file that the user named for output (a report, a picture, a recording). A regular
// file, or a new name, is replaced as writeFileAtomically does. A symbolic link is followed to
// the name it ends at, which is what gets replaced, so the link keeps pointing where it did. An
// existing file that is not a regular one (a pipe, a device) is written in place; a pipe that
// no one reads is refused rather than waited on, and a directory is refused.
Status writeOutputFile(const std::string& path, const void* data, size_t size);

// Whether bytes read from a temporary file make one whole file of its kind.
using WholeFileCheck = std::function<bool(const std::vector<uint8_t>&)>;

// After a save that stopped between removing the old file and renaming the new one into place,
// puts the complete temporary file back under `path`. True if it did; false when there was
// nothing to put back (`path` is there, or no regular temporary file is). With `isWhole`, only
// a regular temporary file of at most `maxBytes` that it accepts is put back; one it refuses (an
// empty or half-written first save, say) is removed, and that is false too. Fails, naming the
// file and the system's reason, when a restore may be due but cannot be done: either name
// cannot be looked at, the temporary file cannot be read, removed or renamed. The files are
// left as they were then.
Result<bool> restoreInterruptedSave(const std::string& path,
                                    const WholeFileCheck& isWhole = nullptr,
                                    size_t maxBytes = 1 << 20);

// The temporary file that writeFileAtomically uses for `path`.
std::string temporaryPathFor(const std::string& path);

// Reads a whole regular file. Files larger than maxBytes are refused without reading them
// (Status::Kind::TooLarge), and anything else (a FIFO, a device, a directory) is refused without
// blocking on it. A name with nothing behind it fails as Status::Kind::NotFound.
Result<std::vector<uint8_t>> readFile(const std::string& path, size_t maxBytes);

// Where moveFileAside puts a file: `path + ".damaged"`.
std::string damagedPathFor(const std::string& path);

// Renames a file that could not be decoded to `path + ".damaged"` (replacing an older one),
// so that the next save starts afresh while the old bytes stay available for inspection.
Status moveFileAside(const std::string& path);

// How many times this process has changed the data directory's files through
// writeFileAtomically, restoreInterruptedSave (a restore, or a torn temporary file dropped) or
// moveFileAside. A shell that mirrors the data directory into other
// storage (the browser's) compares it with the count of its last copy to know when to copy.
uint64_t savedFileChangeCount();

}  // namespace engine
