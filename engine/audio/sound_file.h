#pragma once

#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/core/result.h"

namespace engine {

// Reads a sound file into a mono clip: WAV (PCM of 8 or 16 bits, or 32-bit float; stereo is
// mixed down) or Ogg Vorbis, told apart by their contents. Anything else, an empty sound or a
// file that cannot be read is refused with a message that names the file and what is wrong.
Result<SoundClip> readSoundFile(const std::string& path);
// The same for the bytes of a file; `name` is for messages.
Result<SoundClip> decodeSound(const std::string& bytes, const std::string& name);
// Whether decodeSound would read the bytes as Ogg Vorbis.
bool isVorbis(const std::string& bytes);
// What decodeSound would refuse an Ogg Vorbis file for, found from its headers and its length
// without decoding it (with decodeSound's messages).
Status checkVorbis(const std::string& bytes, const std::string& name);

}  // namespace engine
