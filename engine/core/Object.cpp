/*
 * Hands out numbered slots for live objects and recycles them under a new generation, so handles
 * to freed objects stop resolving.
 */
#include "engine/core/Object.h"

#include "engine/io/Log.h"

namespace rm {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::slots() {
    static std::vector<Slot> s(1);  // slot 0 stays empty
    return s;
}

std::vector<uint32_t>& ObjectRegistry::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

Handle ObjectRegistry::Register(Object* obj) {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.emplace_back();
    }
    s[index].object = obj;
    return {index, s[index].generation};
}

void ObjectRegistry::Unregister(Handle h) {
    auto& s = slots();
    // A null, out-of-range or stale handle is ignored, so a second call cannot put a slot on the
    // free list twice.
    if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
    s[h.index].object = nullptr;
    ++s[h.index].generation;
    // When the counter wraps it skips 0 and restarts at 1, like a fresh slot.
    if (s[h.index].generation == 0) s[h.index].generation = 1;
    freeList().push_back(h.index);
}

size_t ObjectRegistry::LiveCount() {
    // Four slots with one free leave 4 - 1 - 1 = 2 live objects.
    return slots().size() - 1 - freeList().size();
}

uint64_t Object::NextInstanceId() {
    static uint64_t next = 1;
    return next++;
}

void FailNullRef(std::string_view typeName) {
    Log::Error("null or destroyed object dereferenced: Ref<" + std::string(typeName) + ">");
    std::abort();
}

}  // namespace rm
