#pragma once

namespace rm {

// State-variable filter (trapezoidal form): stable under fast cutoff sweeps,
// which the noise effects use.
class Svf {
  public:
    struct Out {
        float low;
        float band;
        float high;
    };

    Svf(float cutoffHz, float q) { Set(cutoffHz, q); }
    void Set(float cutoffHz, float q);
    Out Process(float in) {
        const float v3 = in - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, in - k_ * v1 - v2};
    }

  private:
    float k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

}  // namespace rm
