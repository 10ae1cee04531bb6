#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/GlobalData.h"

namespace rm {

// The player's progress as a short text to carry to another device: the progress record (a
// state per level, the swap items) and the endless series' progress if any, with the date it
// was made. "RMP<version>-" then base64url of a CRC-32 and the record. Decode is
// for outside input: bounded, every length and value checked, never trusted.
class ProgressCode {
  public:
    static constexpr const char* kPrefix = "RMP";
    static constexpr int kVersion = 1;
    // Far above a real code (a few hundred characters; a long endless history a few KB).
    static constexpr size_t kMaxChars = 2'000'000;
    static constexpr int kMaxLevelState = 99;
    static constexpr int kMaxItems = 9999;

    struct Contents {
        GlobalData record;
        std::string endless;  // Endless.txt's text; empty when there is none
        uint32_t date = 0;    // made on, as yyyymmdd
    };
    enum class Refusal { None, Empty, Foreign, Newer, Damaged };
    struct Decoded {
        std::optional<Contents> contents;
        Refusal refusal = Refusal::None;
        std::string line;  // what to tell the player when refused
    };

    static std::string Encode(const Contents& c);
    static Decoded Decode(std::string_view code);
    // Today as yyyymmdd (UTC).
    static uint32_t Today();
};

}  // namespace rm
