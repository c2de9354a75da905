/*
 * Turns the bytes of a WAV or Ogg Vorbis file into one mono SoundClip. decodeSound picks the
 * decoder by the leading bytes, and readSoundFile hands it a whole file with the path as the name
 * in messages. Both decoders average the channels of a frame into one sample. checkVorbis only
 * opens a stream to look at its properties, and expects bytes that isVorbis has accepted.
 */
#include "engine/audio/sound_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

// Builds the value byte by byte, so the host's byte order and the alignment of p do not matter.
// The top byte is made unsigned first, since 0x80 or more shifted by 24 does not fit an int.
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

Result<SoundClip> decodeWav(const std::string& bytes, const std::string& name) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    size_t sampleBytes = 0;
    // Chunks after the 12-byte header: "fmt " must come before "data".
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t length = le32(data + at + 4);
        const unsigned char* body = data + at + 8;
        const size_t available = size - at - 8;
        if (std::memcmp(data + at, "fmt ", 4) == 0 && length >= 16 && available >= 16) {
            format = le16(body);
            channels = le16(body + 2);
            rate = le32(body + 4);
            bits = le16(body + 14);
        } else if (std::memcmp(data + at, "data", 4) == 0 && format != 0) {
            samples = body;
            sampleBytes = std::min<size_t>(length, available);  // a cut-off file keeps its start
            break;
        }
        // A chunk that claims more than is left ends the walk, as no further header can follow it.
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        if (length > available) break;
        at += 8 + length + (length & 1);
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16);
    const bool floats = format == 3 && bits == 32;
    if (!pcm && !floats) {
        return Status::failure(
            name + ": a WAV file of an unsupported kind (8 or 16-bit PCM or 32-bit float)");
    }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000) {
        return Status::failure(name + ": a WAV file with " + std::to_string(channels) +
                               " channels at " + std::to_string(rate) + " Hz");
    }
    // The checks above make this at least 1, so the division is defined. Stereo at 16 bits takes 4
    // bytes a frame; 10 bytes of data then hold 2 frames and the last 2 bytes are dropped.
    const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
    const size_t frames = samples ? sampleBytes / frameBytes : 0;
    if (frames == 0) {
        return Status::failure(name + ": a WAV file without sound");
    }
    SoundClip clip;
    clip.sampleRate = static_cast<int>(rate);
    clip.samples.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const unsigned char* s = samples + f * frameBytes + static_cast<size_t>(c) * (bits / 8);
            // 8-bit samples are unsigned around 128, so 0 becomes -1 and 255 about 0.992; 16-bit
            // samples are signed.
            if (bits == 8)
                sum += (static_cast<float>(*s) - 128.0f) / 128.0f;
            else if (bits == 16)
                sum += static_cast<float>(static_cast<int16_t>(le16(s))) / 32768.0f;
            else {
                const uint32_t u = le32(s);
                float v;
                std::memcpy(&v, &u, sizeof v);
                // NaN alone differs from itself; it counts as silence here.
                sum += v == v ? v : 0.0f;
            }
        }
        const float mono = sum / static_cast<float>(channels);
        clip.samples[f] = mono < -1 ? -1.0f : mono > 1 ? 1.0f : mono;
    }
    return clip;
}

Result<SoundClip> decodeVorbis(const std::string& bytes, const std::string& name) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    // The decoder allocates the interleaved samples and the caller frees them. Starting from null
    // lets both exits below call free even if nothing was allocated. A negative count means
    // failure, zero an empty stream.
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames <= 0 || channels < 1 || rate < 1000) {
        std::free(decoded);
        return Status::failure(name + (frames == 0 ? ": an Ogg Vorbis file without sound"
                                                   : ": a damaged Ogg Vorbis file"));
    }
    SoundClip clip;
    clip.sampleRate = rate;
    clip.samples.resize(static_cast<size_t>(frames));
    for (size_t f = 0; f < clip.samples.size(); ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += decoded[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
        clip.samples[f] = sum / static_cast<float>(channels);
    }
    std::free(decoded);
    return clip;
}

bool isWav(const std::string& bytes) {
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 &&
           bytes.compare(8, 4, "WAVE") == 0;
}

}  // namespace

Result<SoundClip> decodeSound(const std::string& bytes, const std::string& name) {
    if (isWav(bytes)) return decodeWav(bytes, name);
    if (isVorbis(bytes)) return decodeVorbis(bytes, name);
    return Status::failure(name + ": not a WAV or Ogg Vorbis sound");
}

// The limit of 2^30 bytes keeps the size within the int that the Vorbis calls take. A larger Ogg
// file is refused by decodeSound as neither format.
bool isVorbis(const std::string& bytes) {
    return !isWav(bytes) && bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0 &&
           bytes.size() < (static_cast<size_t>(1) << 30);
}

Status checkVorbis(const std::string& bytes, const std::string& name) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) return Status::failure(name + ": a damaged Ogg Vorbis file");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned int frames = stb_vorbis_stream_length_in_samples(v);
    // The info was returned by value, so the stream can be closed before the checks and no return
    // below leaves it open.
    stb_vorbis_close(v);
    if (info.channels < 1 || info.sample_rate < 1000)
        return Status::failure(name + ": a damaged Ogg Vorbis file");
    if (frames == 0) return Status::failure(name + ": an Ogg Vorbis file without sound");
    return Status::success();
}

Result<SoundClip> readSoundFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Status::failure(path + ": cannot be read (missing?)");
    }
    std::ostringstream bytes;
    // An empty file gives an empty string, which neither format test accepts, so decodeSound
    // refuses it.
    bytes << in.rdbuf();
    return decodeSound(bytes.str(), path);
}

}  // namespace engine
