#pragma once

// A shipped scene (content/scenes/<scene>) opened as the game opens it, on a data folder of the
// test's and at a fixed seed so a run repeats. When it does not open, the reason is a test
// failure and the session is null.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "apps/venue/game_session.h"

namespace venue::testing {

inline std::unique_ptr<GameSession> openShippedScene(const std::string& dataDir,
                                                     const std::string& scene, uint64_t seed) {
    auto opened = GameSession::open(
        {dataDir, VENUE_CONTENT_DIR, std::string(VENUE_CONTENT_DIR) + "/scenes/" + scene, seed});
    EXPECT_TRUE(opened) << opened.message();
    return std::move(opened).valueOr(nullptr);
}

}  // namespace venue::testing
