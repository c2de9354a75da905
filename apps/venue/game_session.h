#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/venue/change_trace.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/core/status.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_director.h"
#include "engine/storage/preference_store.h"

namespace engine {
class Joystick;
}

namespace venue {

class ProgressTracker;

struct SessionOptions {
    std::optional<std::string> dataDir;  // --data-dir; else the platform's default
    std::string contentRoot;             // assets, materials and templates
    std::string scenePath;
    uint64_t seed = 0;
};

// One run of the game: the platform services on the data directory, the content library, the
// build list (content/scenes/build.json, when there is one) and the loaded (not yet started)
// scene. The runners play it through FrameStep, which each frame calls applyRequestedLoad()
// before the scene's update and quit() once at the end of the run.
class GameSession {
public:
    // Opens the data directory, loads the content library, the build list and the scene
    // (loadContent, then openSaves). On failure returns a message naming what is wrong.
    static engine::Result<std::unique_ptr<GameSession>> open(const SessionOptions& options);
    // The first half of open(), which touches no data directory: the types, the content library
    // and the build list, so that a shell can load them while its saves are still on the way.
    // Nothing else may be used before openSaves() has succeeded.
    static engine::Result<std::unique_ptr<GameSession>> loadContent(const SessionOptions& options);
    // The second half: the data directory (log, preferences), the scene and its progress record.
    [[nodiscard]] engine::Status openSaves();
    // Every type the shipped scenes may name (the engine's, the game's, the framework's and the
    // tools'), as a session registers them; for whatever else loads those scenes.
    static void registerTypes(engine::ComponentRegistry& registry);
    ~GameSession();

    engine::Platform& platform() { return platform_; }
    // The scene playing now; another one after a scene load.
    engine::Scene& scene() { return director_->scene(); }
    engine::PreferenceStore& prefs() { return *prefs_; }
    // Every type the scenes may name, with its declared fields (for the inspector).
    const engine::ComponentRegistry& registry() const { return registry_; }
    // The content library the scenes are loaded from (its templates, for tools and benchmarks).
    const engine::ContentLibrary& library() const { return *library_; }
    // The on-screen joystick the game manager reads, and its deflection (0 without one).
    engine::Joystick* joystick();
    engine::Vec2 joystickInput();

    // Watches the scene every frame; its record lives in the data directory.
    ProgressTracker& progress() { return *progress_; }
    // Camera and material changes, seen after every frame (FrameStep), for the report.
    ChangeTrace& trace() { return trace_; }

    // Carries out a scene load that the playing scene asked for; tells whether it changed.
    bool applyRequestedLoad();
    // Forgets what the game keeps between runs (every preference key and the record files,
    // SavedRecords) and plays the active scene again from its start, as on a first run. It is
    // carried out with the next frame's scene load, after the scene playing now has stopped
    // saving and before the new one reads anything. Refused, changing nothing, when the active
    // scene is not in the build list (it cannot be loaded again).
    [[nodiscard]] engine::Status requestFreshStart();
    // Loads the content folder, the build list and the playing scene's file afresh (for a
    // designer's edits while the game plays) and, only when all of them load, plays the new
    // scene in place of the old one: the old one is torn down as by a scene load, the new one
    // starts, reading the saves as they are (the reload itself writes none but the progress
    // record, as a scene load does), and the player stands where it stood. On failure nothing
    // changes and the message names the file, entity and field.
    [[nodiscard]] engine::Status reloadContent();
    // The folders and files a reload reads: the content folder and the scene file.
    std::vector<std::string> contentPaths() const;
    // The quit step at the end of every run: the scene's quit hooks, once.
    void quit();

private:
    GameSession() = default;

    // Declared in the order they are needed, so they go in the reverse order.
    engine::Platform platform_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::ContentLibrary> library_;
    std::unique_ptr<engine::SceneDirector> director_;
    ProgressTracker* progress_ = nullptr;  // a system of the playing scene
    bool freshStart_ = false;              // the requested load starts from no saves
    std::string contentRoot_;
    SessionOptions options_;  // until openSaves()
    ChangeTrace trace_;
};

}  // namespace venue
