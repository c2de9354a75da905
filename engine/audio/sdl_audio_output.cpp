#include "engine/audio/sdl_audio_output.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

// Linear resampling, for a clip made at another rate than the device's or played at a pitch.
std::shared_ptr<const SoundClip> atRate(std::shared_ptr<const SoundClip> clip, int rate,
                                        float pitch = 1) {
    if ((clip->sampleRate == rate && pitch == 1) || clip->sampleRate <= 0 || clip->samples.empty())
        return clip;
    auto out = std::make_shared<SoundClip>();
    out->sampleRate = rate;
    const double step = static_cast<double>(clip->sampleRate) * pitch / rate;
    const size_t n = static_cast<size_t>(static_cast<double>(clip->samples.size()) / step);
    out->samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t j = static_cast<size_t>(at);
        const float next = j + 1 < clip->samples.size() ? clip->samples[j + 1] : 0.0f;
        const float t = static_cast<float>(at - static_cast<double>(j));
        out->samples[i] = clip->samples[j] * (1 - t) + next * t;
    }
    return out;
}

// Whether the kernel's sound layer has no card at all: its library then fills the terminal with
// errors when asked for its default device, where one line of our own says enough.
bool noSoundCard() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return true;
    const std::string text{std::istreambuf_iterator<char>(cards), {}};
    return text.find("no soundcards") != std::string::npos;
#else
    return false;
#endif
}

// Without a card, only sound servers are tried (a server may play elsewhere); the device layers
// (and sndio, which falls back on them), files and silence are left out unless SDL_AUDIODRIVER
// asks for them by name.
void preferSoundServers() {
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    if ((asked && *asked) || !noSoundCard()) return;
    std::string servers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "pipewire" || name == "pulseaudio" || name == "jack")
            servers += (servers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, servers.empty() ? "none" : servers.c_str());
}

}  // namespace

Result<std::unique_ptr<SdlAudioOutput>> SdlAudioOutput::open(int sampleRate) {
    preferSoundServers();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Status::failure(std::string("no sound: ") + SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        const Status failed = Status::failure(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failed;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, sampleRate));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::start(std::shared_ptr<const SoundClip> clip, float pitch) {
    if (clip) mixer_.start(atRate(std::move(clip), sampleRate_, pitch));
}

void SdlAudioOutput::setMusic(std::shared_ptr<const SoundClip> tune, float volume) {
    mixer_.setMusic(tune ? atRate(std::move(tune), sampleRate_) : nullptr, volume);
}

size_t SdlAudioOutput::queuedSamples() const {
    return SDL_GetQueuedAudioSize(device_) / sizeof(float);
}

void SdlAudioOutput::pump() {
    const size_t lead = static_cast<size_t>(kLeadSeconds * sampleRate_);
    const size_t queued = queuedSamples();
    if (queued >= lead || (mixer_.playing() == 0 && !mixer_.hasMusic()))
        return;  // silence needs no feeding
    std::vector<float> block(lead - queued);
    mixer_.mix(block.data(), block.size());
    SDL_QueueAudio(device_, block.data(), static_cast<Uint32>(block.size() * sizeof(float)));
}

}  // namespace engine
