#pragma once

#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "sound/SynthClip.h"

namespace rm {

// Every sound the game plays, synthesised in memory by our own code when the
// bank is made (tens of milliseconds in a release build; see docs/arch-sound.md).
// All clips are mono float PCM at 44100 Hz; the three music clips loop
// seamlessly. Synthesis is deterministic: the same bank every run.
class SoundBank {
  public:
    // Parallel renders the music loops on worker threads (same result, sooner).
    enum class Threads { Parallel, One };

    explicit SoundBank(Threads threads = Threads::Parallel);

    // The clip names the bank makes, in bank order.
    static const std::vector<std::string>& Names();

    const std::vector<SynthClip>& Clips() const { return clips_; }
    // nullptr if there is no clip of that name.
    const SynthClip* Find(std::string_view name) const;

    // A .wav or .ogg file in `dir` whose name is a clip's name (exactly, e.g.
    // "Roostmere_boom.wav", "click.ogg") replaces that clip's sound, converted
    // to the bank's format; the clip keeps its loop flag. Every override and
    // every unreadable file is logged; an unreadable one leaves the
    // synthesised sound in place. Returns how many clips were replaced.
    int LoadOverrides(const std::string& dir);

    // The bank as engine clips, in bank order.
    std::vector<AudioClipPtr> ToAudioClips() const;

    // The game's clips, in bank order, without synthesising anything yet: overrides in
    // `overridesDir` are read now (as LoadOverrides does), every other clip is made when
    // it is first played or when PrepareInBackground reaches it. Same sounds as the bank.
    static std::vector<AudioClipPtr> MakeLater(const std::string& overridesDir);
    // Starts synthesising every effect not made yet on one worker thread, in bank order.
    // The music loops are made when first played (the SDL_mixer device does that on a
    // worker thread too), so only the loop that plays is held. The returned future ends
    // when all are made (its destruction waits for that).
    static std::future<void> PrepareInBackground(std::vector<AudioClipPtr> clips);

  private:
    struct NamesOnly {};
    explicit SoundBank(NamesOnly);
    SynthClip* FindMutable(std::string_view name);

    std::vector<SynthClip> clips_;
    std::vector<std::string> overridden_;
};

}  // namespace rm
