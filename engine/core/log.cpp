#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Opens a regular file for appending, never blocking: a FIFO in its place would wait for a
// reader (or feed one) and is refused, like any other file that is not regular.
std::FILE* openRegularForAppend(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) ::close(fd);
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

bool Log::openFile(const std::string& path, long maxBytes) {
    std::FILE* f = openRegularForAppend(path);
    if (!f) return false;
    if (file_) std::fclose(file_);
    file_ = f;
    filePath_ = path;
    maxFileBytes_ = maxBytes;
    std::fseek(file_, 0, SEEK_END);
    fileBytes_ = std::ftell(file_);
    return true;
}

void Log::rotateFile() {
    std::fclose(file_);
    std::rename(filePath_.c_str(), (filePath_ + ".1").c_str());
    file_ = openRegularForAppend(filePath_);
    fileBytes_ = 0;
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
