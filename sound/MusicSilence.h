#pragma once

#include "sound/AudioManager.h"

namespace rm {

// Holds the music silent for as long as it lives (AudioManager::SilenceMusic and
// RestoreMusic), so whatever owns it (a map show's state, a rewarded video) gives the music
// back however it ends, even if its scene goes away half-way. Restore early with Release.
class MusicSilence {
  public:
    MusicSilence() : held_(true) { AudioManager::SilenceMusic(); }
    ~MusicSilence() { Release(); }
    MusicSilence(const MusicSilence&) = delete;
    MusicSilence& operator=(const MusicSilence&) = delete;

    bool Held() const { return held_; }
    void Release() {
        if (!held_) return;
        held_ = false;
        AudioManager::RestoreMusic();
    }

  private:
    bool held_;
};

}  // namespace rm
