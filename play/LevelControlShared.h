#pragma once

#include <string>
#include <utility>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/mvc/Facade.h"

// Small helpers the files of LevelControl share (play/LevelControl*.cpp); not for other code.
namespace rm::levelcontrol {

inline void Send(const char* name, NotificationBody body = {}) {
    Facade::Instance().SendNotification(name, std::move(body));
}

// The int argument of a message (a float is cut to an int), or 0.
inline int ArgInt(const MessageArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return 0;
}

// The object "bird" on a perch point (a bird or a boom), or null.
inline GameObject* BirdOn(Transform* perch) {
    if (!perch) return nullptr;
    Transform* b = perch->Find("bird");
    return b ? b->gameObject() : nullptr;
}

}  // namespace rm::levelcontrol
