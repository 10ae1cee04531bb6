#pragma once

#include <array>
#include <string>

namespace rm {

// The game's tunables and the few process-wide values that change while it runs (which
// level is being played, the map's camera bounds). Nothing here is saved.
class ProjectConfig {
  public:
    static constexpr int kLevelCount = 40;

    // State codes of a new player, by level index: 0 closed, 1 and 2 open.
    static inline std::array<int, kLevelCount> levelState = [] {
        std::array<int, kLevelCount> a{};
        a[0] = 2;
        for (int i : {6, 13, 17, 23, 26, 29, 32, 35, 37, 38})
            a[i] = 1;
        return a;
    }();
    static inline int totalLevelNum = kLevelCount;
    // The level being entered or played, counted from 1 (level 1 is the tutorial).
    static inline int CurrentLevelNum = 0;
    // Saved state code of that level when it was chosen.
    static inline int CurrentLevelState = 0;
    static inline int InitUndoNums = 5;
    static inline float BGMvolumn = 1.0f;
    static inline float AudioEffectVolumn = 1.0f;
    // Lowest and highest camera heights on the level map.
    static inline float BottomYPos = -97.0f;
    static inline float TopYpos = 0.0f;
    // Completed levels needed before level i opens.
    static inline std::array<int, kLevelCount> UnlockLevelNeedStar = {
        0,  1,  2,  3,  4,  4,  6,  6,  8,  9,  10, 11, 12, 12, 14, 15, 15, 15, 18, 19,
        20, 20, 22, 23, 23, 25, 26, 26, 28, 29, 30, 31, 31, 33, 34, 35, 36, 37, 38, 39};
    static inline int AnimationLevelNum = 0;
    // Level indexes whose first win is followed by a map show.
    static inline std::array<int, 18> AnimationLevelNums = {0, 9, 20, 30, 33, 35, 37, 39, 1,
                                                            3, 7, 11, 14, 18, 22, 25, 27, 28};
    // Level indexes whose show brings one more bird; entry k brings bird k+1.
    static inline std::array<int, 10> AnimationBirdLevelNums = {1,  3,  7,  11, 14,
                                                                18, 22, 25, 27, 28};
    static inline std::array<int, 1> ReviewLevelNums = {5};
    // Level and wave indexes of the four guide steps.
    static inline std::array<int, 4> GuideLevelNum = {3, 3, 10, 21};
    static inline std::array<int, 4> GuideWaveNum = {0, 1, 0, 0};
    static inline int ChangeItemInitNum = 2;
    static inline float DesignWidth = 1080.0f;
    static inline int Version = 13;

    // Rewarded-ad unit identifiers and the store page of the more-games panel. Not
    // secrets; the desktop build's simulated ad service accepts any identifier.
    static inline std::string RewardedAdUnitAndroid = "roostmere-rewarded-android";
    static inline std::string RewardedAdUnitIos = "roostmere-rewarded-ios";
    static inline std::string GooglePlayUrl = "https://roostmere.example/more-games";
    // This game's own store page: where a player who agreed to rate it goes when the
    // store's in-app review cannot run.
    static inline std::string StorePageUrl = "https://roostmere.example/store";

    static std::array<int, kLevelCount>& LevelState() { return levelState; }
    static int TotalLevelNum() { return totalLevelNum; }
};

}  // namespace rm
