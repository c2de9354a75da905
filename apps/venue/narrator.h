#pragma once

#include <cstdio>
#include <map>

namespace engine {
class Scene;
}

namespace venue {

class ProgressTracker;

// Tells what happens during a run, one line per event: pieces collected, money paid and what was
// bought (by the pay spot's name in the scene, without its "PaySpot"), chairs picked up and placed,
// guests seated, weddings started and finished, and the couple's walk to the table (each of the
// table's markers it reaches, timed from the start). Compares the state after each frame with the
// one before.
class Narrator {
public:
    explicit Narrator(std::FILE* out) : out_(out) {}
    void observe(engine::Scene& scene);
    // One line at the end of a run: its game time, the money in hand and the progress counts.
    void tellSummary(const engine::Scene& scene, const ProgressTracker& progress);

private:
    std::FILE* out_;
    bool first_ = true;
    int total_ = 0;
    std::map<const void*, int> prices_;
    // The chair and wedding counts of the frame before.
    struct Counts {
        size_t carried = 0, placed = 0, seated = 0;
        int started = 0, finished = 0;
    };
    void tellChairsAndWeddings(engine::Scene& scene, size_t carried, double t);
    void tellCoupleWalk(engine::Scene& scene, double t);
    Counts counts_;
    double weddingStartedAt_ = -1;  // while a couple walks to the table
    int markersPassed_ = 0;
};

}  // namespace venue
