#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/io/Log.h"

namespace rm {
namespace {

// SDL_mixer is process-wide; a second device would share its channels.
bool g_deviceOpen = false;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

bool SdlMixerAudioDevice::OpenMixer(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SdlMixerAudioDevice: no audio (SDL audio init failed: ") +
                SDL_GetError() + "); the game runs silent";
        return false;
    }
    if (Mix_OpenAudioDevice(
            options.frequency, AUDIO_S16SYS, options.channels, options.chunkSize, nullptr,
            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = std::string("SdlMixerAudioDevice: no audio (opening the device failed: ") +
                Mix_GetError() + "); the game runs silent";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

SdlMixerAudioDevice::SdlMixerAudioDevice(const Options& options) {
    if (g_deviceOpen) {
        Log::Error("SdlMixerAudioDevice: another device is already open; this one stays silent");
        return;
    }
    g_deviceOpen = true;  // taken from now on, even while it opens
    if (options.openInBackground) {
        opening_ = 1;
        try {
            opener_ = std::thread([this, options] {
                opening_ = OpenMixer(options, openError_) ? 2 : 3;
                // SDL keeps per-thread state (its error text) that only its own threads free.
                SDL_TLSCleanup();
            });
            return;
        } catch (const std::system_error&) {
            opening_ = 0;  // no thread to be had: open here
        }
    }
    std::string error;
    if (!OpenMixer(options, error)) {
        Log::Error(error);
        g_deviceOpen = false;
        return;
    }
    FinishOpen();
}

void SdlMixerAudioDevice::FinishOpen() {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    channels_ = channels;
    format_ = format;
    // Our three channels are reserved so nothing else can take them.
    Mix_AllocateChannels(std::max(Mix_AllocateChannels(-1), kAudioChannelCount));
    Mix_ReserveChannels(kAudioChannelCount);
    for (int ch = 0; ch < kAudioChannelCount; ++ch)
        Mix_Volume(ch, MixerVolume(Volume(static_cast<AudioChannel>(ch))));
    open_ = true;
    Log::Info("SdlMixerAudioDevice: " + std::to_string(frequency_) + " Hz, " +
              std::to_string(channels_) + " channels, driver " +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
}

void SdlMixerAudioDevice::Update() {
    Adopt();
    const AudioClipPtr& music = CurrentClip(AudioChannel::Music);
    if (musicMaking_ && music && music->IsReady())
        OnPlay(AudioChannel::Music, music, Volume(AudioChannel::Music), Pitch(AudioChannel::Music));
}

void SdlMixerAudioDevice::Adopt() const {
    int state = opening_.load();
    if (state < 2) return;
    auto* self = const_cast<SdlMixerAudioDevice*>(this);
    self->opener_.join();
    self->opening_ = 0;
    if (state == 3) {
        Log::Error(openError_);
        g_deviceOpen = false;
        return;
    }
    self->FinishOpen();
    if (self->musicWanted_ && CurrentClip(AudioChannel::Music))
        self->OnPlay(AudioChannel::Music, CurrentClip(AudioChannel::Music),
                     Volume(AudioChannel::Music), Pitch(AudioChannel::Music));
    self->musicWanted_ = false;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    if (opener_.joinable()) {
        opener_.join();
        if (opening_ == 2) FinishOpen();  // opened as we leave: closed below
        g_deviceOpen = false;
    }
    if (!open_) return;
    Mix_HaltChannel(-1);
    converted_.clear();  // after the halt: the mixer no longer reads our buffers
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceOpen = false;
}

bool SdlMixerAudioDevice::IsInUse(const Converted& c) const {
    for (int ch = 0; ch < kAudioChannelCount; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == &c.chunk) return true;
    return false;
}

Mix_Chunk* SdlMixerAudioDevice::ChunkFor(const AudioClipPtr& clip, float pitch) {
    for (auto& c : converted_)
        if (c->clip == clip && c->pitch == pitch) return &c->chunk;

    // A clip already in the device's format plays from its own samples: no copy.
    if (pitch == 1.0f && clip->SampleRate() == frequency_ && clip->Channels() == channels_ &&
        format_ == AUDIO_S16SYS) {
        auto c = std::make_unique<Converted>();
        auto samples = clip->Samples();
        c->clip = clip;
        c->pitch = pitch;
        c->chunk.allocated = 0;
        c->chunk.abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data()));
        c->chunk.alen = static_cast<Uint32>(samples.size_bytes());
        c->chunk.volume = MIX_MAX_VOLUME;
        converted_.push_back(std::move(c));
        return &converted_.back()->chunk;
    }
    // Resampling from rate × pitch plays the clip faster or slower.
    const int sourceRate = static_cast<int>(std::lround(clip->SampleRate() * pitch));
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), sourceRate, format_,
                           static_cast<Uint8>(channels_), frequency_);
    if (stream == nullptr) {
        Log::Error("SdlMixerAudioDevice: cannot convert clip \"" + clip->Name() +
                   "\": " + SDL_GetError());
        return nullptr;
    }
    // The resampler holds back its last few milliseconds at the flush, so a
    // little silence goes in after the clip and the output is cut back to
    // the clip's exact length.
    auto samples = clip->Samples();
    const std::vector<std::int16_t> padding(
        static_cast<std::size_t>(sourceRate / 10 + 1) * static_cast<std::size_t>(clip->Channels()),
        0);
    const std::size_t frameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * channels_);
    const auto outFrames = static_cast<std::size_t>(std::llround(
        static_cast<double>(clip->FrameCount()) * frequency_ / static_cast<double>(sourceRate)));
    auto c = std::make_unique<Converted>();
    bool ok =
        samples.size_bytes() <= static_cast<std::size_t>(INT_MAX / 2) &&
        (samples.empty() ||
         SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size_bytes())) == 0) &&
        SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size() * 2)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        c->pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        int got = c->pcm.empty()
                      ? 0
                      : SDL_AudioStreamGet(stream, c->pcm.data(), static_cast<int>(c->pcm.size()));
        ok = got >= 0;
        if (ok) c->pcm.resize(std::min(static_cast<std::size_t>(got), outFrames * frameBytes));
    }
    SDL_FreeAudioStream(stream);
    if (!ok) {
        Log::Error("SdlMixerAudioDevice: cannot convert clip \"" + clip->Name() +
                   "\": " + SDL_GetError());
        return nullptr;
    }

    // A clip at an older pitch is dropped unless it is sounding right now.
    std::erase_if(converted_, [&](const std::unique_ptr<Converted>& old) {
        return old->clip == clip && old->pitch != 1.0f && !IsInUse(*old);
    });

    c->clip = clip;
    c->pitch = pitch;
    c->chunk.allocated = 0;  // the buffer is ours, not the mixer's
    c->chunk.abuf = c->pcm.data();
    c->chunk.alen = static_cast<Uint32>(c->pcm.size());
    c->chunk.volume = MIX_MAX_VOLUME;
    converted_.push_back(std::move(c));
    return &converted_.back()->chunk;
}

