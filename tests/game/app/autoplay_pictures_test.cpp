// Pictures of one autoplay run of the venue at its key moments, each checked for what a player
// would see at once: no one colour covers the whole picture, and the player is drawn where it
// stands (a world element sized for the screen hides it). Set VENUE_TEST_PICTURES to a folder
// to keep the pictures for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "apps/venue/headless_runner.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/venue_pictures.h"
#include "wedding/wedding_table_script.h"

namespace {

constexpr int kWidth = 135, kHeight = 240;  // the 1080 x 1920 reference, an eighth
constexpr int kReach = 6;                   // pixels around the player's middle
constexpr int kBodyPixels = (2 * kReach + 1) * (2 * kReach + 1) / 3;
constexpr double kMostOfThePicture = 0.95;  // a plain floor seen from above may cover 0.9

// What the run has come to after a frame.
struct State {
    size_t placed = 0, seated = 0;
    int started = 0, finished = 0;
};

State stateOf(const engine::Scene& scene) {
    State s;
    for (const auto& e : scene.entities()) {
        for (const venue::ChairSlotGroupScript* group :
             e->getComponents<venue::ChairSlotGroupScript>())
            for (const venue::ChairSlot& slot : group->chairSlotList) {
                if (!slot.chairOnThisSlot) continue;
                ++s.placed;
                const auto* chair = slot.chairOnThisSlot->getComponent<venue::ChairScript>();
                s.seated += chair && chair->guest() ? 1 : 0;
            }
        for (const venue::WeddingTableScript* table :
             e->getComponents<venue::WeddingTableScript>()) {
            s.started += table->weddingsStarted();
            s.finished += table->weddingsFinished();
        }
    }
    return s;
}

// How many pixels within a few pixels of (x, y) differ between two pictures of the same moment.
int pixelsChangedNear(const engine::PixelImage& a, const engine::PixelImage& b, int x, int y) {
    int n = 0;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const engine::Color p = a.at(x + dx, y + dy), q = b.at(x + dx, y + dy);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
        }
    return n;
}

using AutoplayPictures = venue::testing::VenuePictures;

TEST_F(AutoplayPictures, EveryKeyMomentShowsTheVenueAndThePlayer) {
    session->platform().input.setScreenSize({kWidth, kHeight});
    engine::Scene& scene = this->scene();

    // Each moment is drawn twice, the second time without the player's figure: where the player
    // stands, the two pictures differ unless something hides it.
    struct Picture {
        std::string moment;
        engine::PixelImage image, withoutPlayer;
        engine::Vec3 player;  // the middle of its body, in the viewport
    };
    std::vector<Picture> pictures;
    auto take = [&](const std::string& moment) {
        engine::Entity* player = scene.find("Player");
        const engine::Camera* camera = engine::Camera::main(scene);
        ASSERT_TRUE(player && camera) << moment;
        Picture p{moment,
                  view->renderer().renderImage(scene, kWidth, kHeight),
                  {},
                  camera->worldToViewport(player->position() + engine::Vec3{0, 0.8f, 0})};
        std::vector<engine::MeshRenderer*> figure;
        for (engine::Entity* child : player->children())
            for (engine::MeshRenderer* r : child->getComponents<engine::MeshRenderer>())
                if (r->enabled() && child->name() == "Figure") figure.push_back(r);
        ASSERT_FALSE(figure.empty()) << moment << ": the player has no figure";
        for (engine::MeshRenderer* r : figure) r->setEnabled(false);
        p.withoutPlayer = view->renderer().renderImage(scene, kWidth, kHeight);
        for (engine::MeshRenderer* r : figure) r->setEnabled(true);
        pictures.push_back(std::move(p));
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

    for (const Picture& p : pictures) {
        keep(p.moment, p.image);
        EXPECT_LT(commonestColourShare(p.image), kMostOfThePicture)
            << p.moment << ": one colour covers most of the picture";
        const int x = static_cast<int>(p.player.x * kWidth);
        const int y = static_cast<int>((1 - p.player.y) * kHeight);
        // Its figure fills much of the square around its middle (some 80 to 130 of its 169
        // pixels); under a world element sized for the screen, some 40 show.
        EXPECT_TRUE(p.player.z > 0 &&
                    pixelsChangedNear(p.image, p.withoutPlayer, x, y) >= kBodyPixels)
            << p.moment << ": the player is not drawn where it stands (" << x << ", " << y << ")";
    }
    EXPECT_EQ(pictures.size(), 6u) << "moments reached: " << pictures.size();
}

}  // namespace
