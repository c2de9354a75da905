#pragma once

#include <memory>
#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/core/result.h"

namespace engine {

// Where a sound's samples come from: a clip made in memory, or the bytes of a sound file. A
// file is checked when the source is made (a file that is no sound is refused then, with
// decodeSound's messages) but an Ogg Vorbis file is decoded only the first time its samples are
// asked for: a run that hears nothing (headless, no device yet) never pays for the decoding.
// WAV files are decoded at once (that is their check, and it costs next to nothing). A Vorbis
// file whose headers pass and whose sound still fails to decode gives an empty clip: nothing
// is heard.
class SoundSource {
public:
    static std::shared_ptr<const SoundSource> of(SoundClip clip);
    // `name` stands for the file in messages.
    static Result<std::shared_ptr<const SoundSource>> fromBytes(std::string bytes,
                                                                std::string name);
    static Result<std::shared_ptr<const SoundSource>> readFile(const std::string& path);

    // The samples, decoded on the first call; never null.
    const std::shared_ptr<const SoundClip>& clip() const;
    // Whether clip() has nothing left to do.
    bool decoded() const { return clip_ != nullptr; }

private:
    SoundSource() = default;

    mutable std::shared_ptr<const SoundClip> clip_;
    mutable std::string bytes_;  // until decoded
    std::string name_;
};

}  // namespace engine
