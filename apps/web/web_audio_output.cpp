/*
 * Plays sounds by number: a clip's samples go to the page ahead of the first play or music call
 * that names its id.
 */
#include "apps/web/web_audio_output.h"

#include <emscripten.h>

#include <cstdint>

namespace venue {
namespace {

// HEAPF32 counts in floats, so the byte address is divided by four: address 4096 is element 1024.
// The subarray is a view of the heap, not a copy.
EM_JS(void, sendClip, (int id, const float* samples, int count, int rate), {
    if (window.venueAudio)
        window.venueAudio.add(id, HEAPF32.subarray(samples >> 2, (samples >> 2) + count), rate);
});
EM_JS(void, playClip, (int id, float pitch), {
    if (window.venueAudio) window.venueAudio.play(id, pitch);
});
EM_JS(void, playMusic, (int id, float volume), {
    if (window.venueAudio) window.venueAudio.music(id, volume);
});

}  // namespace

int WebAudioOutput::idOf(const std::shared_ptr<const engine::SoundClip>& clip) {
    const int id = static_cast<int>(reinterpret_cast<uintptr_t>(clip.get()));
    if (sent_.insert(clip).second)
        sendClip(id, clip->samples.data(), static_cast<int>(clip->samples.size()),
                 clip->sampleRate);
    return id;
}

void WebAudioOutput::start(std::shared_ptr<const engine::SoundClip> clip, float pitch) {
    if (!clip || clip->samples.empty()) return;
    playClip(idOf(clip), pitch);
}

void WebAudioOutput::setMusic(std::shared_ptr<const engine::SoundClip> tune, float volume) {
    // A null or empty tune goes out as id 0, which no clip can have, since ids are addresses.
    playMusic(tune && !tune->samples.empty() ? idOf(tune) : 0, volume);
}

}  // namespace venue
