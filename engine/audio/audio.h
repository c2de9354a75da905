#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/sound_clip.h"

namespace engine {

// Sound effects by name. The game adds its sounds, then plays them by name. Every sound played
// while not muted is recorded (headless runs stay silent and keep only that record, as haptics
// are kept); with an output set, it is also heard. Muting silences and records nothing until
// unmuted; sounds already heard play to their end. A name that was never added is recorded but
// has nothing to be heard.
class Audio {
public:
    void addSound(const std::string& name, SoundClip clip);
    bool hasSound(const std::string& name) const { return sounds_.count(name) > 0; }

    void play(const std::string& name);
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // In the order played.
    const std::vector<std::string>& played() const { return played_; }

    // The device, for shells that have one (null: silent). Call pump() once per frame.
    void setOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
    bool hasOutput() const { return output_ != nullptr; }
    void pump();

private:
    std::map<std::string, std::shared_ptr<const SoundClip>> sounds_;
    std::vector<std::string> played_;
    bool muted_ = false;
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace engine
