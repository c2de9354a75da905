#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sdl_audio_output.h"
#include "engine/audio/sound_file.h"
#include "engine/audio/sound_mixer.h"
#include "engine/audio/sound_source.h"

namespace {

using engine::SoundClip;

std::shared_ptr<const SoundClip> clipOf(std::vector<float> samples) {
    return std::make_shared<const SoundClip>(SoundClip{100, std::move(samples)});
}

std::vector<float> mixed(engine::SoundMixer& mixer, size_t n) {
    std::vector<float> out(n, 9.0f);  // garbage that the mix must overwrite
    mixer.mix(out.data(), n);
    return out;
}

TEST(SoundMixer, SumsWhatPlaysClampsAndDropsWhatEnded) {
    engine::SoundMixer mixer;
    mixer.start(clipOf({0.5f, 0.5f, 0.5f}));
    mixer.start(clipOf({0.75f, -0.25f}));
    mixer.start(clipOf({}));  // nothing to play
    EXPECT_EQ(mixer.playing(), 2u);
    // Block by block: a clip goes on where the last block left it.
    EXPECT_EQ(mixed(mixer, 1), (std::vector<float>{1.0f}));  // 1.25 clamped
    EXPECT_EQ(mixed(mixer, 3), (std::vector<float>{0.25f, 0.5f, 0}));
    EXPECT_EQ(mixer.playing(), 0u);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0, 0}));  // silence
}

TEST(SoundMixer, BeyondItsVoicesANewSoundReplacesTheOneNearestItsEnd) {
    engine::SoundMixer mixer;
    for (size_t i = 0; i < engine::SoundMixer::kMaxVoices; ++i)
        mixer.start(clipOf(std::vector<float>(i == 3 ? 2 : 10, 0.01f)));
    mixer.start(clipOf(std::vector<float>(10, 0.5f)));
    EXPECT_EQ(mixer.playing(), engine::SoundMixer::kMaxVoices);
    const std::vector<float> out = mixed(mixer, 3);
    // 15 voices of 0.01 and the new one; the short clip's samples are gone.
    EXPECT_NEAR(out[2], 0.15f + 0.5f, 1e-5f);
}

struct CountingOutput : engine::AudioOutput {
    std::vector<size_t>* started;
    explicit CountingOutput(std::vector<size_t>* s) : started(s) {}
    void start(std::shared_ptr<const SoundClip> clip, float) override {
        started->push_back(clip->samples.size());
    }
    void pump() override {}
};

TEST(Audio, RecordsWhatPlaysAndMutingSilencesBoth) {
    engine::Audio audio;
    std::vector<size_t> heard;
    audio.addSound("tick", SoundClip{100, {0.1f, 0.2f}});
    audio.play("tick");  // no output: recorded only
    audio.setOutput(std::make_unique<CountingOutput>(&heard));
    audio.play("tick");
    audio.play("unknown");  // recorded, nothing to hear
    audio.setMuted(true);
    audio.play("tick");
    audio.setMuted(false);
    audio.play("tick");
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"tick", "tick", "unknown", "tick"}));
    EXPECT_EQ(heard, (std::vector<size_t>{2, 2}));
}

struct MusicOutput : CountingOutput {
    std::shared_ptr<const SoundClip>* tune;
    MusicOutput(std::vector<size_t>* s, std::shared_ptr<const SoundClip>* t)
        : CountingOutput(s), tune(t) {}
    void setMusic(std::shared_ptr<const SoundClip> t, float) override { *tune = std::move(t); }
};

// A Vorbis file is checked when it is read but decoded only once an output is there to hear
// it (a headless run never decodes one); what is heard is what decodeSound makes of the file.
TEST(Audio, AVorbisSoundIsDecodedOnlyWhenAnOutputHearsIt) {
    const std::string dir = std::string(VENUE_CONTENT_DIR) + "/sounds/";
    auto tune = engine::SoundSource::readFile(dir + "backgroundTune.ogg");
    auto bell = engine::SoundSource::readFile(dir + "ceremony.ogg");
    ASSERT_TRUE(tune && bell) << tune.message() << bell.message();
    engine::Audio audio;
    audio.setMusic(*tune, 0.5f);
    audio.play("ceremony", *bell);
    EXPECT_FALSE((*tune)->decoded());
    EXPECT_FALSE((*bell)->decoded());

    std::vector<size_t> heard;
    std::shared_ptr<const SoundClip> music;
    audio.setOutput(std::make_unique<MusicOutput>(&heard, &music));
    ASSERT_TRUE((*tune)->decoded() && music);
    EXPECT_FALSE((*bell)->decoded());  // played before there was an output: gone
    audio.play("ceremony", *bell);
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"ceremony", "ceremony"}));
    const engine::Result<SoundClip> whole = engine::readSoundFile(dir + "ceremony.ogg");
    ASSERT_TRUE(whole) << whole.message();
    EXPECT_EQ(heard, (std::vector<size_t>{whole->samples.size()}));
    EXPECT_EQ((*bell)->clip()->samples, whole->samples);
    EXPECT_EQ((*bell)->clip()->sampleRate, whole->sampleRate);
}

// SDL's dummy driver takes samples like a device without a sound card.
TEST(SdlAudioOutput, QueuesAheadOfTheDeviceOnlyWhileSomethingPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = engine::SdlAudioOutput::open(22050);
    ASSERT_TRUE(opened) << opened.message();
    std::unique_ptr<engine::SdlAudioOutput> out = std::move(*opened);
    out->pump();
    EXPECT_EQ(out->queuedSamples(), 0u);
    // A clip at half the rate is stretched to the device's.
    out->start(std::make_shared<const SoundClip>(SoundClip{11025, std::vector<float>(4000, 0.1f)}),
               1.0f);
    out->pump();
    const size_t lead = static_cast<size_t>(engine::SdlAudioOutput::kLeadSeconds * 22050);
    EXPECT_GT(out->queuedSamples(), 0u);
    EXPECT_LE(out->queuedSamples(), lead);
}

}  // namespace
