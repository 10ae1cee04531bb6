/*
 * Connects a component to its object and to the world's scheduler and routines. Timed calls and
 * routines are registered under the component's handle, so they can be cancelled or queried as a
 * group. Enabling or disabling leads to callbacks only for an awoken component on an active
 * object; otherwise just the flag changes. Message handlers are kept in the component and run in
 * order of registration.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"

namespace rm {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Static because the function returns a reference, which must outlive the call even when
    // detached.
    static const std::string kNone;
    return gameObject_ ? gameObject_->name() : kNone;
}

std::span<const std::unique_ptr<Component>> Component::Siblings() const {
    if (!gameObject_) return {};
    return gameObject_->components();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_ || destroying_) return;
    if (value) {
        World::Get().WakeComponent(this);
    } else if (enableNotified_) {
        // Cleared before the callback, so a nested SetEnabled from OnDisable does not find the old
        // notification still pending.
        enableNotified_ = false;
        OnDisable();
    }
}

void Component::Invoke(std::function<void()> fn, float delay) {
    ownsTimers_ = true;
    // The -1 takes the place of the period that InvokeRepeating passes.
    World::Get().scheduler().Add(std::move(fn), delay, -1, {handle(), {}, false});
}

void Component::Invoke(std::string name, std::function<void()> fn, float delay) {
    ownsTimers_ = true;
    World::Get().scheduler().Add(std::move(fn), delay, -1, {handle(), std::move(name), false});
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    ownsTimers_ = true;
    World::Get().scheduler().Add(std::move(fn), delay, period, {handle(), {}, false});
}

void Component::InvokeRepeating(std::string name, std::function<void()> fn, float delay,
                                float period) {
    ownsTimers_ = true;
    World::Get().scheduler().Add(std::move(fn), delay, period, {handle(), std::move(name), false});
}

void Component::CancelInvoke() {
    World::Get().scheduler().CancelOwner(handle());
}
void Component::CancelInvoke(std::string_view name) {
    World::Get().scheduler().CancelOwner(handle(), name);
}
bool Component::IsInvoking() const {
    return World::Get().scheduler().HasOwner(handle());
}
bool Component::IsInvoking(std::string_view name) const {
    return World::Get().scheduler().HasOwner(handle(), name);
}

uint64_t Component::StartRoutine(Routine routine) {
    if (routine.done()) return 0;
    // Refused before any of the body runs (a routine waits for this call to start).
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_ ||
        gameObject_->destroying()) {
        Log::Warning("routine not started: object \"" + name() + "\" is inactive or destroyed");
        return 0;
    }
    ownsRoutines_ = true;
    return World::Get().routines().Start(handle(), std::move(routine));
}

void Component::StopRoutine(uint64_t id) {
    World::Get().routines().Stop(id);
}
void Component::StopAllRoutines() {
    World::Get().routines().StopOwner(handle());
}

void Component::OnMessage(std::string name, MessageHandler handler) {
    messages_.emplace_back(std::move(name), std::move(handler));
}

bool Component::HandleMessage(std::string_view name, const MessageArg& arg) {
    bool handled = false;
    // A handler may destroy this component; self then tests false and the loop ends before
    // messages_ is touched again.
    Ref<Component> self(this);
    // Index loop: a handler may register more handlers.
    for (size_t i = 0; i < messages_.size(); ++i) {
        if (messages_[i].first != name) continue;
        // The size is read again each pass, so if the only handler for a name adds a second for
        // it, both run in this call.
        MessageHandler h = messages_[i].second;  // copy: the list may grow
        h(arg);
        handled = true;
        if (!self) break;
    }
    return handled;
}

}  // namespace rm
