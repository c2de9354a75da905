/*
 * Works out where saved data lives and answers simple questions about paths on disk. Choosing the
 * directory is pure string work on the argument and the environment, so resolve() touches no file;
 * ensureExists() is the separate step that creates it and must succeed before anything is written
 * there. The type checks go through stat(), so they look at the target of a symbolic link and tell
 * only what was there at that moment.
 */
#include "engine/storage/data_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr const char* kAppDirName = "venue";

// The size bound keeps the root directory: "/data//" becomes "/data", "///" becomes "/", and an
// empty string comes back unchanged.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A variable counts only when it is set, non-empty and (as the base directory conventions ask)
// an absolute path; a relative value is ignored as if unset.
std::optional<std::string> absoluteEnv(const EnvLookup& env, const char* name) {
    std::optional<std::string> value = env(name);
    // The empty test has to come before front(), which is undefined on an empty string.
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> systemEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

Result<DataDirectory> DataDirectory::resolve(const std::optional<std::string>& explicitDir,
                                             const EnvLookup& env) {
    if (explicitDir) {
        // A given but empty directory is an error and does not fall through to the environment, so
        // data cannot land somewhere the caller did not ask for. A relative directory is accepted
        // here, unlike in the variables.
        if (explicitDir->empty()) return Status::failure("the data directory given is empty");
        return DataDirectory(withoutTrailingSlashes(*explicitDir));
    }
    if (std::optional<std::string> xdg = absoluteEnv(env, "XDG_DATA_HOME"))
        return DataDirectory(joinPath(withoutTrailingSlashes(*xdg), kAppDirName));
    if (std::optional<std::string> home = absoluteEnv(env, "HOME"))
        return DataDirectory(
            joinPath(joinPath(withoutTrailingSlashes(*home), ".local/share"), kAppDirName));
    return Status::failure(
        "no data directory: give --data-dir or set HOME (or XDG_DATA_HOME) to an absolute path");
}

Status DataDirectory::ensureExists() const {
    return createDirectories(path_);
}

// Takes off at most one slash: "a/" and "/b" give "a/b", but "a//" and "b" stay "a//b". The empty
// checks come first because back() and front() need a character.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (name.empty()) return dir;
    const bool dirSlash = dir.back() == '/';
    const bool nameSlash = name.front() == '/';
    if (dirSlash && nameSlash) return dir + name.substr(1);
    if (dirSlash || nameSlash) return dir + name;
    return dir + "/" + name;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string nonRegularKind(const std::string& path) {
    struct stat st {};
    // Empty also when stat() fails for another reason, such as a parent that may not be searched,
    // so an empty answer does not prove that the name is free.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a regular file";
}

bool directoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir for each prefix in turn; EEXIST is fine as long as what exists is a directory, which
// the final check confirms.
Status createDirectories(const std::string& path) {
    if (path.empty()) return Status::failure("cannot create a directory with an empty name");
    // Starting at 1 skips the slash of an absolute path. "/a/b" makes "/a", then "/a/b": at the
    // last step slash is npos, which substr takes as the whole rest.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // A prefix ending in a slash comes from a doubled or trailing slash and was already made
        // one step earlier: "/a//b" tries "/a", skips "/a/", then tries "/a//b".
        if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), 0777) != 0 &&
            errno != EEXIST)
            return Status::failure("cannot create directory " + prefix + ": " +
                                   std::strerror(errno));
        if (slash == std::string::npos) break;
    }
    if (!directoryExists(path)) return Status::failure("not a directory: " + path);
    return Status::success();
}

}  // namespace engine
