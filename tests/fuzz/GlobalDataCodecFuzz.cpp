// libFuzzer target for the progress file reader: any input must be refused or accepted
// without a crash, a sanitizer report or an allocation sized by the input's claims; an
// accepted record must write back to a stream that reads as the same record.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/GlobalDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = rm::GlobalDataCodec::Read(std::span<const uint8_t>(data, size));
    if (r.ok) {
        auto again = rm::GlobalDataCodec::Read(rm::GlobalDataCodec::Write(r.record));
        if (!again.ok || again.record.levelState != r.record.levelState ||
            again.record.exchangeNum != r.record.exchangeNum)
            std::abort();
    }
    return 0;
}
