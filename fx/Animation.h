#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace rm {

// A player of named animation clips on an object. A clip is a function that starts the
// clip's tweens on the object (set up by the object's template).
class Animation : public Component {
  public:
    using Clip = std::function<void(GameObject&)>;

    void AddClip(std::string name, Clip clip) { clips_[std::move(name)] = std::move(clip); }
    bool HasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    // Restarts the clip from its beginning; an unknown name does nothing.
    void Play(std::string_view name);

  private:
    std::map<std::string, Clip, std::less<>> clips_;
};

}  // namespace rm
