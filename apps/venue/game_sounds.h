#pragma once

namespace engine {
class Audio;
}

namespace venue {

// The game's sound effects, made here from tones and noise rather than taken from files.
namespace sounds {
inline constexpr const char* kPiecePicked = "piecePicked";
inline constexpr const char* kPiecePaid = "piecePaid";
inline constexpr const char* kSpotUnlocked = "spotUnlocked";
inline constexpr const char* kChairPlaced = "chairPlaced";
inline constexpr const char* kGuestSeated = "guestSeated";
inline constexpr const char* kCeremony = "ceremony";
inline constexpr int kSampleRate = 22050;
}  // namespace sounds

// Synthesizes every sound above and adds it to `audio` under its name.
void addGameSounds(engine::Audio& audio);

}  // namespace venue
