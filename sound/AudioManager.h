#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace rm {

// Plays every sound of the game by clip name on three players: looping music and two
// one-shot effect channels. Owns the music and effect volumes, kept in the preference
// store. Everything is process-wide: callers never hold a reference to the audio object.
class AudioManager : public Component {
  public:
    // The clips this object offers (filled by its template); names are unique.
    std::vector<AudioClipPtr> AudioClipArray;

    // The device behind the three players; the app (or a test) installs it before the
    // audio object is created.
    static void UseDevice(std::shared_ptr<AudioDevice> device);
    static AudioDevice* Device();

    static void PlayBackground(const AudioClipPtr& clip);
    static void PlayBackground(std::string_view strAudioName);
    static void PlayAudioEffectA(const AudioClipPtr& clip);
    static void PlayAudioEffectA(std::string_view strAudioEffctName);
    static void PlayAudioEffectB(const AudioClipPtr& clip);
    static void PlayAudioEffectB(std::string_view strAudioEffctName);
    static void StopPlayAudioEffectA();
    static void StopPlayAudioEffectB();
    static void StopPlayAudioBackGround();
    static void SetAudioBackgroundVolumns(float floAudioBGVolumns);
    static void SetAudioEffectVolumns(float floAudioEffectVolumns);
    static float GetBGMVolumns();
    static float GetAudioEffectVolumns();

    // Quiets the music player while something covers the game (a map show, a rewarded
    // video) and brings it back at the player's own volume. The player's setting is never
    // touched or stored by these, so quitting mid-way loses nothing. Silences nest: the
    // music returns when the last one is restored. Music started while silenced starts
    // quiet; a volume set while silenced is stored and heard on restore; GetBGMVolumns
    // reports the player's setting meanwhile. MusicSilence (sound/MusicSilence.h) holds one.
    static void SilenceMusic();
    static void RestoreMusic();
    static bool MusicSilenced();

    // Process-wide settings (initial values: the configured volumes, pitch 1).
    static float AudioBackgroundVolumns;
    static float AudioEffectVolumns;
    static float AudioBackgroundPitch;
    static float AudioEffectPitch;

    // Forgets the library and players (tests; a new audio object re-creates them).
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;

  private:
    static AudioClipPtr Find(std::string_view name);
    static std::map<std::string, AudioClipPtr, std::less<>>& Library();
    static bool& HasPlayers();
    static int& SilenceDepth();
    static float HeardMusicVolume();
};

}  // namespace rm
