/*
 * Gives the tween tests objects to animate and a log of what their callbacks did. A test hands
 * Record to a tween as a callback, steps the world frame by frame, then queries the shared event
 * list for names, counts, times and frames.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/IColored.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/WorldFixture.h"

namespace rm::test {

// A tinted component, as sprites and texts are.
class Tint : public Component, public IColored {
  public:
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    Color color = Color::White();
};

class TweenTest : public WorldFixture {
  protected:
    static Transform* Make(const char* name = "obj", Vec3 pos = {}) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPosition(pos);
        return t;
    }
    static TweenManager& Manager() { return TweenManager::Current(); }
    static float Now() { return static_cast<float>(Time::time()); }

    // Names of events in the order they happened, with the game time of each.
    struct Event {
        std::string name;
        double time;
        uint64_t frame;
    };
    std::vector<Event> events;
    // Time and frame are read when the returned callback runs, not when Record is called. The
    // callback holds this, so it must not run after the fixture is gone.
    std::function<void()> Record(std::string name) {
        return [this, name] { events.push_back({name, Time::time(), Time::frameCount()}); };
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& e : events)
            out.push_back(e.name);
        return out;
    }
    // Returns the first match, or null if the event never happened. The pointer goes into the
    // vector, so a later event can invalidate it.
    const Event* Find(const std::string& name) const {
        for (auto& e : events)
            if (e.name == name) return &e;
        return nullptr;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& e : events)
            n += e.name == name;
        return n;
    }
};

}  // namespace rm::test
