#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/result.h"

namespace engine {
namespace {

// Opens a regular file for appending, never blocking: a FIFO in its place would wait for a
// reader (or feed one) and is refused, like any other file that is not regular.
Result<std::FILE*> openRegularForAppend(const std::string& path) {
    const auto refused = [&path](const std::string& why) {
        return Status::failure("cannot write the log file " + path + ": " + why);
    };
    // Looked at first, so that a FIFO with no reader reads as what it is (its open fails with
    // ENXIO); what was opened is looked at again.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return refused("not a regular file");
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return refused(std::strerror(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused("not a regular file");
    }
    std::FILE* f = ::fcntl(fd, F_SETFL, O_APPEND) == 0 ? ::fdopen(fd, "a") : nullptr;
    if (!f) {
        const int err = errno;
        ::close(fd);
        return refused(std::strerror(err));
    }
    return f;
}

}  // namespace

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::info(const std::string& text) {
    write(Level::Info, text);
}
void Log::warning(const std::string& text) {
    write(Level::Warning, text);
}

bool Log::contains(const std::string& fragment) const {
    for (const Line& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

Status Log::openFile(const std::string& path, long maxBytes) {
    const Result<std::FILE*> opened = openRegularForAppend(path);
    if (!opened) return opened.status();
    if (file_) std::fclose(file_);
    file_ = *opened;
    filePath_ = path;
    maxFileBytes_ = maxBytes;
    std::fseek(file_, 0, SEEK_END);
    fileBytes_ = std::ftell(file_);
    return Status::success();
}

void Log::rotateFile() {
    std::fclose(file_);
    std::rename(filePath_.c_str(), (filePath_ + ".1").c_str());
    const Result<std::FILE*> reopened = openRegularForAppend(filePath_);
    file_ = reopened ? *reopened : nullptr;
    fileBytes_ = 0;
    // Lines go on to the capture and standard error; this one says why the file ends here.
    if (!reopened) warning(reopened.message());
}

void Log::write(Level level, const std::string& text) {
    const char* prefix = level == Level::Warning ? "warning: " : "";
    if (capture_) lines_.push_back({level, text});
    if (file_) {
        if (maxFileBytes_ > 0 && fileBytes_ >= maxFileBytes_) rotateFile();
        if (file_) {
            const int n = std::fprintf(file_, "%s%s\n", prefix, text.c_str());
            std::fflush(file_);
            if (n > 0) fileBytes_ += n;
        }
    }
    if (level == Level::Warning && warningsToStderr_)
        std::fprintf(stderr, "warning: %s\n", text.c_str());
    if (echo_ && level == Level::Info) std::printf("%s\n", text.c_str());
}

}  // namespace engine
