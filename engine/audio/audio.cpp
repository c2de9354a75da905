#include "engine/audio/audio.h"

namespace engine {

void Audio::addSound(const std::string& name, SoundClip clip) {
    sounds_[name] = std::make_shared<const SoundClip>(std::move(clip));
}

void Audio::play(const std::string& name) {
    if (muted_) return;
    played_.push_back(name);
    if (!output_) return;
    auto it = sounds_.find(name);
    if (it != sounds_.end()) output_->start(it->second);
}

void Audio::pump() {
    if (output_) output_->pump();
}

}  // namespace engine
