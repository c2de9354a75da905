// The inspector in the window, with SDL's offscreen video driver standing in for a display: F1
// opens it over the picture and a click in the view picks the entity under it, instead of
// reaching the game. With VENUE_INSPECTOR_PICTURE=<file.png> set, the last picture is kept there.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/window_runner.h"
#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/render/pixel_image.h"
#include "engine/render/png_file.h"
#include "tests/game/game_fixture.h"
#include "tests/support/key_event.h"
#include "tests/support/shipped_scene.h"

namespace {

constexpr long kInspectorFrames = 40;
constexpr int kWindowWidth = 540, kWindowHeight = 960;

void push(Uint32 type, SDL_Keycode key) {
    SDL_Event e = venue::testing::keyEvent(type, key);
    SDL_PushEvent(&e);
}

void click(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

engine::PixelImage readPicture() {
    engine::PixelImage image;
    image.width = kWindowWidth;
    image.height = kWindowHeight;
    image.rgba.resize(static_cast<size_t>(kWindowWidth * kWindowHeight * 4));
    glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows go up from the bottom; the picture's go down from the top.
    for (int y = 0; y < kWindowHeight / 2; ++y)
        std::swap_ranges(image.rgba.begin() + y * kWindowWidth * 4,
                         image.rgba.begin() + (y + 1) * kWindowWidth * 4,
                         image.rgba.begin() + (kWindowHeight - 1 - y) * kWindowWidth * 4);
    return image;
}

TEST(WindowInspector, F1OpensItOverThePictureAndAClickPicksTheEntityThere) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    venue::testing::TempDir dir;
    auto session = venue::testing::openShippedScene(dir.str(), "venue.json", 7);
    ASSERT_TRUE(session);
    session->platform().log.setCapture(true);
    engine::Entity* player = session->scene().find("Player");
    ASSERT_TRUE(player);
    const engine::Vec3 start = player->position();

    // F1 before any frame; the click on the character once the camera has settled on it.
    enum class Step { OpenInspector, Click, Release, Done } step = Step::OpenInspector;
    venue::WindowRunner::Options options;
    options.width = kWindowWidth;
    options.height = kWindowHeight;
    options.frames = kInspectorFrames;
    options.beforeEvents = [&](long) {
        const long played = session->scene().frameCount();
        if (step == Step::OpenInspector) {
            push(SDL_KEYDOWN, SDLK_F1);
            push(SDL_KEYUP, SDLK_F1);
            step = Step::Click;
        } else if (step == Step::Click && played >= 10) {
            const engine::Camera* camera = engine::Camera::main(session->scene());
            ASSERT_TRUE(camera);
            const engine::Vec2 at = camera->worldToScreen(player->position());
            click(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x),
                  kWindowHeight - static_cast<int>(at.y));
            step = Step::Release;
        } else if (step == Step::Release) {
            click(SDL_MOUSEBUTTONUP, 0, 0);
            step = Step::Done;
        }
    };
    engine::PixelImage last;
    options.presented = [&](long) { last = readPicture(); };
    const engine::Result<long> played = venue::WindowRunner::run(*session, options);
    ASSERT_EQ(played.valueOr(-1), kInspectorFrames) << played.message();

    const engine::Log& log = session->platform().log;
    EXPECT_TRUE(log.contains("inspector: open")) << "F1 did not open the inspector";
    EXPECT_TRUE(log.contains("inspector: picked Player")) << "the click picked nothing";
    // The click was the inspector's: the game's joystick never saw it.
    EXPECT_LT(engine::distance(player->position(), start), 0.05f);
    // The panels stand over the upper left of the picture: its background is dark there.
    const engine::Color panel = last.at(40, 200);
    EXPECT_LT(panel.r + panel.g + panel.b, 0.5f)
        << "no panel drawn: " << panel.r << " " << panel.g << " " << panel.b;
    if (const char* picture = std::getenv("VENUE_INSPECTOR_PICTURE")) {
        const engine::Status written = engine::writePng(picture, last);
        EXPECT_TRUE(written.ok()) << written.message();
    }
}

}  // namespace
