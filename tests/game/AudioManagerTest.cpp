/*
 * Plays clips through the static AudioManager inside a running GameHarness and checks three
 * things: what the sound device was told, what was logged, and what reached prefs.json. The
 * fixture starts a game with a handful of generated clips, then empties the device's event list so
 * that each test sees its own calls. Volumes are read at three levels, namely the manager's
 * getter, the device channel and the file on disk, because a silence makes them differ. Tests of
 * stored values open a second PrefStore or restart the game.
 */
#include <gtest/gtest.h>

#include "engine/io/PrefStore.h"
#include "sound/AudioManager.h"
#include "sound/MusicSilence.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

using Ch = AudioChannel;

// A constant-level mono clip at 8000 samples per second: the default 0.5 s gives 4000 samples, 4 s
// gives 32000. The name is what the Play calls ask for.
AudioClipPtr Tone(const char* name, float seconds = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * 8000), 0.25f);
    return AudioClip::FromFloat(name, std::move(s), 1, 8000);
}

class AudioManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.clips = {Tone("click"), Tone("Roostmere_TouchBird"), Tone("Roostmere_win"),
                      Tone("Roostmere_Bgm", 4), Tone("Roostmere_LevelBgm", 4)};
        game.Start();
        game.Frames(1);
        // Drops whatever start-up played; the test that expects empty channels relies on this.
        game.audio().Clear();
    }
    test::GameHarness game;
};

TEST_F(AudioManagerTest, FirstRunStoresBothVolumesAndSaves) {
    PrefStore reread(game.dataDir() / "prefs.json");
    ASSERT_TRUE(reread.Load());
    // The fallback of -1 cannot pass for a stored 1.0, so a missing key fails here.
    EXPECT_FLOAT_EQ(reread.GetFloat("AudioBackgroundVolumns", -1), 1.0f);
    EXPECT_FLOAT_EQ(reread.GetFloat("AudioEffectVolumns", -1), 1.0f);
}

TEST_F(AudioManagerTest, SameMusicIsNotRestartedNorItsVolumeReapplied) {
    AudioManager::PlayBackground("Roostmere_Bgm");
    // Set on the device, past the manager, so a second PlayBackground that reapplied the stored
    // 1.0 would overwrite the 0.3 and show up below.
    AudioManager::Device()->SetVolume(Ch::Music, 0.3f);  // e.g. faded by hand
    AudioManager::PlayBackground("Roostmere_Bgm");
    EXPECT_EQ(game.audio().PlayedClips(Ch::Music), std::vector<std::string>{"Roostmere_Bgm"});
    EXPECT_FLOAT_EQ(AudioManager::GetBGMVolumns(), 0.3f);
}

TEST_F(AudioManagerTest, MutedMusicStartsANewClipAtVolumeZero) {
    AudioManager::PlayBackground("Roostmere_Bgm");
    AudioManager::SetAudioBackgroundVolumns(0);
    AudioManager::PlayBackground("Roostmere_LevelBgm");
    // The new clip's own event must carry volume 0, so the mute has to be applied as it starts.
    auto& last = game.audio().Events().back();
    EXPECT_EQ(last.clip, "Roostmere_LevelBgm");
    EXPECT_FLOAT_EQ(last.volume, 0.0f);
}

TEST_F(AudioManagerTest, EffectChannelsCutOnlyThemselves) {
    AudioManager::PlayAudioEffectA("click");
    AudioManager::PlayAudioEffectB("Roostmere_win");
    AudioManager::PlayAudioEffectA("Roostmere_TouchBird");
    EXPECT_EQ(game.audio().PlayedClips(Ch::EffectA),
              (std::vector<std::string>{"click", "Roostmere_TouchBird"}));
    EXPECT_TRUE(game.audio().IsPlaying(Ch::EffectB));
    AudioManager::SetAudioEffectVolumns(0.5f);
    EXPECT_FLOAT_EQ(AudioManager::GetAudioEffectVolumns(), 0.5f);
    // One setter serves both effect channels, so B is checked on the device besides the getter.
    EXPECT_FLOAT_EQ(AudioManager::Device()->Volume(Ch::EffectB), 0.5f);
}

