// The shipped venue takes the developer's screenshots on Escape, at the phone sizes the store
// asks for, into the data directory, as the README says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/venue/headless_runner.h"
#include "apps/venue/timeline.h"
#include "engine/render/gl_renderer.h"
#include "tests/support/venue_pictures.h"

namespace {

using VenueScreenshots = venue::testing::VenuePictures;

TEST_F(VenueScreenshots, EscapeWritesOnePictureForEachPhoneSize) {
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
        const std::string shot = dataDir() + "/Screenshots/" + size + "/1.png";
        EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
        EXPECT_GT(std::filesystem::file_size(shot), 1000u) << shot;
    }
}

}  // namespace
