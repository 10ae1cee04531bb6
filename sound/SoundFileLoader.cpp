/*
 * Turns a WAV or OGG file into mono float samples at the rate asked for. Load checks size and
 * extension and picks a reader; both readers pass their raw PCM to Convert, which does the
 * resampling, mixing down and clamping. Each failure goes through Fail, which logs the path and a
 * reason, and comes back as nullopt.
 */
#include "sound/SoundFileLoader.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/io/Log.h"

namespace rm {
namespace {

void Fail(const std::filesystem::path& path, const std::string& why) {
    Log::Warning("SoundFileLoader: cannot read \"" + path.string() + "\": " + why);
}

// Only reads `pcm`, which stays the caller's to free whatever the result.
std::optional<std::vector<float>> Convert(const std::filesystem::path& path, const Uint8* pcm,
                                          Uint32 bytes, SDL_AudioFormat format, int channels,
                                          int rate, int sampleRate) {
    // SDL_AudioCVT converts the whole buffer in one go, so unlike a stream it
    // keeps the very end of the sound when it resamples.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, 1,
                          sampleRate) < 0) {
        Fail(path, std::string("unsupported format: ") + SDL_GetError());
        return std::nullopt;
    }
    // For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so 1003 bytes are cut to 1000.
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    bytes -= bytes % static_cast<Uint32>(frameBytes);  // a torn last frame is dropped
    if (bytes == 0) {
        Fail(path, "no audio in it");
        return std::nullopt;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, len_mult
    // times the input. A 64 MiB input with a multiplier of 4 just fits the limit; with 8 it is
    // refused. The limit also keeps the length within the int that cvt.len takes.
    const std::size_t workBytes =
        static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1));
    if (workBytes > SoundFileLoader::kMaxWorkBytes) {
        Fail(path, "too long to convert");
        return std::nullopt;
    }
    std::vector<Uint8> work(workBytes);
    std::memcpy(work.data(), pcm, bytes);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0) {
        Fail(path, std::string("cannot convert: ") + SDL_GetError());
        return std::nullopt;
    }
    // len_cvt is the converted length in bytes, which can be less than the work buffer holds.
    std::vector<float> out(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
    std::memcpy(out.data(), work.data(), out.size() * sizeof(float));
    if (out.empty()) {
        Fail(path, "no audio in it");
        return std::nullopt;
    }
    // NaN needs its own test because std::clamp would let it through; infinities become -1 or 1.
    for (float& s : out)
        s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    return out;
}

std::optional<std::vector<float>> LoadWav(const std::filesystem::path& path, int sampleRate) {
    SDL_AudioSpec spec{};
    Uint8* pcm = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &spec, &pcm, &bytes)) {
        Fail(path, SDL_GetError());
        return std::nullopt;
    }
    auto out = Convert(path, pcm, bytes, spec.format, spec.channels, spec.freq, sampleRate);
    // Convert has copied what it needs, so the buffer is released here on success and failure
    // alike.
    SDL_FreeWAV(pcm);
    return out;
}

std::optional<std::vector<float>> LoadWithMixer(const std::filesystem::path& path, int sampleRate) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_LoadWAV delivers samples already in the open device's format, not the file's, so that
    // format is what Convert must be told. Zero means the device is not open.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        Fail(path, "OGG needs the audio device open first");
        return std::nullopt;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    if (!chunk) {
        Fail(path, Mix_GetError());
        return std::nullopt;
    }
    auto out = Convert(path, chunk->abuf, chunk->alen, format, channels, rate, sampleRate);
    Mix_FreeChunk(chunk);
    return out;
}

}  // namespace

std::optional<std::vector<float>> SoundFileLoader::Load(const std::filesystem::path& path,
                                                        int sampleRate) {
    // The size is checked before anything is read, so an oversized file costs no memory.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        Fail(path, ec.message());
        return std::nullopt;
    }
    if (size > kMaxBytes) {
        Fail(path, std::to_string(size) + " bytes is too large");
        return std::nullopt;
    }
    std::string ext = path.extension().string();
    // Makes ".OGG" work like ".ogg". The lambda takes unsigned char because std::tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".wav") return LoadWav(path, sampleRate);
    if (ext == ".ogg") return LoadWithMixer(path, sampleRate);
    Fail(path, "only .wav and .ogg files are read");
    return std::nullopt;
}

}  // namespace rm
