#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace rm {

// Reads a sound file and converts it to mono float PCM in [-1, 1] at a given
// rate. WAV is read by SDL itself; OGG needs SDL_mixer's decoders, which work
// only while the mixer is open. Every failure is logged and gives nullopt.
class SoundFileLoader {
  public:
    // Larger files are refused rather than read into memory, and so are sounds
    // whose conversion would need more than kMaxWorkBytes.
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;
    static constexpr std::size_t kMaxWorkBytes = 256u << 20;

    static std::optional<std::vector<float>> Load(const std::filesystem::path& path,
                                                  int sampleRate);
};

}  // namespace rm
