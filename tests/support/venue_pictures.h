#pragma once

// The shipped venue opened in a fresh data folder, with an offscreen view that draws it: where
// the picture tests start. A machine without offscreen GL fails the test at SetUp with the
// view's message. Set VENUE_TEST_PICTURES to a folder to keep the pictures a test takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/offscreen_view.h"
#include "engine/core/scene.h"
#include "engine/render/png_file.h"
#include "tests/game/game_fixture.h"

namespace venue::testing {

struct VenuePictures : ::testing::Test {
    static constexpr unsigned kSeed = 7;

    TempDir dir;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<OffscreenView> view;

    std::string dataDir() const { return dir.str() + "/data"; }

    void SetUp() override {
        auto opened =
            GameSession::open({dataDir(), VENUE_CONTENT_DIR,
                               std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json", kSeed});
        ASSERT_TRUE(opened) << opened.message();
        session = std::move(*opened);
        auto drawn = OffscreenView::open(session->platform());
        ASSERT_TRUE(drawn) << drawn.message();
        view = std::move(*drawn);
    }

    engine::Scene& scene() { return session->scene(); }

    // The share of the picture in its commonest colour (channels in steps of 1/16).
    static double commonestColourShare(const engine::PixelImage& image) {
        std::map<int, int> counts;
        int most = 0;
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            const int key = (image.rgba[i] >> 4) << 8 | (image.rgba[i + 1] >> 4) << 4 |
                            (image.rgba[i + 2] >> 4);
            most = std::max(most, ++counts[key]);
        }
        return static_cast<double>(most) / (image.width * image.height);
    }

    // Writes the picture as <name, spaces as underscores>.png into VENUE_TEST_PICTURES, if set.
    static void keep(const std::string& name, const engine::PixelImage& image) {
        const char* folder = std::getenv("VENUE_TEST_PICTURES");
        if (!folder || !*folder) return;
        std::string file = name;
        std::replace(file.begin(), file.end(), ' ', '_');
        const engine::Status written =
            engine::writePng(std::string(folder) + "/" + file + ".png", image);
        EXPECT_TRUE(written) << written.message();
    }
};

}  // namespace venue::testing
