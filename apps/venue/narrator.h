#pragma once

#include <cstdio>
#include <map>

namespace engine {
class Scene;
}

namespace venue {

// Tells what happens during a run, one line per event: pieces collected, money paid, spots
// unlocked. Compares the state after each frame with the one before.
class Narrator {
public:
    explicit Narrator(std::FILE* out) : out_(out) {}
    void observe(engine::Scene& scene);

private:
    std::FILE* out_;
    bool first_ = true;
    int total_ = 0;
    std::map<const void*, int> prices_;
};

}  // namespace venue
