#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/haptics.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loading.h"

namespace engine {

class PreferenceStore;
class RenderPipeline;

// Application-wide settings that components may change.
struct AppSettings {
    // The display's wish only: the simulation keeps its fixed step whatever this says, so that
    // per-frame speeds are the same in a window, headless and in a replay.
    int targetFrameRate = 60;
    bool quitRequested = false;
};

// The platform services a scene's components reach: log, random numbers, input, haptics, sound,
// the persistent data directory, the preference store, scene loading and, when the run draws,
// the renderer. Owned by the application (or a test).
struct Platform {
    Log log;
    Random random;
    Input input;
    Haptics haptics;
    Audio audio;
    AppSettings app;
    SceneLoading scenes;
    std::string dataPath;          // persistent data directory, no trailing slash
    std::string navMeshCachePath;  // where built navigation meshes are kept; empty: nowhere
    // Navigation meshes built ahead and shipped with the content (read only, checked like the
    // kept ones: a missing, stale or damaged file is built instead); empty: none.
    std::string navMeshShippedPath;
    PreferenceStore* prefs = nullptr;  // owned by the application
    RenderPipeline* render = nullptr;  // the renderer, when the run draws; owned by the application
};

}  // namespace engine
