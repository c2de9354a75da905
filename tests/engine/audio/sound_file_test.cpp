/*
 * Builds WAV files byte by byte in memory and checks that decoding turns them into mono float
 * samples from -1 to 1 at the file's own rate. Damaged or unsupported input must be refused with a
 * message that starts from the given file name, and a sound source made from the same bytes must
 * refuse it in the same words. No sound file on disk is needed; the one path that is read does not
 * exist.
 */
#include "engine/audio/sound_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/sound_source.h"

namespace {

// A WAV file's bytes: the header, a "fmt " chunk and a "data" chunk of these samples.
std::string wav(int format, int channels, int rate, int bits, const std::string& data) {
    // RIFF numbers are stored low byte first, so the bytes are picked out by shifting, whatever
    // the byte order of the machine.
    auto u32 = [](uint32_t v) {
        return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                           char((v >> 24) & 0xff)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; };
    // Bytes for one sample of every channel: 16-bit mono gives 2, and at 22050 Hz that makes a
    // byte rate of 44100. Zero channels give 0, which is harmless here since nothing divides by
    // it.
    const int frame = channels * bits / 8;
    std::string fmt = u16(static_cast<uint16_t>(format)) + u16(static_cast<uint16_t>(channels)) +
                      u32(static_cast<uint32_t>(rate)) + u32(static_cast<uint32_t>(rate * frame)) +
                      u16(static_cast<uint16_t>(frame)) + u16(static_cast<uint16_t>(bits));
    // The "fmt " fields add up to the 16 bytes announced: 2 + 2 + 4 + 4 + 2 + 2. The RIFF size
    // counts from "WAVE" on, leaving out the tag and the size itself.
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" +
                       u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

std::string pcm16(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples) {
        out += char(s & 0xff);
        out += char((s >> 8) & 0xff);
    }
    return out;
}

TEST(SoundFile, ReadsWavOfEachKindIntoMono) {
    engine::Result<engine::SoundClip> mono =
        engine::decodeSound(wav(1, 1, 22050, 16, pcm16({0, 16384, -32768})), "mono.wav");
    ASSERT_TRUE(mono) << mono.message();
    EXPECT_EQ(mono->sampleRate, 22050);
    // 16-bit samples are divided by 32768: 16384 gives 0.5 and -32768 gives exactly -1.
    EXPECT_EQ(mono->samples, (std::vector<float>{0, 0.5f, -1}));

    // Stereo is mixed down; 8-bit samples are unsigned around 128.
    engine::Result<engine::SoundClip> stereo = engine::decodeSound(
        wav(1, 2, 11025, 8, std::string{char(192), char(64), char(128), char(255)}), "s.wav");
    // Less 128 and divided by 128, the first pair 192 and 64 is 0.5 and -0.5, which average to 0.
    // The second, 128 and 255, is 0 and 127/128, which average to 127/256.
    ASSERT_TRUE(stereo) << stereo.message();
    EXPECT_EQ(stereo->sampleRate, 11025);
    ASSERT_EQ(stereo->samples.size(), 2u);
    EXPECT_NEAR(stereo->samples[0], 0, 1e-6f);
    EXPECT_NEAR(stereo->samples[1], 127.0f / 256, 1e-6f);

    const float f[] = {0.25f, -2.0f};  // out of range: held at -1
    std::string floats(reinterpret_cast<const char*>(f), sizeof f);
    engine::Result<engine::SoundClip> wide =
        engine::decodeSound(wav(3, 1, 44100, 32, floats), "f.wav");
    ASSERT_TRUE(wide) << wide.message();
    EXPECT_EQ(wide->samples, (std::vector<float>{0.25f, -1}));
}

TEST(SoundFile, RefusesWhatIsNoSoundNamingTheFile) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // The cut header passes its length of 12 because it contains zero bytes, at which a plain C
    // string would end. The 24-bit case holds six bytes, two whole samples, so it is refused for
    // its depth and not for being empty.
    const Case cases[] = {
        {"text", "this is not a sound", "not a WAV or Ogg Vorbis sound"},
        {"empty", "", "not a WAV or Ogg Vorbis sound"},
        {"cut header", std::string("RIFF\x10\0\0\0WAVE", 12), "unsupported kind"},
        {"24 bits", wav(1, 1, 22050, 24, std::string(6, '\0')), "unsupported kind"},
        {"no samples", wav(1, 1, 22050, 16, ""), "without sound"},
        {"no channels", wav(1, 0, 22050, 16, pcm16({1, 2})), "0 channels"},
        {"broken vorbis", "OggS" + std::string(60, 'x'), "damaged Ogg Vorbis"},
    };
    for (const Case& c : cases) {
        engine::Result<engine::SoundClip> clip = engine::decodeSound(c.bytes, "sounds/bad.wav");
        ASSERT_FALSE(clip) << c.what;
        EXPECT_NE(clip.message().find("sounds/bad.wav: "), std::string::npos) << c.what;
        EXPECT_NE(clip.message().find(c.says), std::string::npos)
            << c.what << ": " << clip.message();
        // A source refuses the same, when it is made, though it decodes Vorbis only later.
        auto source = engine::SoundSource::fromBytes(c.bytes, "sounds/bad.wav");
        ASSERT_FALSE(source) << c.what;
        // Comparing whole messages, not fragments, keeps the two ways of loading from drifting
        // apart.
        EXPECT_EQ(source.message(), clip.message()) << c.what;
    }
    engine::Result<engine::SoundClip> missing = engine::readSoundFile("/nonexistent/ding.wav");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.message().find("/nonexistent/ding.wav: cannot be read"), std::string::npos);
}

}  // namespace
