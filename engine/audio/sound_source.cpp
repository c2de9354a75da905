/*
 * Holds a sound either as a finished clip or as checked Vorbis bytes that clip() decodes later.
 * readFile passes the file's contents to fromBytes, which chooses between the two forms. Once
 * clip_ is set it stays, and the bytes are no longer needed.
 */
#include "engine/audio/sound_source.h"

#include <fstream>
#include <sstream>

#include "engine/audio/sound_file.h"

namespace engine {

std::shared_ptr<const SoundSource> SoundSource::of(SoundClip clip) {
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<SoundSource> source(new SoundSource());
    source->clip_ = std::make_shared<const SoundClip>(std::move(clip));
    return source;
}

Result<std::shared_ptr<const SoundSource>> SoundSource::fromBytes(std::string bytes,
                                                                  std::string name) {
    if (!isVorbis(bytes)) {
        Result<SoundClip> clip = decodeSound(bytes, name);
        if (!clip) return clip.status();
        return of(std::move(*clip));
    }
    if (Status checked = checkVorbis(bytes, name); !checked) return checked;
    std::shared_ptr<SoundSource> source(new SoundSource());
    source->bytes_ = std::move(bytes);
    source->name_ = std::move(name);
    return std::shared_ptr<const SoundSource>(std::move(source));
}

Result<std::shared_ptr<const SoundSource>> SoundSource::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::failure(path + ": cannot be read (missing?)");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return fromBytes(bytes.str(), path);
}

const std::shared_ptr<const SoundClip>& SoundSource::clip() const {
    if (!clip_) {
        Result<SoundClip> decoded = decodeSound(bytes_, name_);
        // A failed decode stores an empty clip rather than null, so it is not tried again on later
        // calls, and SoundMixer::start ignores such a clip.
        clip_ = std::make_shared<const SoundClip>(std::move(decoded).valueOr(SoundClip{}));
        // Assigning a new string lets the file's memory go, where clear() may keep it.
        bytes_ = std::string();
    }
    return clip_;
}

}  // namespace engine
