#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/MessageArg.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace rm {

class GameObject;
class Transform;

// Base of every behaviour attached to a GameObject. The lifecycle calls follow the frame
// order in docs/arch-core.md ("Lifecycle", "The frame"): Awake and OnEnable when the object becomes
// live, Start before the first Update, Update and LateUpdate every frame while enabled and active,
// OnDisable and OnDestroy on the way out.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // The first live component of type T on this component's object.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : Siblings())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }

    // Timed calls owned by this component: cancelled when it is destroyed, not when it is
    // deactivated. A delay of 0 runs on the next frame. Named calls can be cancelled by name.
    void Invoke(std::function<void()> fn, float delay);
    void Invoke(std::string name, std::function<void()> fn, float delay);
    void InvokeRepeating(std::function<void()> fn, float delay, float period);
    void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // Routines: run at once up to their first wait; stopped when the object is deactivated
    // or destroyed. Returns an id for StopRoutine (0 if the routine already finished).
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t id);
    void StopAllRoutines();

    // Handlers for SendMessage by name. Several may share a name.
    void OnMessage(std::string name, MessageHandler handler);
    bool HandleMessage(std::string_view name, const MessageArg& arg);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class World;

    // The components of this component's object, in order (empty when detached). Out of
    // line, so the template above needs no GameObject definition.
    std::span<const std::unique_ptr<Component>> Siblings() const;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableNotified_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroying_ = false;
    bool freeing_ = false;
    // Ever owned a timed call or a routine: only then is there anything to end when it goes.
    bool ownsTimers_ = false;
    bool ownsRoutines_ = false;
    std::vector<std::pair<std::string, MessageHandler>> messages_;
};

}  // namespace rm
