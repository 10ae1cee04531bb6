#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace rm {

// A circular delay line worked through in runs that never cross its wrap
// point. A run is never longer than the delay, so nothing in it depends on
// another sample of the same run, and the loops vectorise.
class DelayLine {
  public:
    explicit DelayLine(std::size_t length) : line_(length, 0.0f) {}

    // y = x + g * y[n - D]; adds y[n - D] into sum.
    void Comb(const float* x, float* sum, std::size_t n, float g) {
        Runs(n, [&](float* d, std::size_t at, std::size_t len) {
            for (std::size_t k = 0; k < len; ++k) {
                const float out = d[k];
                d[k] = x[at + k] + g * out;
                sum[at + k] += out;
            }
        });
    }

    // Schroeder all-pass with gain g, in place.
    void AllPass(float* io, std::size_t n, float g) {
        Runs(n, [&](float* d, std::size_t at, std::size_t len) {
            for (std::size_t k = 0; k < len; ++k) {
                const float delayed = d[k];
                const float v = io[at + k] + g * delayed;
                d[k] = v;
                io[at + k] = delayed - g * v;
            }
        });
    }

  private:
    template <class Fn>
    void Runs(std::size_t n, Fn fn) {
        for (std::size_t at = 0; at < n;) {
            const std::size_t len = std::min(n - at, line_.size() - pos_);
            fn(line_.data() + pos_, at, len);
            at += len;
            pos_ = (pos_ + len) % line_.size();
        }
    }

    std::vector<float> line_;
    std::size_t pos_ = 0;
};

}  // namespace rm
