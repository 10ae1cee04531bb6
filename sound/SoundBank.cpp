/*
 * Makes the game's sounds by clip name, either all at once or lazily. The constructor fills the
 * bank right away, music on workers and effects on the calling thread, and LoadOverrides may then
 * replace clips with files. MakeLater instead starts from a bank of names without samples, reads
 * the overrides into it and wraps the remaining clips in functions that synthesise on demand;
 * PrepareInBackground can run the effects among these early. In both ways SongFor decides whether
 * a name is music or an effect, and Names fixes the order of the clips.
 */
#include "sound/SoundBank.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/io/Log.h"
#include "sound/BirdCallSynth.h"
#include "sound/Dsp.h"
#include "sound/EffectSynth.h"
#include "sound/MusicComposer.h"
#include "sound/MusicRenderer.h"
#include "sound/SoundFileLoader.h"

namespace rm {
namespace {

constexpr std::string_view kBirdPrefix = "Roostmere_bird";

// Doubles as the test for music: a name that gives nullopt here is treated as an effect everywhere
// in the bank, so a new loop must be added both here and in Names.
std::optional<Song> SongFor(std::string_view name) {
    if (name == "Roostmere_Bgm") return MusicComposer::Main();
    if (name == "Roostmere_LevelBgm") return MusicComposer::Level();
    if (name == "Roostmere_endingBgm") return MusicComposer::Ending();
    return std::nullopt;
}

std::vector<float> Effect(std::string_view name) {
    if (name == "click") return EffectSynth::Click();
    if (name == "Roostmere_TouchBird") return EffectSynth::TouchBird();
    if (name == "Roostmere_negative") return EffectSynth::Negative();
    if (name == "Roostmere_OneTreeWin") return EffectSynth::OneTreeWin();
    if (name == "Roostmere_win") return EffectSynth::Win();
    if (name == "Roostmere_boom") return EffectSynth::Boom();
    if (name == "Roostmere_Defeat") return EffectSynth::Defeat();
    if (name == "Roostmere_TreeDisappear") return EffectSynth::TreeDisappear();
    // The rest of the name is the kind: "Roostmere_bird3" calls Call(3). std::stoi throws if no
    // digits follow the prefix, so such names have to come from Names, which builds them from
    // numbers.
    if (name.starts_with(kBirdPrefix))
        return BirdCallSynth::Call(std::stoi(std::string(name.substr(kBirdPrefix.size()))));
    Log::Error("SoundBank: no synthesiser for \"" + std::string(name) + "\"");
    return {};
}

// The task holds its own copy of the song, so the caller's may go out of scope before the render
// runs. The future is valid either way; only the thread that does the work differs.
std::future<std::vector<float>> RenderLater(const Song& song, SoundBank::Threads threads) {
    auto render = [song] { return MusicRenderer::Render(song); };
    if (threads == SoundBank::Threads::Parallel) {
        try {
            return std::async(std::launch::async, render);
        } catch (const std::system_error& e) {  // no thread to be had: render on this one
            Log::Warning(std::string("SoundBank: rendering music on one thread: ") + e.what());
        }
    }
    // A deferred task runs inside the get() of whoever collects it, so the caller needs no second
    // code path.
    return std::async(std::launch::deferred, render);
}

}  // namespace

SoundBank::SoundBank(Threads threads) {
    // The music loops are most of the work and independent of each other:
    // they render on worker threads while this one makes the effects. The
    // workers never log (the log is not thread-safe); scores are checked here.
    std::vector<std::future<std::vector<float>>> music;
    for (const std::string& name : Names()) {
        clips_.push_back(SynthClip{name, dsp::kSampleRate, 1, {}, false});
        if (const std::optional<Song> song = SongFor(name)) {
            clips_.back().loop = true;
            // Checked before the render starts, on the thread that builds the bank, because Render
            // itself reports nothing.
            for (const std::string& problem : MusicRenderer::Problems(*song))
                Log::Error("SoundBank: music score " + problem);
            music.push_back(RenderLater(*song, threads));
        }
    }
    for (SynthClip& clip : clips_)
        if (!clip.loop) clip.samples = Effect(clip.name);
    // Futures were queued in the order of the looping clips, so the first looping clip takes
    // music[0], the second music[1] and so on. The loop flags must not change between the two
    // passes. get() waits for a render still in progress.
    std::size_t next = 0;
    for (SynthClip& clip : clips_)
        if (clip.loop) clip.samples = music[next++].get();
}

const std::vector<std::string>& SoundBank::Names() {
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{
            "click",         "Roostmere_TouchBird", "Roostmere_negative", "Roostmere_OneTreeWin",
            "Roostmere_win", "Roostmere_boom",      "Roostmere_Defeat"};
        // Kinds count from 1 up to and including kKinds, the same numbers that Effect reads back
        // out of the name.
        for (int kind = 1; kind <= BirdCallSynth::kKinds; ++kind)
            n.push_back(std::string(kBirdPrefix) + std::to_string(kind));
        n.insert(n.end(), {"Roostmere_TreeDisappear", "Roostmere_Bgm", "Roostmere_LevelBgm",
                           "Roostmere_endingBgm"});
        return n;
    }();
    return names;
}

