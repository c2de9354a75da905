#pragma once

// The shipped venue opened in a fresh data folder, with an offscreen view that draws it: where
// the picture tests start. A machine without offscreen GL fails the test at SetUp with the
// view's message. Set VENUE_TEST_PICTURES to a folder to keep the pictures a test takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/venue/game_session.h"
#include "apps/venue/offscreen_view.h"
#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_file.h"
#include "tests/game/game_fixture.h"
#include "tests/support/shipped_scene.h"

namespace venue::testing {

struct VenuePictures : ::testing::Test {
    static constexpr unsigned kSeed = 7;

    TempDir dir;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<OffscreenView> view;

    std::string dataDir() const { return dir.str() + "/data"; }

    void SetUp() override {
        session = openShippedScene(dataDir(), "venue.json", kSeed);
        ASSERT_TRUE(session);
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

    // Whether `image`, a picture of the scene as it is now, shows the player's figure where the
    // player stands: drawn again without the figure, the picture changes in most of a square
    // round the middle of its body (a third of it at least; the figure fills some half to
    // three quarters). Under a world element sized for the screen, a quarter of it changes.
    ::testing::AssertionResult playerDrawnWhereItStands(const engine::PixelImage& image) {
        engine::Entity* player = scene().find("Player");
        const engine::Camera* camera = engine::Camera::main(scene());
        if (!player || !camera) return ::testing::AssertionFailure() << "no player or camera";
        std::vector<engine::MeshRenderer*> figure;
        for (engine::Entity* child : player->children())
            for (engine::MeshRenderer* r : child->getComponents<engine::MeshRenderer>())
                if (r->enabled() && child->name() == "Figure") figure.push_back(r);
        if (figure.empty()) return ::testing::AssertionFailure() << "the player has no figure";
        for (engine::MeshRenderer* r : figure) r->setEnabled(false);
        const engine::PixelImage without =
            view->renderer().renderImage(scene(), image.width, image.height);
        for (engine::MeshRenderer* r : figure) r->setEnabled(true);

        const engine::Vec3 middle =
            camera->worldToViewport(player->position() + engine::Vec3{0, 0.8f, 0});
        const int x = static_cast<int>(middle.x * static_cast<float>(image.width));
        const int y = static_cast<int>((1 - middle.y) * static_cast<float>(image.height));
        // The figure's size in pixels follows the picture's height (the camera's field of view
        // is vertical): 6 pixels each way at 240 high.
        const int reach = std::max(2, image.height / 40);
        int changed = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const engine::Color p = image.at(x + dx, y + dy), q = without.at(x + dx, y + dy);
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
            }
        const int square = (2 * reach + 1) * (2 * reach + 1);
        if (middle.z > 0 && changed >= square / 3) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the player is not drawn where it stands (" << x << ", " << y << "): " << changed
               << " of the " << square << " pixels round it are its figure's";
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