bool SdlMixerAudioDevice::Prepare(AudioChannel channel, const AudioClipPtr& clip) {
    Adopt();
    if (!open_ || !clip) return false;
    return ChunkFor(clip, Pitch(channel)) != nullptr;
}

std::size_t SdlMixerAudioDevice::ConvertedBytes() const {
    std::size_t n = 0;
    for (const auto& c : converted_)
        n += c->pcm.size();
    return n;
}

void SdlMixerAudioDevice::OnPlay(AudioChannel channel, const AudioClipPtr& clip, float volume,
                                 float pitch) {
    Adopt();
    if (channel == AudioChannel::Music) {
        musicWanted_ = !open_ && opening_ == 1;
        // Music not made yet is made on a worker thread and starts when it is (Update):
        // a loop takes tens of milliseconds to synthesise, too long for one frame.
        musicMaking_ = open_ && !clip->IsReady();
        if (musicMaking_) {
            clip->Prepare();
            Mix_HaltChannel(Index(channel));
            return;
        }
    }
    if (!open_) return;
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (chunk == nullptr) return;
    const int ch = Index(channel);
    Mix_Volume(ch, MixerVolume(volume));
    if (chunk->alen == 0) {
        Mix_HaltChannel(ch);  // an empty clip still cuts off the previous sound
        return;
    }
    if (Mix_PlayChannel(ch, chunk, Loops(channel) ? -1 : 0) < 0) {
        Log::Error("SdlMixerAudioDevice: cannot play \"" + clip->Name() + "\" on " +
                   AudioChannelName(channel) + ": " + Mix_GetError());
    }
}

void SdlMixerAudioDevice::OnStop(AudioChannel channel) {
    Adopt();
    if (channel == AudioChannel::Music) musicWanted_ = musicMaking_ = false;
    if (open_) Mix_HaltChannel(Index(channel));
}

void SdlMixerAudioDevice::OnVolume(AudioChannel channel, float volume) {
    Adopt();
    if (open_) Mix_Volume(Index(channel), MixerVolume(volume));
}

bool SdlMixerAudioDevice::IsPlaying(AudioChannel channel) const {
    Adopt();
    return open_ && Mix_Playing(Index(channel)) != 0;
}

}  // namespace rm
