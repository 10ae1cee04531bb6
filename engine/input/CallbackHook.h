#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"

namespace rm {

// One handler on a callback list that belongs to another, longer-lived object (a form's
// action list, a button's clicks). The hook goes with its holder: destroying or resetting
// it removes the handler, so the list never calls into an object that is gone. The list's
// owner is held by handle, so a hook outliving the owner just forgets it.
template <class Owner, class... Args>
class CallbackHook {
  public:
    using List = CallbackList<Args...> Owner::*;
    using Fn = typename CallbackList<Args...>::Fn;

    CallbackHook() = default;
    CallbackHook(Owner* owner, List list, Fn fn) { Set(owner, list, std::move(fn)); }
    ~CallbackHook() { Remove(); }
    CallbackHook(const CallbackHook&) = delete;
    CallbackHook& operator=(const CallbackHook&) = delete;
    CallbackHook(CallbackHook&& o) noexcept { *this = std::move(o); }
    CallbackHook& operator=(CallbackHook&& o) noexcept {
        if (this != &o) {
            Remove();
            owner_ = o.owner_;
            list_ = o.list_;
            id_ = std::exchange(o.id_, 0);
            o.owner_ = nullptr;
        }
        return *this;
    }

    // Replaces whatever this hook held by `fn` on `owner`'s `list`; nothing without an owner.
    void Set(Owner* owner, List list, Fn fn) {
        Remove();
        if (!owner || !list) return;
        owner_ = owner;
        list_ = list;
        id_ = (owner->*list).Add(std::move(fn));
    }
    void Remove() {
        if (Owner* o = owner_.get(); o && id_) (o->*list_).Remove(id_);
        owner_ = nullptr;
        id_ = 0;
    }
    // Hooked onto a list whose owner still exists.
    bool active() const { return id_ != 0 && owner_.get() != nullptr; }

  private:
    Ref<Owner> owner_;
    List list_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace rm
