#pragma once

// A FIFO where a file is expected, and a check that code meeting it does not block on it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace engine::testing {

inline bool makeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs `fn` and says whether it returned within a few seconds. If it is still blocked on the
// FIFO at `fifo`, the FIFO is opened from this side so that it can go on, and the answer is no.
inline bool returnsWithoutBlocking(const std::string& fifo, const std::function<void()>& fn) {
    std::future<void> done = std::async(std::launch::async, fn);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
    // A reader and a writer at once: a blocked open on either side sees its partner come and go,
    // and then meets the end of the stream.
    const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    done.wait();
    return false;
}

}  // namespace engine::testing
