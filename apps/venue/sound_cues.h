#pragma once

#include <map>

#include "engine/core/scene_system.h"

namespace venue {

class UnlockableContentScript;

// Plays the game's sounds (game_sounds.h) at what a player should hear: a piece landing on the
// character's back, a piece paid into a spot, a spot unlocked, a chair landing in its slot, a
// guest sitting down, a wedding starting. It watches the scene after the
// components' updates of every frame and plays each cue at most once a frame. The mute key
// switches all sound off and on again.
class SoundCues : public engine::SceneSystem {
public:
    static constexpr const char* kMuteKey = "M";

    void frameStep(engine::Scene& scene, float dt) override;

private:
    bool first_ = true;
    int total_ = 0;
    std::map<const UnlockableContentScript*, int> prices_;
    int placed_ = 0, seated_ = 0, weddings_ = 0;
};

}  // namespace venue
