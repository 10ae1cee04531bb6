#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rm {

// The progress record as stored in "Data.txt": a .NET BinaryFormatter stream ([MS-NRBF])
// of a class "GlobalData" with an Int32 array "LevelState" (40 entries) and an Int32
// "ExchangeNum". The writer emits exactly what the .NET runtime writes for that class; the
// reader accepts the variants real writers produce and refuses anything else without
// recursing on input or allocating from lengths the file claims.
class GlobalDataCodec {
  public:
    static constexpr int kLevelCount = 40;
    // Far above any real save (324 bytes); larger streams are refused unread.
    static constexpr size_t kMaxBytes = 64 * 1024;

    struct Record {
        std::vector<int32_t> levelState;
        int32_t exchangeNum = 0;
    };
    struct ReadResult {
        bool ok = false;
        std::string error;  // why the stream was refused
        Record record;
    };

    static std::vector<uint8_t> Write(const Record& record);
    static ReadResult Read(std::span<const uint8_t> bytes);
};

}  // namespace rm
