// The progress tracker's milestones on a small venue, wedding by wedding: each is reached in the
// frame its condition first holds, at that frame's time, and never again.
#include "apps/venue/progress_tracker.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/game/venue_fixture.h"
#include "unlockables/unlockable_content_script.h"

namespace venue::testing {
namespace {

struct ProgressMilestones : VenueFixture {
    ProgressTracker* progress = nullptr;
    ProgressMilestones() {
        progress = &scene->system<ProgressTracker>();
        progress->open(dir.str(), platform.log);
    }
    // One wedding: the table's ceremony runs for a frame and ends.
    void wedding() {
        table->isWeddingActive = true;
        frames(1);
        table->isWeddingActive = false;
        frames(1);
    }
    void payEverySpot() {
        for (UnlockableContentScript* spot : scene->componentsOf<UnlockableContentScript>())
            spot->price = 0;
        frames(1);
    }
    // The milestones reached so far.
    std::vector<std::string> reached() const {
        std::vector<std::string> names;
        for (const std::string& name : ProgressTracker::milestoneNames())
            if (progress->milestone(name) >= 0) names.push_back(name);
        return names;
    }
};

// Without capacity or hiring chains in the scene (their milestones are not reached: there is
// nothing to buy), complete needs every spot paid and ten weddings; the spots are paid after the
// fifth.
TEST_F(ProgressMilestones, EachIsReachedInTheFrameItsConditionFirstHolds) {
    start();
    frames(1);
    using Names = std::vector<std::string>;
    const std::map<int, Names> expected = {
        {0, {}},
        {1, {"firstWedding"}},
        {5, {"firstWedding", "allSpots"}},
        {9, {"firstWedding", "allSpots"}},
        {10, {"firstWedding", "allSpots", "tenWeddings", "complete"}},
        {11, {"firstWedding", "allSpots", "tenWeddings", "complete"}},
    };
    std::map<std::string, double> firstAt;
    for (int weddings = 0; weddings <= 11; ++weddings) {
        if (weddings > 0) wedding();
        if (weddings == 5) payEverySpot();
        EXPECT_EQ(progress->weddings(), weddings);
        if (auto it = expected.find(weddings); it != expected.end()) {
            EXPECT_EQ(reached(), it->second) << "after wedding " << weddings;
        }
        for (const std::string& name : reached()) {
            auto [at, isNew] = firstAt.emplace(name, progress->milestone(name));
            if (isNew) {
                EXPECT_EQ(at->second, scene->time()) << name << ": the time it was reached";
            } else {
                EXPECT_EQ(progress->milestone(name), at->second) << name << " is reached once";
            }
        }
    }
    EXPECT_TRUE(progress->complete());
}

}  // namespace
}  // namespace venue::testing
