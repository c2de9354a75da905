#include "apps/venue/window_runner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "apps/venue/frame_step.h"
#include "apps/venue/game_session.h"
#include "apps/venue/input_recorder.h"
#include "apps/venue/inspector/inspector.h"
#include "apps/venue/install_layout.h"
#include "apps/venue/live_reload.h"
#include "apps/venue/sdl_input.h"
#include "apps/venue/sound_cues.h"
#include "engine/audio/sdl_audio_output.h"
#include "engine/core/frame_pacer.h"
#include "engine/core/frame_timings.h"
#include "engine/render/driver_allocations.h"
#include "engine/render/gl_renderer.h"

namespace venue {
namespace {

constexpr double kMaxCatchUp = 0.25;  // seconds of simulation per presented frame, at most

// SDL and its window and context, torn down in order whatever way run() leaves.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    engine::Status open(const WindowRunner::Options& options) {
        const engine::DriverAllocations driver;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return engine::Status::failure(std::string("cannot start the window system: ") +
                                           SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow(
            "Venue", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window)
            return engine::Status::failure(std::string("cannot open a window: ") + SDL_GetError());
        context = SDL_GL_CreateContext(window);
        if (!context)
            return engine::Status::failure(std::string("no OpenGL ES 3.0 context: ") +
                                           SDL_GetError());
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive, else vsync
        return engine::Status::success();
    }
    ~Window() {
        const engine::DriverAllocations driver;
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

engine::Vec2 windowPoints(SDL_Window* w) {
    int x = 0, y = 0;
    SDL_GetWindowSize(w, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

engine::Vec2 drawablePixels(SDL_Window* w) {
    int x = 0, y = 0;
    SDL_GL_GetDrawableSize(w, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool pausesPlay(const SDL_Event& e) {
    if (e.type == SDL_APP_WILLENTERBACKGROUND) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    const auto w = e.window.event;
    return w == SDL_WINDOWEVENT_HIDDEN || w == SDL_WINDOWEVENT_MINIMIZED ||
           w == SDL_WINDOWEVENT_FOCUS_LOST;
}

bool resumesPlay(const SDL_Event& e) {
    if (e.type == SDL_APP_DIDENTERFOREGROUND) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    const auto w = e.window.event;
    return w == SDL_WINDOWEVENT_SHOWN || w == SDL_WINDOWEVENT_RESTORED ||
           w == SDL_WINDOWEVENT_FOCUS_GAINED;
}

// The window plays the game's sounds on the default device; without one it plays on silently
// (noted in the log), as headless runs do: plays are recorded by name either way.
void openSound(engine::Audio& audio, engine::Log& log) {
    const engine::DriverAllocations driver;
    engine::Result<std::unique_ptr<engine::SdlAudioOutput>> device =
        engine::SdlAudioOutput::open(SoundCues::kDeviceRate);
    if (device)
        audio.setOutput(std::move(*device));
    else
        log.info(device.message() + "; playing without sound");
}

}  // namespace

bool WindowRunner::displayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

engine::Result<long> WindowRunner::run(GameSession& session, const Options& options) {
    if (!displayAvailable())
        return engine::Status::failure(
            "there is no display for a window (no DISPLAY or WAYLAND_DISPLAY); play with "
            "--headless --seconds S");
    Window window;
    if (engine::Status opened = window.open(options); !opened) return opened;
    engine::Result<std::unique_ptr<engine::GlRenderer>> made =
        engine::GlRenderer::create({InstallLayout::fontPath()});
    if (!made) return made.status();
    std::unique_ptr<engine::GlRenderer> renderer = std::move(*made);

    engine::Platform& platform = session.platform();
    engine::Input& input = platform.input;
    platform.render = renderer.get();
    SdlInput sdlInput;
    InputRecorder recorder(options.fps);
    // The window feeds its own input, never a timeline: copy the frame step's options but that.
    FrameStep::Options stepOptions;
    stepOptions.fps = options.fps;
    stepOptions.frames = options.frames;
    stepOptions.narrateTo = options.narrateTo;
    stepOptions.autoplay = options.autoplay;
    engine::FrameTimings ownTimings;  // for the inspector when the run was not asked for them
    stepOptions.timings = options.timings ? options.timings : &ownTimings;
    Inspector inspector(window.window, session, stepOptions.timings);
    FrameStep frame(session, std::move(stepOptions));
    // Frames at the game's rate whatever the display's; after a stall at most kMaxCatchUp of
    // simulation at once.
    engine::FramePacer pacer(options.fps,
                             std::max(1, static_cast<int>(std::floor(kMaxCatchUp * options.fps))));

    auto resize = [&] {
        const engine::Vec2 pixels = drawablePixels(window.window);
        sdlInput.setWindowSizes(windowPoints(window.window), pixels);
        input.setScreenSize(pixels);
    };
    auto record = [&](long played) {
        if (!options.recordPath.empty()) recorder.frameRan(played, input, session.joystickInput());
    };
    resize();
    frame.start();

    // The sound device opens once the first picture is up: opening it, and decoding the tune
    // the scene started (and what it plays), can wait that long.
    bool running = !frame.over(), paused = false, exposed = true, soundOpen = false;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    auto clock = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks; };
    pacer.restart(clock());
    for (long pass = 0; running; ++pass) {
        if (options.beforeEvents) options.beforeEvents(pass);
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_QUIT) running = false;
            if (pausesPlay(e)) {
                paused = true;
                sdlInput.releasePointer(input);
            } else if (resumesPlay(e)) {
                paused = false;
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                resize();
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                exposed = true;         // drawn again even while paused
            if (inspector.handle(e)) {  // the game does not hear it: a held pointer lets go
                sdlInput.releasePointer(input);
                exposed = true;  // the panels answer at once, even while the game waits
                continue;
            }
            sdlInput.handle(e, input);
        }
        const double now = clock();
        if (options.liveReload && options.liveReload->poll(now))
            exposed = true;  // between frames, paused or not: a new scene or its failure shows
        bool stepped = false;
        if (paused) {
            pacer.restart(now);  // paused time is not owed
        } else {
            for (int due = pacer.tick(now); running && due > 0; --due) {
                frame.run(record);
                running = !frame.over();
                stepped = true;
            }
        }
        platform.audio.pump();
        if (!stepped && !exposed) {
            // Nothing new to show: wait for the next frame's time rather than draw it again
            // (without vsync a swap does not wait), waking often enough for input and sound.
            const double step = pacer.frameLength();
            const double wait = paused ? step : pacer.untilNextFrame();
            SDL_Delay(static_cast<Uint32>(std::clamp(wait * 1000, 1.0, 1000 * step)));
            continue;
        }
        exposed = false;
        const engine::Vec2 pixels = drawablePixels(window.window);
        {
            engine::FrameTimings::Scope timed(options.timings, engine::FrameTimings::Drawing);
            renderer->renderFrame(session.scene(), static_cast<int>(pixels.x),
                                  static_cast<int>(pixels.y));
            if (options.liveReload)
                options.liveReload->drawOverlay(*renderer, static_cast<int>(pixels.x),
                                                static_cast<int>(pixels.y));
            inspector.draw();
        }
        {
            const engine::DriverAllocations driver;
            SDL_GL_SwapWindow(window.window);
        }
        if (options.presented) options.presented(frame.frames());
        if (!soundOpen) {
            openSound(platform.audio, platform.log);
            soundOpen = true;
        }
    }
    frame.finish();  // closed or over: everything is saved on the way out
    platform.render = nullptr;
    {
        const engine::DriverAllocations driver;
        platform.audio.setOutput(nullptr);
    }
    if (!options.recordPath.empty()) {
        if (const engine::Status saved = recorder.save(options.recordPath); !saved) {
            return saved;
        }
    }
    return frame.frames();
}

}  // namespace venue
