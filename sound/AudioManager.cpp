/*
 * Routes all sound calls through static functions to one AudioDevice with a music channel and two
 * effect channels. Awake fills the clip library, marks the players as present and applies the
 * stored volumes and pitches. Until then, and after OnDestroy, Device() gives null: playing does
 * nothing, while volume changes are still kept and saved. A silence counter lies over the music
 * volume and affects only what the device is told, not the setting.
 */
#include "sound/AudioManager.h"

#include "core/ProjectConfig.h"
#include "engine/io/Log.h"
#include "engine/io/PrefStore.h"

namespace rm {
namespace {

// Kept apart from the audio object, so an installed device outlives it and also survives
// ResetForTests.
std::shared_ptr<AudioDevice>& DeviceSlot() {
    static std::shared_ptr<AudioDevice> d;
    return d;
}

constexpr char kBgKey[] = "AudioBackgroundVolumns";
constexpr char kFxKey[] = "AudioEffectVolumns";
constexpr char kBgPitchKey[] = "AudioBackgroundPitch";
constexpr char kFxPitchKey[] = "AudioEffectPitch";

}  // namespace

float AudioManager::AudioBackgroundVolumns = ProjectConfig::BGMvolumn;
float AudioManager::AudioEffectVolumns = ProjectConfig::AudioEffectVolumn;
float AudioManager::AudioBackgroundPitch = 1.0f;
float AudioManager::AudioEffectPitch = 1.0f;

// The transparent comparison lets Find search by string_view without building a string.
std::map<std::string, AudioClipPtr, std::less<>>& AudioManager::Library() {
    static std::map<std::string, AudioClipPtr, std::less<>> lib;
    return lib;
}

bool& AudioManager::HasPlayers() {
    static bool has = false;
    return has;
}

int& AudioManager::SilenceDepth() {
    static int depth = 0;
    return depth;
}

// The volume to hand to the device, as opposed to the player's setting: 0 while at least one
// silence is open.
float AudioManager::HeardMusicVolume() {
    return SilenceDepth() > 0 ? 0.0f : AudioBackgroundVolumns;
}

void AudioManager::UseDevice(std::shared_ptr<AudioDevice> device) {
    DeviceSlot() = std::move(device);
}

AudioDevice* AudioManager::Device() {
    return HasPlayers() ? DeviceSlot().get() : nullptr;
}

void AudioManager::ResetForTests() {
    Library().clear();
    HasPlayers() = false;
    SilenceDepth() = 0;
    AudioBackgroundVolumns = ProjectConfig::BGMvolumn;
    AudioEffectVolumns = ProjectConfig::AudioEffectVolumn;
    AudioBackgroundPitch = 1.0f;
    AudioEffectPitch = 1.0f;
}

void AudioManager::Awake() {
    auto& lib = Library();
    lib.clear();
    // Empty entries are skipped, and of two clips with the same name the later one would win. The
    // library is filled even when no device is installed.
    for (const auto& clip : AudioClipArray)
        if (clip) lib[clip->Name()] = clip;
    if (!DeviceSlot()) {
        Log::Error("AudioManager: no audio device installed; sounds are off");
        return;
    }
    // Must precede the volume setters below, which reach the device only once the players count as
    // present.
    HasPlayers() = true;

    PrefStore& prefs = PrefStore::Global();
    // On a first run this writes the defaults to the store, so the reads below find a value.
    if (!prefs.HasKey(kBgKey)) SetAudioBackgroundVolumns(AudioBackgroundVolumns);
    if (!prefs.HasKey(kFxKey)) SetAudioEffectVolumns(AudioEffectVolumns);
    AudioDevice& d = *DeviceSlot();
    float bg = prefs.GetFloat(kBgKey, AudioBackgroundVolumns);
    // A negative stored volume is ignored and the current setting stays.
    if (bg >= 0) {
        AudioBackgroundVolumns = bg;
        d.SetVolume(AudioChannel::Music, HeardMusicVolume());
    }
    float fx = prefs.GetFloat(kFxKey, AudioEffectVolumns);
    if (fx >= 0) {
        AudioEffectVolumns = fx;
        d.SetVolume(AudioChannel::EffectA, fx);
        d.SetVolume(AudioChannel::EffectB, fx);
    }
    if (prefs.HasKey(kBgPitchKey)) AudioBackgroundPitch = prefs.GetFloat(kBgPitchKey, 1.0f);
    if (prefs.HasKey(kFxPitchKey)) AudioEffectPitch = prefs.GetFloat(kFxPitchKey, 1.0f);
    d.SetPitch(AudioChannel::Music, AudioBackgroundPitch);
    d.SetPitch(AudioChannel::EffectA, AudioEffectPitch);
    d.SetPitch(AudioChannel::EffectB, AudioEffectPitch);
}

void AudioManager::OnDestroy() {
    // The players go with the object; the library stays for a new audio object to refill.
    HasPlayers() = false;
}

AudioClipPtr AudioManager::Find(std::string_view name) {
    auto& lib = Library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : it->second;
}

void AudioManager::PlayBackground(const AudioClipPtr& clip) {
    AudioDevice* d = Device();
    if (!d) return;
    // Asking for the clip the music player already holds leaves it alone, so a track is not
    // restarted when a screen asks for it again.
    if (clip && d->CurrentClip(AudioChannel::Music) == clip) return;
    d->SetVolume(AudioChannel::Music, HeardMusicVolume());
    d->SetPitch(AudioChannel::Music, AudioBackgroundPitch);
    if (!clip) {
        Log::Warning("[AudioManager/PlayBackground()] audioClip==null !");
        return;
    }
    d->Play(AudioChannel::Music, clip);
}

void AudioManager::PlayBackground(std::string_view name) {
    if (name.empty()) {
        Log::Warning("[AudioManager/PlayBackground()] strAudioName==null !");
        return;
    }
    // An unknown name becomes a null clip here and ends in the other overload's warning.
    PlayBackground(Find(name));
}

// Volume and pitch are handed over before each effect, so a direct change to the public settings
// is heard from the next effect on.
static void PlayEffect(AudioChannel ch, const AudioClipPtr& clip, const char* missing) {
    AudioDevice* d = AudioManager::Device();
    if (!d) return;
    d->SetVolume(ch, AudioManager::AudioEffectVolumns);
    d->SetPitch(ch, AudioManager::AudioEffectPitch);
    if (!clip) {
        Log::Warning(missing);
        return;
    }
    d->Play(ch, clip);
}

void AudioManager::PlayAudioEffectA(const AudioClipPtr& clip) {
    PlayEffect(AudioChannel::EffectA, clip,
               "[AudioManager/PlayAudioEffectA()] audioClip==null ! Please Check! ");
}

void AudioManager::PlayAudioEffectB(const AudioClipPtr& clip) {
    PlayEffect(AudioChannel::EffectB, clip,
               "[AudioManager/PlayAudioEffectB()] audioClip==null ! Please Check! ");
}

void AudioManager::PlayAudioEffectA(std::string_view name) {
    if (name.empty()) {
        Log::Warning("[AudioManager/PlayAudioEffectA()] strAudioEffctName==null ! Please Check! ");
        return;
    }
    PlayAudioEffectA(Find(name));
}

void AudioManager::PlayAudioEffectB(std::string_view name) {
    if (name.empty()) {
        Log::Warning("[AudioManager/PlayAudioEffectB()] strAudioEffctName==null ! Please Check! ");
        return;
    }
    PlayAudioEffectB(Find(name));
}

void AudioManager::StopPlayAudioEffectA() {
    if (AudioDevice* d = Device()) d->Stop(AudioChannel::EffectA);
}
void AudioManager::StopPlayAudioEffectB() {
    if (AudioDevice* d = Device()) d->Stop(AudioChannel::EffectB);
}
void AudioManager::StopPlayAudioBackGround() {
    if (AudioDevice* d = Device()) d->Stop(AudioChannel::Music);
}

// While silenced, the device is given 0 but the real value is stored: after SilenceMusic, setting
// 0.6 stays unheard until RestoreMusic brings the music back at 0.6.
void AudioManager::SetAudioBackgroundVolumns(float v) {
    AudioBackgroundVolumns = v;
    if (AudioDevice* d = Device()) d->SetVolume(AudioChannel::Music, HeardMusicVolume());
    PrefStore::Global().SetFloat(kBgKey, v);
    PrefStore::Global().Save();
}

void AudioManager::SetAudioEffectVolumns(float v) {
    if (AudioDevice* d = Device()) {
        d->SetVolume(AudioChannel::EffectA, v);
        d->SetVolume(AudioChannel::EffectB, v);
    }
    AudioEffectVolumns = v;
    PrefStore::Global().SetFloat(kFxKey, v);
    PrefStore::Global().Save();
}

// Counts even without a device, so an audio object created during a silence starts with its music
// quiet.
void AudioManager::SilenceMusic() {
    ++SilenceDepth();
    if (AudioDevice* d = Device()) d->SetVolume(AudioChannel::Music, 0.0f);
}

// After two silences the first restore only lowers the count from 2 to 1, and the second brings
// the music back. A surplus call is refused, as a count below 0 would swallow the next silence.
void AudioManager::RestoreMusic() {
    if (SilenceDepth() == 0) {
        Log::Warning("AudioManager: RestoreMusic without a SilenceMusic; ignored");
        return;
    }
    if (--SilenceDepth() > 0) return;
    if (AudioDevice* d = Device()) d->SetVolume(AudioChannel::Music, AudioBackgroundVolumns);
}

bool AudioManager::MusicSilenced() {
    return SilenceDepth() > 0;
}

float AudioManager::GetBGMVolumns() {
    // While silenced the player's own setting is the answer, so a music toggle acts on it.
    if (MusicSilenced()) return AudioBackgroundVolumns;
    AudioDevice* d = Device();
    return d ? d->Volume(AudioChannel::Music) : AudioBackgroundVolumns;
}

// Channel A answers for both, since the setter gives the two channels the same volume.
float AudioManager::GetAudioEffectVolumns() {
    AudioDevice* d = Device();
    return d ? d->Volume(AudioChannel::EffectA) : AudioEffectVolumns;
}

}  // namespace rm
