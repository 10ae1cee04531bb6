#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/time/OwnerId.h"

namespace rm {

// A slot number plus the generation of the object that lives in it. Slot 0 is never used,
// so a default handle is null.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
    // Timed calls and routines are owned by handles; the time layer keeps them packed.
    constexpr operator OwnerId() const {
        return {index ? (uint64_t{generation} << 32 | index) : 0};
    }
    static constexpr Handle FromOwner(OwnerId o) {
        return {static_cast<uint32_t>(o.key), static_cast<uint32_t>(o.key >> 32)};
    }
};

class Object;

// Every engine object gets a slot here; freeing an object bumps its slot's generation, so
// old handles to it read as null from then on.
class ObjectRegistry {
  public:
    static Handle Register(Object* obj);
    static void Unregister(Handle h);
    static Object* Resolve(Handle h) {
        auto& s = slots();
        if (h.index == 0 || h.index >= s.size()) return nullptr;
        const Slot& slot = s[h.index];
        return slot.generation == h.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
};

// Base of everything that handles can refer to (game objects and components).
class Object {
  public:
    Object() : handle_(ObjectRegistry::Register(this)) {}
    virtual ~Object() { ObjectRegistry::Unregister(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // Unique per object for the whole run (slot numbers are reused, this is not).
    uint64_t InstanceId() const { return instanceId_; }

  private:
    Handle handle_;
    uint64_t instanceId_ = NextInstanceId();
    static uint64_t NextInstanceId();
};

[[noreturn]] void FailNullRef(std::string_view typeName);

// "rm::GameObject" for T = GameObject, read from the compiler's own name of this function.
template <class T>
constexpr std::string_view TypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    const size_t from = f.find("T = ");
    if (from == std::string_view::npos) return f;
    const size_t to = f.find_first_of(";]", from + 4);
    return f.substr(from + 4, to == std::string_view::npos ? to : to - from - 4);
}

// A weak reference to an engine object. Reads as null once the object is freed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle_)); }
    T* operator->() const {
        T* p = get();
        if (!p) FailNullRef(TypeName<T>());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    Handle handle() const { return handle_; }

    // Two refs are equal when they name the same object, or are both null/dead.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const Object*>(get()) == static_cast<const Object*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

  private:
    Handle handle_;
};

// Ref to a derived type, null when the object is of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace rm