const SynthClip* SoundBank::Find(std::string_view name) const {
    // The match is exact, including case. The pointer leads into clips_, so it lasts only as long
    // as the bank.
    auto it = std::find_if(clips_.begin(), clips_.end(),
                           [&](const SynthClip& c) { return c.name == name; });
    return it == clips_.end() ? nullptr : &*it;
}

SynthClip* SoundBank::FindMutable(std::string_view name) {
    // Casting const away is allowed because this method runs on a non-const bank; it saves a
    // second copy of the search.
    return const_cast<SynthClip*>(std::as_const(*this).Find(name));
}

int SoundBank::LoadOverrides(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error code, a missing folder gives false instead of an exception, so having no
    // overrides is a normal case.
    if (!fs::is_directory(dir, ec)) {
        Log::Info("SoundBank: no audio overrides (\"" + dir + "\" is not a folder)");
        return 0;
    }
    std::vector<fs::path> files;
    // A listing error ends the loop, and the files found up to then are still used.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) Log::Warning("SoundBank: cannot list \"" + dir + "\": " + ec.message());
    // The order also settles duplicates: "click.ogg" sorts before "click.wav", so the OGG is tried
    // first and the WAV is ignored once the OGG has loaded.
    std::sort(files.begin(), files.end());  // a stable order whatever the file system

    std::vector<std::string> done;
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        SynthClip* clip = FindMutable(name);
        if (!clip) {
            Log::Info("SoundBank: ignoring \"" + file.string() + "\": no clip named \"" + name +
                      "\"");
            continue;
        }
        if (std::find(done.begin(), done.end(), name) != done.end()) {
            Log::Warning("SoundBank: ignoring \"" + file.string() + "\": \"" + name +
                         "\" is already overridden");
            continue;
        }
        // Loaded at the clip's own rate, so sampleRate stays true for the new samples.
        auto samples = SoundFileLoader::Load(file, clip->sampleRate);
        if (!samples) {
            Log::Warning("SoundBank: keeping the synthesised \"" + name + "\"");
            continue;
        }
        clip->samples = std::move(*samples);
        clip->channels = 1;
        // Noted only after a successful load: if "click.ogg" cannot be read, "click.wav" still
        // gets its turn. This list covers one call, while overridden_ lasts as long as the bank
        // and tells MakeLater which clips already have samples.
        done.push_back(name);
        overridden_.push_back(name);
        Log::Info("SoundBank: \"" + name + "\" overridden by \"" + file.string() + "\" (" +
                  std::to_string(clip->DurationSeconds()) + " s)");
    }
    return static_cast<int>(done.size());
}

// Gives each clip its name, format and loop flag but no samples, which is enough for LoadOverrides
// to find and replace clips without any synthesis.
SoundBank::SoundBank(NamesOnly) {
    for (const std::string& name : Names())
        clips_.push_back(SynthClip{name, dsp::kSampleRate, 1, {}, SongFor(name).has_value()});
}

std::vector<AudioClipPtr> SoundBank::MakeLater(const std::string& overridesDir) {
    // This bank is gone when the function returns, so the functions given to AudioClip::Later
    // capture the song or the name by value, never a reference into it.
    SoundBank bank{NamesOnly{}};
    bank.LoadOverrides(overridesDir);
    std::vector<AudioClipPtr> out;
    for (const SynthClip& clip : bank.clips_) {
        AudioClipPtr c;
        if (std::find(bank.overridden_.begin(), bank.overridden_.end(), clip.name) !=
            bank.overridden_.end()) {
            c = ToAudioClip(clip);
        } else if (std::optional<Song> song = SongFor(clip.name)) {
            // Scores are checked now, since the render may later run on a thread that must not
            // log.
            for (const std::string& problem : MusicRenderer::Problems(*song))
                Log::Error("SoundBank: music score " + problem);
            c = AudioClip::Later(clip.name, clip.sampleRate,
                                 [song = *song] { return MusicRenderer::Render(song); });
        } else {
            c = AudioClip::Later(clip.name, clip.sampleRate,
                                 [name = clip.name] { return Effect(name); });
        }
        if (c) out.push_back(std::move(c));
    }
    return out;
}

std::future<void> SoundBank::PrepareInBackground(std::vector<AudioClipPtr> clips) {
    // The music loops are left to be made when first played: only one plays at a time, and
    // each is megabytes of samples.
    std::erase_if(clips, [](const AudioClipPtr& c) { return !c || SongFor(c->Name()); });
    // The task owns the list, so the clips stay alive until it is done even if the caller drops
    // its own.
    auto makeAll = [clips = std::move(clips)] {
        // A clip played meanwhile is made by whoever comes first; the other waits for it.
        for (const AudioClipPtr& clip : clips)
            clip->Samples();
    };
    try {
        return std::async(std::launch::async, std::move(makeAll));
    } catch (const std::system_error&) {
        // This future has no shared state: valid() is false, and a caller must test that before
        // waiting on it.
        return {};  // no thread to be had: each clip is made when it is first played
    }
}

std::vector<AudioClipPtr> SoundBank::ToAudioClips() const {
    std::vector<AudioClipPtr> out;
    out.reserve(clips_.size());
    for (const SynthClip& clip : clips_)
        if (AudioClipPtr c = ToAudioClip(clip)) out.push_back(std::move(c));
    return out;
}

}  // namespace rm
