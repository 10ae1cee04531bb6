#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Time.h"

namespace rm::test {

// Records each lifecycle call of its component into `events` as "<id>.<call>", with
// "@<frame>" after it when `stampFrames`, then runs the hook set for that call, if any.
class LifecycleProbe : public Component {
  public:
    LifecycleProbe(std::vector<std::string>& events, std::string id, bool stampFrames)
        : events_(events), id_(std::move(id)), stampFrames_(stampFrames) {}

    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override {
        Rec("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override {
        Rec("OnDisable");
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        Rec("OnDestroy");
        if (onDestroy) onDestroy();
    }

    std::function<void()> onUpdate, onDisable, onDestroy;

  private:
    void Rec(const char* what) {
        std::string e = id_ + "." + what;
        if (stampFrames_) e += "@" + std::to_string(Time::frameCount());
        events_.push_back(std::move(e));
    }

    std::vector<std::string>& events_;
    std::string id_;
    bool stampFrames_;
};

}  // namespace rm::test
