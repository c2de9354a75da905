#include "apps/venue/game_sounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"

namespace venue {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRate = static_cast<float>(sounds::kSampleRate);

// A tone: starts at `from` Hz, glides to `to` Hz, fades out exponentially at `decay` per
// second; with `overtone` a quieter octave above for a brighter sound.
struct Tone {
    float from, to, seconds, decay, gain;
    float overtone = 0;
    float startsAt = 0;  // seconds into the sound
};

std::vector<float> render(const std::vector<Tone>& tones, float noise = 0, float noiseDecay = 0) {
    float length = 0;
    for (const Tone& t : tones) length = std::fmax(length, t.startsAt + t.seconds);
    std::vector<float> out(static_cast<size_t>(length * kRate), 0.0f);
    for (const Tone& t : tones) {
        const size_t first = static_cast<size_t>(t.startsAt * kRate);
        const size_t n = static_cast<size_t>(t.seconds * kRate);
        float phase = 0;
        for (size_t i = 0; i < n && first + i < out.size(); ++i) {
            const float s = static_cast<float>(i) / kRate;
            const float hz = t.from + (t.to - t.from) * (s / t.seconds);
            phase += kTwoPi * hz / kRate;
            const float attack = std::fmin(1.0f, s / 0.004f);  // no click at the start
            const float env = attack * std::exp(-t.decay * s) * (1.0f - s / t.seconds);
            out[first + i] +=
                t.gain * env * (std::sin(phase) + t.overtone * std::sin(2.0f * phase));
        }
    }
    // A thud's body: noise from a fixed generator, so the sound is the same every run.
    uint32_t state = 0x9e3779b9u;
    for (size_t i = 0; noise > 0 && i < out.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
        out[i] += noise * white * std::exp(-noiseDecay * static_cast<float>(i) / kRate);
    }
    return out;
}

engine::SoundClip clip(std::vector<float> samples) {
    engine::SoundClip c;
    c.sampleRate = sounds::kSampleRate;
    c.samples = std::move(samples);
    return c;
}

}  // namespace

void addGameSounds(engine::Audio& audio) {
    // A coin's tick, high and short: it repeats twenty times a second while collecting.
    audio.addSound(sounds::kPiecePicked, clip(render({{1568, 1760, 0.06f, 40, 0.25f, 0.3f}})));
    // Paying: a lower tick that falls a little.
    audio.addSound(sounds::kPiecePaid, clip(render({{1046, 880, 0.07f, 35, 0.25f, 0.2f}})));
    // Unlocked: a rising major arpeggio.
    std::vector<Tone> arpeggio;
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        arpeggio.push_back({notes[i], notes[i], 0.3f, 8, 0.2f, 0.25f, 0.08f * i});
    audio.addSound(sounds::kSpotUnlocked, clip(render(arpeggio)));
    // A chair set down: a low knock with some wood in it.
    audio.addSound(sounds::kChairPlaced, clip(render({{190, 120, 0.12f, 30, 0.35f}}, 0.12f, 60)));
    // A guest sits: two soft rising notes.
    audio.addSound(sounds::kGuestSeated,
                   clip(render({{659.3f, 659.3f, 0.1f, 15, 0.15f},
                                {987.8f, 987.8f, 0.12f, 15, 0.15f, 0, 0.08f}})));
    // The ceremony: a bell-like chord that rings out.
    audio.addSound(sounds::kCeremony,
                   clip(render({{523.3f, 523.3f, 1.6f, 2.5f, 0.14f, 0.4f},
                                {659.3f, 659.3f, 1.6f, 2.5f, 0.12f, 0.4f, 0.05f},
                                {784.0f, 784.0f, 1.6f, 2.5f, 0.12f, 0.4f, 0.1f},
                                {1046.5f, 1046.5f, 1.4f, 3, 0.08f, 0.3f, 0.15f}})));
}

}  // namespace venue
