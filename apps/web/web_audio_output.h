#pragma once

#include <memory>
#include <set>

#include "engine/audio/audio_output.h"

namespace venue {

// The game's sounds through the page's Web Audio (window.venueAudio in page.js). Each clip is
// handed to the page once and kept there by its id; sounds then start by id at their pitch. The
// page starts its audio on the first touch, as browsers ask, and pauses it with the page; until
// then sounds are dropped, the music waits.
class WebAudioOutput : public engine::AudioOutput {
public:
    void start(std::shared_ptr<const engine::SoundClip> clip, float pitch) override;
    void setMusic(std::shared_ptr<const engine::SoundClip> tune, float volume) override;
    void pump() override {}

private:
    int idOf(const std::shared_ptr<const engine::SoundClip>& clip);

    // Kept alive, so an id never names two clips.
    std::set<std::shared_ptr<const engine::SoundClip>> sent_;
};

}  // namespace venue
