#include "sound/Reverb.h"

#include <algorithm>
#include <array>
#include <vector>

#include "sound/DelayLine.h"

namespace rm {
namespace {

// Mutually prime delays, so the echoes do not pile up into a tone.
constexpr std::array<std::size_t, 4> kCombs{1116, 1277, 1422, 1557};
constexpr std::array<std::size_t, 2> kAllPasses{556, 441};
constexpr std::size_t kBlock = 1024;

}  // namespace

void Reverb::AddTo(std::span<float> io, float wet) const {
    std::vector<DelayLine> combs(kCombs.begin(), kCombs.end());
    std::vector<DelayLine> passes(kAllPasses.begin(), kAllPasses.end());
    std::array<float, kBlock> in{};
    std::array<float, kBlock> sum{};
    float last = 0.0f;  // the previous block's last dry sample
    for (std::size_t start = 0; start < io.size(); start += kBlock) {
        const std::size_t n = std::min(kBlock, io.size() - start);
        float* block = io.data() + start;
        // Darken what enters the room (a two-tap low-pass, cheap and vectorisable):
        // a soft, warm tail rather than a metallic one.
        in[0] = (1.0f - damping_) * block[0] + damping_ * last;
        for (std::size_t i = 1; i < n; ++i)
            in[i] = (1.0f - damping_) * block[i] + damping_ * block[i - 1];
        last = block[n - 1];
        std::fill(sum.begin(), sum.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
        for (DelayLine& c : combs)
            c.Comb(in.data(), sum.data(), n, decay_);
        for (DelayLine& p : passes)
            p.AllPass(sum.data(), n, 0.5f);
        for (std::size_t i = 0; i < n; ++i)
            block[i] += wet * 0.25f * sum[i];
    }
}

}  // namespace rm
