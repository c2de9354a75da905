#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/venue/frame_step.h"
#include "apps/venue/game_session.h"
#include "core/game_manager.h"
#include "engine/ui/joystick.h"

namespace venue::bench {

inline constexpr float kFrame = 1.0f / 60.0f;

// The default venue for one benchmark: opened on a fresh data directory named `name` under the
// temporary folder, started, and torn down with its directory. `beforeStart` sets up what the
// scene reads at its start (the screen size, say). A scene that does not open throws, which
// fails the benchmark with the loader's message.
//
// frame() steps it as the executable does, through FrameStep::run: the scene's update (the
// progress tracker and the sound cues among its systems), then the change trace and the
// narrator (told to write to nowhere, so its work counts too).
class BenchVenue {
public:
    explicit BenchVenue(const std::string& name,
                        const std::function<void(GameSession&)>& beforeStart = nullptr)
        : dir((std::filesystem::temp_directory_path() / name).string()) {
        std::filesystem::remove_all(dir);
        std::string error;
        auto sessionOpened = GameSession::open(
            {dir, VENUE_CONTENT_DIR, std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json", 0});
        error = sessionOpened.message();
        session = std::move(sessionOpened).valueOr(nullptr);
        if (!session) throw std::runtime_error(error);
        if (beforeStart) beforeStart(*session);
        scene().start();
        gm = scene().find("GameManager")->getComponent<GameManager>();
        nowhere_ = std::fopen("/dev/null", "w");
        FrameStep::Options options;
        options.narrateTo = nowhere_;
        step = std::make_unique<FrameStep>(*session, std::move(options));
        step->start();
    }
    ~BenchVenue() {
        step.reset();
        session.reset();
        if (nowhere_) std::fclose(nowhere_);
        std::filesystem::remove_all(dir);
    }
    BenchVenue(const BenchVenue&) = delete;
    BenchVenue& operator=(const BenchVenue&) = delete;

    engine::Scene& scene() { return session->scene(); }
    // One frame as the executable plays it.
    void frame() { step->run(); }

    // Walks the player up and down the open middle of the floor, turning every 100 frames.
    void walk(long frame) {
        if (frame % 100 == 0) gm->joystick->setInput({0, (frame / 100) % 2 ? -1.0f : 1.0f});
    }

    const std::string dir;
    std::unique_ptr<GameSession> session;
    GameManager* gm = nullptr;
    std::unique_ptr<FrameStep> step;

private:
    std::FILE* nowhere_ = nullptr;
};

}  // namespace venue::bench
