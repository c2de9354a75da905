#pragma once

#include <string>

#include "engine/core/haptics.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {

class PreferenceStore;
class RenderPipeline;

// Application-wide settings that components may change.
struct AppSettings {
    int targetFrameRate = 60;
    bool quitRequested = false;
};

// The platform services a scene's components reach: log, random numbers, input, haptics, the
// persistent data directory, the preference store and, when the run draws, the renderer. Owned by the application (or a test).
struct Platform {
    Log log;
    Random random;
    Input input;
    Haptics haptics;
    AppSettings app;
    std::string dataPath;              // persistent data directory, no trailing slash
    PreferenceStore* prefs = nullptr;  // owned by the application
    RenderPipeline* render = nullptr;  // the renderer, when the run draws; owned by the application
};

}  // namespace engine