TEST_F(AudioManagerTest, MissingNamesAndClipsWarnAndPlayNothing) {
    struct Case {
        void (*play)(std::string_view);
        const char* name;
        const char* warning;
    };
    // Each play function gets an empty name and an unknown one. Texts are compared whole, down to
    // the trailing space, so a reworded warning must change here too.
    Case cases[] = {
        {AudioManager::PlayBackground, "", "[AudioManager/PlayBackground()] strAudioName==null !"},
        {AudioManager::PlayBackground, "nope", "[AudioManager/PlayBackground()] audioClip==null !"},
        {AudioManager::PlayAudioEffectA, "",
         "[AudioManager/PlayAudioEffectA()] strAudioEffctName==null ! Please Check! "},
        {AudioManager::PlayAudioEffectA, "nope",
         "[AudioManager/PlayAudioEffectA()] audioClip==null ! Please Check! "},
        {AudioManager::PlayAudioEffectB, "",
         "[AudioManager/PlayAudioEffectB()] strAudioEffctName==null ! Please Check! "},
        {AudioManager::PlayAudioEffectB, "nope",
         "[AudioManager/PlayAudioEffectB()] audioClip==null ! Please Check! "},
    };
    for (auto& c : cases) {
        game.log().Clear();
        c.play(c.name);
        // Stops the test before Records()[0] is read from an empty list.
        ASSERT_EQ(game.log().Records().size(), 1u) << c.warning;
        EXPECT_EQ(game.log().Records()[0].text, c.warning);
    }
    for (auto ch : {Ch::Music, Ch::EffectA, Ch::EffectB})
        EXPECT_TRUE(game.audio().PlayedClips(ch).empty());
}

TEST_F(AudioManagerTest, StoredVolumesSurviveARestartAndNegativeOnesAreIgnored) {
    // Zero is a valid stored volume and must not be taken for a missing one, which would come back
    // as 1.0.
    AudioManager::SetAudioBackgroundVolumns(0);
    AudioManager::SetAudioEffectVolumns(0.25f);
    game.Restart();
    game.Frames(1);
    EXPECT_FLOAT_EQ(AudioManager::GetBGMVolumns(), 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::GetAudioEffectVolumns(), 0.25f);

    PrefStore::Global().SetFloat("AudioEffectVolumns", -1);
    // The restart reads the file, so the -1 has to be on disk first.
    PrefStore::Global().Save();
    game.Restart();
    game.Frames(1);
    EXPECT_FLOAT_EQ(AudioManager::GetAudioEffectVolumns(), 1.0f);  // the configured default
}

// Reads the file afresh, not the live store. A missing key gives -1 and an unreadable file -2,
// neither of which can equal a real volume.
float StoredMusicVolume(const test::GameHarness& game) {
    PrefStore reread(game.dataDir() / "prefs.json");
    return reread.Load() ? reread.GetFloat("AudioBackgroundVolumns", -1) : -2;
}

// A show or a video silences the music player and gives back the player's own volume,
// whatever it was, and never stores anything; silences nest.
TEST_F(AudioManagerTest, SilencedMusicComesBackAtThePlayersOwnVolumeAndNothingIsStored) {
    // With 0.4, a restore that went back to full volume or stayed at the silenced 0 would fail.
    for (float own : {1.0f, 0.0f, 0.4f}) {
        SCOPED_TRACE(own);
        AudioManager::SetAudioBackgroundVolumns(own);
        AudioManager::PlayBackground("Roostmere_Bgm");
        {
            MusicSilence show;
            EXPECT_FLOAT_EQ(AudioManager::Device()->Volume(Ch::Music), 0.0f);
            EXPECT_FLOAT_EQ(AudioManager::GetBGMVolumns(), own);  // what a toggle reads
            {
                MusicSilence video;  // nested: the inner end keeps the music quiet
            }
            EXPECT_FLOAT_EQ(AudioManager::Device()->Volume(Ch::Music), 0.0f);
            AudioManager::PlayBackground("Roostmere_LevelBgm");  // new music starts quiet
            EXPECT_FLOAT_EQ(game.audio().Events().back().volume, 0.0f);
            EXPECT_FLOAT_EQ(StoredMusicVolume(game), own);
        }
        EXPECT_FALSE(AudioManager::MusicSilenced());
        EXPECT_FLOAT_EQ(AudioManager::Device()->Volume(Ch::Music), own);
        EXPECT_FLOAT_EQ(StoredMusicVolume(game), own);
    }
}

TEST_F(AudioManagerTest, AVolumeSetWhileSilencedIsStoredAndHeardOnRestore) {
    AudioManager::PlayBackground("Roostmere_Bgm");
    MusicSilence show;
    AudioManager::SetAudioBackgroundVolumns(0.5f);
    EXPECT_FLOAT_EQ(AudioManager::Device()->Volume(Ch::Music), 0.0f);
    EXPECT_FLOAT_EQ(StoredMusicVolume(game), 0.5f);
    show.Release();
    // The destructor of show also runs at the end of the test, after both calls, and must likewise
    // restore nothing more.
    show.Release();  // once only
    EXPECT_FLOAT_EQ(AudioManager::Device()->Volume(Ch::Music), 0.5f);

    game.log().Clear();
    AudioManager::RestoreMusic();  // unbalanced: ignored with a line
    ASSERT_EQ(game.log().Records().size(), 1u);
    EXPECT_EQ(game.log().Records()[0].text,
              "AudioManager: RestoreMusic without a SilenceMusic; ignored");
    EXPECT_FLOAT_EQ(AudioManager::Device()->Volume(Ch::Music), 0.5f);
}

}  // namespace
}  // namespace rm
