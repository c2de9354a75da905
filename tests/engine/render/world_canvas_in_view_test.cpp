// A world label that keeps itself in view (the preparing room's "0/1" sign) is drawn whole when
// its anchor is near the picture's edge, moved inside by the least amount; one wholly outside
// the picture or behind the camera is not pulled in, and a label without the flag is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using engine::testing::greenish;

namespace {

constexpr Color kGreen{0, 1, 0, 1};

struct WorldCanvasInView : engine::testing::RenderFixture {
    // A green 2 x 1 m label centred on `at`, facing the camera.
    Canvas& label(Vec3 at) {
        Entity& e = scene.createEntity("label");
        e.setPosition(at);
        e.lookAt(cameraEntity.position());
        Canvas& c = e.addComponent<Canvas>();
        c.renderMode = Canvas::RenderMode::WorldSpace;
        e.addComponent<RectTransform>().sizeDelta = {2, 1};
        Entity& board = scene.createEntity("board", &e);
        board.addComponent<RectTransform>().sizeDelta = {2, 1};
        board.addComponent<Image>().color = kGreen;
        return c;
    }
    struct Seen {
        int pixels = 0;
        int left = kWidth, right = -1, top = kHeight, bottom = -1;  // x, y from the top
    };
    Seen green() {
        const PixelImage pic = frame();
        Seen s;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (greenish(pic.at(x, y))) {
                    ++s.pixels;
                    s.left = std::min(s.left, x);
                    s.right = std::max(s.right, x);
                    s.top = std::min(s.top, y);
                    s.bottom = std::max(s.bottom, y);
                }
        return s;
    }
};

TEST_F(WorldCanvasInView, ALabelAtTheEdgeIsDrawnWholeInsideThePicture) {
    // The camera sees about 7.7 m either side and 5.8 m above and below at the label's depth.
    Canvas& c = label({0, 0, 0});
    const Seen whole = green();
    ASSERT_GT(whole.pixels, 100);

    const struct {
        const char* what;
        Vec3 at;
        bool keep;
        bool cut;  // expect the label cut at the edge
    } cases[] = {
        {"right edge, kept in view", {7.5f, 0, 0}, true, false},
        {"left edge, kept in view", {-7.5f, 0, 0}, true, false},
        {"top edge, kept in view", {0, 5.6f, 0}, true, false},
        {"corner, kept in view", {7.4f, -5.6f, 0}, true, false},
        {"right edge, not kept", {7.5f, 0, 0}, false, true},
    };
    // Whole: as wide as twice its height and filled, not shrunk; a cut one is neither.
    auto whole_ = [&](const Seen& s) {
        const float w = static_cast<float>(s.right - s.left + 1);
        const float h = static_cast<float>(s.bottom - s.top + 1);
        return s.pixels >= whole.pixels * 9 / 10 && std::abs(w / h - 2) < 0.3f &&
               static_cast<float>(s.pixels) >= 0.9f * w * h;
    };
    ASSERT_TRUE(whole_(whole));
    for (const auto& k : cases) {
        c.entity().setPosition(k.at);
        c.keepInView = k.keep;
        const Seen s = green();
        if (k.cut) {
            EXPECT_FALSE(whole_(s)) << k.what;
            continue;
        }
        EXPECT_TRUE(whole_(s)) << k.what << ": " << s.pixels << " pixels, " << s.left << ".."
                               << s.right << " x " << s.top << ".." << s.bottom;
        // Inside, by a small margin, and no further in than needed.
        EXPECT_GT(s.left, 0) << k.what;
        EXPECT_GT(s.top, 0) << k.what;
        EXPECT_LT(s.right, kWidth - 1) << k.what;
        EXPECT_LT(s.bottom, kHeight - 1) << k.what;
        const int gap = std::min({s.left, s.top, kWidth - 1 - s.right, kHeight - 1 - s.bottom});
        EXPECT_LE(gap, 6) << k.what;
    }
}

TEST_F(WorldCanvasInView, ALabelOutOfThePictureOrBehindTheCameraIsNotPulledIn) {
    Canvas& c = label({0, 0, 0});
    c.keepInView = true;
    for (const Vec3 at : {Vec3{14, 0, 0}, Vec3{0, -9, 0}, Vec3{0, 0, -14}, Vec3{7.5f, 0, -10}}) {
        c.entity().setPosition(at);
        EXPECT_EQ(green().pixels, 0) << at.x << "," << at.y << "," << at.z;
    }
}

}  // namespace
