/*
 * Logs and plays named effects, and keeps one music tune, through an optional output. Each setter
 * for music, mutes or output stores its value and calls applyMusic(), which works out afresh what
 * the device should loop, so they can be called in any order.
 */
#include "engine/audio/audio.h"

namespace engine {

void Audio::addSound(const std::string& name, SoundClip clip) {
    sounds_[name] = SoundSource::of(std::move(clip));
}

void Audio::play(const std::string& name, float pitch) {
    auto it = sounds_.find(name);
    play(name, it != sounds_.end() ? it->second : nullptr, pitch);
}

void Audio::play(const std::string& name, std::shared_ptr<const SoundSource> sound, float pitch) {
    if (muted_) return;
    played_.push_back(name);
    // A pitch of 0 or less falls back to 1, since the output requires one above 0.
    if (output_ && sound) output_->start(sound->clip(), pitch > 0 ? pitch : 1.0f);
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    applyMusic();
}

void Audio::setMusic(std::shared_ptr<const SoundSource> tune, float volume) {
    music_ = std::move(tune);
    musicVolume_ = volume;
    applyMusic();
}

void Audio::setMusicMuted(bool muted) {
    musicMuted_ = muted;
    applyMusic();
}

void Audio::setOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    applyMusic();
}

void Audio::applyMusic() {
    if (!output_) return;
    const bool heard = music_ && !muted_ && !musicMuted_;
    // clip() is asked for only when the tune will be heard.
    output_->setMusic(heard ? music_->clip() : nullptr, musicVolume_);
}

void Audio::pump() {
    if (output_) output_->pump();
}

}  // namespace engine
