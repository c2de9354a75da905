// One frame of the first scene with the player walking (the player record is written every
// moving frame), against the same frame with the player held at a wall (no move, no write).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "apps/venue/game_session.h"
#include "core/game_manager.h"
#include "engine/ui/joystick.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Venue {
    std::string dir;
    std::unique_ptr<venue::GameSession> session;
    venue::GameManager* gm = nullptr;

    explicit Venue(const char* name) {
        dir = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::remove_all(dir);
        std::string error;
        session = venue::GameSession::open(
            {dir, VENUE_CONTENT_DIR, std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json", 0},
            error);
        if (!session) throw std::runtime_error(error);
        session->scene().start();
        gm = session->scene().find("GameManager")->getComponent<venue::GameManager>();
    }
    ~Venue() {
        session.reset();
        std::filesystem::remove_all(dir);
    }
};

// Walks up and down the open middle of the floor, turning every 100 frames.
void BM_FrameWalking(benchmark::State& state) {
    Venue v("venue-bench-walk");
    int frame = 0;
    for (auto _ : state) {
        if (frame % 100 == 0) v.gm->joystick->setInput({0, (frame / 100) % 2 ? -1.0f : 1.0f});
        v.session->scene().update(kFrame);
        ++frame;
    }
}
BENCHMARK(BM_FrameWalking)->Unit(benchmark::kMicrosecond);

// Pushed into the south wall: the probe blocks every move, so nothing is written.
void BM_FrameAgainstWall(benchmark::State& state) {
    Venue v("venue-bench-wall");
    v.gm->player->setPosition({0, 0, -9.6f});
    v.gm->joystick->setInput({0, -1});
    for (int i = 0; i < 10; ++i) v.session->scene().update(kFrame);
    for (auto _ : state) v.session->scene().update(kFrame);
}
BENCHMARK(BM_FrameAgainstWall)->Unit(benchmark::kMicrosecond);

}  // namespace
