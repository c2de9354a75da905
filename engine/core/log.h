#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// The log: plain lines and warnings. Keeps what it was told when capturing (tests), writes to a
// log file when one is opened, and copies warnings to standard error when asked.
class Log {
public:
    enum class Level { Info, Warning };
    struct Line {
        Level level;
        std::string text;
    };

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(const std::string& text);
    void warning(const std::string& text);

    void setCapture(bool capture) { capture_ = capture; }
    const std::vector<Line>& lines() const { return lines_; }
    void clearCaptured() { lines_.clear(); }
    bool contains(const std::string& fragment) const;

    // Appends every line to this file from now on. Fails, naming the file and why, if it can't
    // be opened or is not a regular file (a FIFO is refused without blocking on it); the log
    // then keeps the file it had, if any. Once the file passes `maxBytes` it is moved to
    // "<path>.1" (replacing an older one) and begun anew, so a long run keeps at most about
    // twice that on disk.
    Status openFile(const std::string& path, long maxBytes = 8L << 20);
    void setWarningsToStderr(bool on) { warningsToStderr_ = on; }
    void setEchoToStdout(bool on) { echo_ = on; }

private:
    void write(Level level, const std::string& text);
    void rotateFile();

    bool capture_ = false;
    bool warningsToStderr_ = false;
    bool echo_ = false;
    std::vector<Line> lines_;
    std::FILE* file_ = nullptr;
    std::string filePath_;
    long fileBytes_ = 0;
    long maxFileBytes_ = 0;
};

}  // namespace engine
