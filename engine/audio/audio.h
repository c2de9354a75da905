#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/sound_source.h"

namespace engine {

// Sound effects by name. The game adds its sounds, then plays them by name. Every sound played
// while not muted is recorded (headless runs stay silent and keep only that record, as haptics
// are kept); with an output set, it is also heard. Muting silences and records nothing until
// unmuted; sounds already heard play to their end. A name that was never added is recorded but
// has nothing to be heard. A sound may be played at a pitch (2: an octave up, and half as long).
//
// Music: one looping tune under the sounds, at its own volume, with its own mute (the sounds'
// mute silences it too). It is not recorded.
class Audio {
public:
    void addSound(const std::string& name, SoundClip clip);
    bool hasSound(const std::string& name) const { return sounds_.count(name) > 0; }

    void play(const std::string& name, float pitch = 1);
    // A sound that the caller holds (a content sound), recorded under `name`. Its samples are
    // decoded only when there is an output to hear them.
    void play(const std::string& name, std::shared_ptr<const SoundSource> sound, float pitch = 1);
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // Null stops the music. The tune is decoded once there is an output to hear it.
    void setMusic(std::shared_ptr<const SoundSource> tune, float volume);
    void setMusicMuted(bool muted);
    bool musicMuted() const { return musicMuted_; }
    bool musicPlaying() const { return music_ != nullptr; }

    // In the order played.
    const std::vector<std::string>& played() const { return played_; }

    // The device, for shells that have one (null: silent). Call pump() once per frame.
    void setOutput(std::unique_ptr<AudioOutput> output);
    bool hasOutput() const { return output_ != nullptr; }
    void pump();

private:
    std::map<std::string, std::shared_ptr<const SoundSource>> sounds_;
    std::vector<std::string> played_;
    bool muted_ = false;
    bool musicMuted_ = false;
    std::shared_ptr<const SoundSource> music_;
    float musicVolume_ = 0;
    std::unique_ptr<AudioOutput> output_;

    void applyMusic();
};

}  // namespace engine
