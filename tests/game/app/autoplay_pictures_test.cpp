// Pictures of one autoplay run of the venue at its key moments, each checked for what a player
// would see at once: no one colour covers the whole picture, and the player is drawn where it
// stands (a world element sized for the screen hides it). Set VENUE_TEST_PICTURES to a folder
// to keep the pictures for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/venue/headless_runner.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "tests/support/venue_pictures.h"
#include "wedding/wedding_table_script.h"

namespace {

constexpr int kWidth = 135, kHeight = 240;  // the 1080 x 1920 reference, an eighth
constexpr double kMostOfThePicture = 0.95;  // a plain floor seen from above may cover 0.9

// What the run has come to after a frame.
struct State {
    size_t placed = 0, seated = 0;
    int started = 0, finished = 0;
};

State stateOf(const engine::Scene& scene) {
    State s;
    for (const venue::ChairSlotGroupScript* group :
         scene.componentsOf<venue::ChairSlotGroupScript>())
        for (const venue::ChairSlot& slot : group->chairSlotList) {
            if (!slot.chairOnThisSlot) continue;
            ++s.placed;
            const auto* chair = slot.chairOnThisSlot->getComponent<venue::ChairScript>();
            s.seated += chair && chair->guest() ? 1 : 0;
        }
    for (const venue::WeddingTableScript* table : scene.componentsOf<venue::WeddingTableScript>()) {
        s.started += table->weddingsStarted();
        s.finished += table->weddingsFinished();
    }
    return s;
}

using AutoplayPictures = venue::testing::VenuePictures;

TEST_F(AutoplayPictures, EveryKeyMomentShowsTheVenueAndThePlayer) {
    session->platform().input.setScreenSize({kWidth, kHeight});
    engine::Scene& scene = this->scene();

    std::vector<std::string> pictures;
    auto take = [&](const std::string& moment) {
        pictures.push_back(moment);
        const engine::PixelImage image = view->renderer().renderImage(scene, kWidth, kHeight);
        keep(moment, image);
        EXPECT_LT(commonestColourShare(image), kMostOfThePicture)
            << moment << ": one colour covers most of the picture";
        EXPECT_TRUE(playerDrawnWhereItStands(image)) << moment;
    };

    // The moments, each taken once, some time after what they show began (a placed chair
    // shows its wait bar once it has settled on its slot).
    double placedAt = -1, startedAt = -1, finishedAt = -1;
    std::vector<std::string> taken;
    auto once = [&](const std::string& moment, bool now) {
        if (!now || std::find(taken.begin(), taken.end(), moment) != taken.end()) return;
        taken.push_back(moment);
        take(moment);
    };
    venue::HeadlessRunner::Options options;
    options.frames = 60 * 240;
    options.autoplay = true;
    options.afterFrame = [&] {
        view->renderer().renderTargets(scene);
        const State s = stateOf(scene);
        const double t = scene.time();
        if (s.placed > 0 && placedAt < 0) placedAt = t;
        if (s.started > 0 && startedAt < 0) startedAt = t;
        if (s.finished > 0 && finishedAt < 0) finishedAt = t;
        once("start", true);
        once("first chair placed", placedAt >= 0 && t >= placedAt + 0.5);
        once("guests seated", startedAt >= 0);  // a wedding starts once its guests sit
        once("the ceremony", startedAt >= 0 && t >= startedAt + 3);
        once("after the first wedding", finishedAt >= 0 && t >= finishedAt + 1);
    };
    venue::HeadlessRunner::run(*session, std::move(options));
    take("the finished venue");

    EXPECT_EQ(pictures.size(), 6u) << "moments reached: " << pictures.size();
}

}  // namespace
