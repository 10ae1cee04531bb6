#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rm {

// Owns every running tween and sequence; the world advances it once per frame.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances running tweens. Tweens made during `frame` start advancing the frame after.
    void Update(double deltaTime, double unscaledDeltaTime, uint64_t frame);
    // Kills everything without callbacks.
    void Clear();
    size_t ActiveCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rm
