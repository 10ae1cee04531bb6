#include "engine/tween/TweenManager.h"

// Placeholder until the tween library lands.
namespace rm {

struct TweenManager::Impl {};

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}
TweenManager::~TweenManager() = default;
void TweenManager::Update(double, double, uint64_t) {}
void TweenManager::Clear() {}
size_t TweenManager::ActiveCount() const { return 0; }

}  // namespace rm
