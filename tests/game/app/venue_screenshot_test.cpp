// The shipped venue takes the developer's screenshots on Escape, at the phone sizes the store
// asks for, into the data directory, as the README says.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/headless_runner.h"
#include "apps/venue/offscreen_view.h"
#include "apps/venue/timeline.h"
#include "engine/render/gl_renderer.h"
#include "tests/game/game_fixture.h"

namespace {

TEST(VenueScreenshots, EscapeWritesOnePictureForEachPhoneSize) {
    venue::testing::TempDir dir;
    std::string error;
    auto session = venue::GameSession::open(
        {dir.str(), VENUE_CONTENT_DIR, std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json", 7},
        error);
    ASSERT_TRUE(session) << error;
    auto opened = venue::OffscreenView::open(session->platform());
    ASSERT_TRUE(opened) << opened.message();
    std::unique_ptr<venue::OffscreenView> view = std::move(*opened);
    venue::HeadlessRunner::Options options;
    options.frames = 60;
    engine::Result<venue::Timeline> timeline =
        venue::Timeline::parse("0.1 key Escape\n", "escape.timeline");
    ASSERT_TRUE(timeline) << timeline.message();
    options.timeline = std::move(*timeline);
    engine::GlRenderer& renderer = view->renderer();
    options.afterFrame = [&] { renderer.renderTargets(session->scene()); };
    venue::HeadlessRunner::run(*session, std::move(options));
    for (const char* size : {"1080x1920", "1242x2688"}) {
        const std::string shot = dir.str() + "/Screenshots/" + size + "/1.png";
        EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
        EXPECT_GT(std::filesystem::file_size(shot), 1000u) << shot;
    }
}

}  // namespace
