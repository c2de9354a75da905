#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/haptics.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {

class PreferenceStore;

// Application-wide settings that components may change.
struct AppSettings {
    int targetFrameRate = 60;
    bool quitRequested = false;
};

// The platform services a scene's components reach: log, random numbers, input, haptics, sound,
// the persistent data directory and the preference store. Owned by the application (or a test).
struct Platform {
    Log log;
    Random random;
    Input input;
    Haptics haptics;
    Audio audio;
    AppSettings app;
    std::string dataPath;              // persistent data directory, no trailing slash
    PreferenceStore* prefs = nullptr;  // owned by the application
};

}  // namespace engine
