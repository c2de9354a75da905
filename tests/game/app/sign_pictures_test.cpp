// Pictures of an autoplay run at its key moments (the start, the first unlocks, the ceremony,
// the finished venue), at a phone's 540 x 960 and on a tall phone (9:20): each picture has more
// than one colour, shows the player's figure where the player stands, and every pay spot whose
// sign lies in the picture shows something of its icon above its price and the price's white
// figures below, inside the dark sign (an icon left out, a price under the icon or a sign drawn
// off its place all fail). Set VENUE_TEST_PICTURES to a folder to keep the pictures for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/venue/headless_runner.h"
#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "tests/support/venue_pictures.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/wedding_table_script.h"

namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{540, 960}, {432, 960}};

float luminance(engine::Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// What lies in a window of the picture around a point of a sign (sign units, from its middle).
struct Window {
    int bright = 0;  // pixels well above the sign's dark plate
    int white = 0;   // near-white pixels (the price's figures)
    int dark = 0;    // pixels as dark as the plate
};

struct SignPictures : venue::testing::VenuePictures {
    static bool inside(engine::Vec3 v, float margin) {
        return v.z > 0 && v.x > margin && v.x < 1 - margin && v.y > margin && v.y < 1 - margin;
    }
    static Window look(const engine::PixelImage& image, const engine::Camera& camera,
                       const engine::Entity& sign, engine::Vec2 at, float half) {
        Window w;
        const engine::Vec3 a = camera.worldToViewport(sign.transformPoint({at.x - half, at.y, 0}));
        const engine::Vec3 b = camera.worldToViewport(sign.transformPoint({at.x + half, at.y, 0}));
        const engine::Vec3 c = camera.worldToViewport(sign.transformPoint({at.x, at.y - half, 0}));
        const engine::Vec3 d = camera.worldToViewport(sign.transformPoint({at.x, at.y + half, 0}));
        const int x0 = static_cast<int>(std::min({a.x, b.x, c.x, d.x}) * image.width);
        const int x1 = static_cast<int>(std::max({a.x, b.x, c.x, d.x}) * image.width);
        const int y0 = static_cast<int>((1 - std::max({a.y, b.y, c.y, d.y})) * image.height);
        const int y1 = static_cast<int>((1 - std::min({a.y, b.y, c.y, d.y})) * image.height);
        for (int y = std::max(y0, 0); y <= std::min(y1, image.height - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, image.width - 1); ++x) {
                const engine::Color p = image.at(x, y);
                const float l = luminance(p);
                w.bright += l > 0.6f ? 1 : 0;
                w.white += p.r > 0.85f && p.g > 0.85f && p.b > 0.85f ? 1 : 0;
                w.dark += l < 0.45f ? 1 : 0;
            }
        return w;
    }
};

TEST_F(SignPictures, EverySignInViewShowsItsIconAndPriceAtEveryKeyMoment) {
    engine::Scene& scene = this->scene();
    int signsSeen = 0;
    std::vector<std::string> moments;

    auto take = [&](const std::string& moment) {
        moments.push_back(moment);
        const engine::Vec2 played = session->platform().input.screenSize();
        for (const Size& size : kSizes) {
            const std::string name =
                moment + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
            session->platform().input.setScreenSize(
                {static_cast<float>(size.width), static_cast<float>(size.height)});
            const engine::PixelImage image =
                view->renderer().renderImage(scene, size.width, size.height);
            ASSERT_EQ(image.width, size.width) << name;
            keep(name, image);
            EXPECT_LT(commonestColourShare(image), 0.9) << name << ": one colour covers it";
            EXPECT_TRUE(playerDrawnWhereItStands(image)) << name;
            const engine::Camera* camera = engine::Camera::main(scene);
            ASSERT_TRUE(camera) << name;
            for (const venue::UnlockableContentScript* spot :
                 scene.componentsOf<venue::UnlockableContentScript>()) {
                const engine::Entity* sign = spot->signEntity();
                if (!sign || !sign->activeInHierarchy() || sign->lossyScale().x < 0.99f) continue;
                if (!spot->entity().activeInHierarchy()) continue;
                // The whole sign in the picture.
                const engine::Vec3 low =
                    camera->worldToViewport(sign->transformPoint({0, -0.8f, 0}));
                const engine::Vec3 high =
                    camera->worldToViewport(sign->transformPoint({0, 0.8f, 0}));
                if (!inside(low, 0.02f) || !inside(high, 0.12f)) continue;
                ++signsSeen;
                const std::string what = name + ", " + spot->entity().name();
                const Window icon = look(image, *camera, *sign, {0, 0.2f}, 0.25f);
                const Window price = look(image, *camera, *sign, {0, -0.3f}, 0.16f);
                const Window plate = look(image, *camera, *sign, {0.62f, -0.62f}, 0.04f);
                EXPECT_GT(plate.dark, 0) << what << ": no dark plate where the sign lies";
                EXPECT_GT(icon.bright, 6) << what << ": no icon above the price";
                EXPECT_GT(price.white, 3) << what << ": no price under the icon";
                EXPECT_GT(price.dark, 0) << what << ": the price is not on the plate";
            }
        }
        session->platform().input.setScreenSize(played);
    };

    bool unlocked = false, ceremony = false;
    double unlockedAt = -1, startedAt = -1;
    venue::HeadlessRunner::Options options;
    options.frames = 60 * 300;
    options.autoplay = true;
    options.afterFrame = [&] {
        const double t = scene.time();
        if (moments.empty() && t >= 0.5) take("the start");
        int paid = 0, started = 0;
        for (const auto* spot : scene.componentsOf<venue::UnlockableContentScript>())
            paid += spot->isUnlocked() ? 1 : 0;
        for (const auto* table : scene.componentsOf<venue::WeddingTableScript>())
            started += table->weddingsStarted();
        if (paid >= 2 && unlockedAt < 0) unlockedAt = t;
        if (started > 0 && startedAt < 0) startedAt = t;
        if (!unlocked && unlockedAt >= 0 && t >= unlockedAt + 1) {
            unlocked = true;
            take("the first unlocks");
        }
        if (!ceremony && startedAt >= 0 && t >= startedAt + 8) {
            ceremony = true;
            take("the ceremony");
        }
    };
    venue::HeadlessRunner::run(*session, std::move(options));
    take("the finished venue");
    EXPECT_EQ(moments.size(), 4u);
    EXPECT_GE(signsSeen, 3) << "hardly a sign was in view";
}

}  // namespace
