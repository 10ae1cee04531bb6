/*
 * Gives one spelling to each string by which separate parts of the game refer to the same form,
 * message, reward, preference or sound, so that a mistyped name fails to compile instead of
 * silently matching nothing. The members are constexpr and therefore implicitly inline, so the
 * header can be included anywhere without a separate definition. They are plain character
 * pointers: compare them by text, for instance as std::string or std::string_view, because == on
 * two pointers compares addresses.
 */
#pragma once

namespace rm {

// The game's string vocabulary: form names, command and message names, rewarded action
// names, preference keys and sound clip names.
struct ProjectConsts {
    // Forms.
    static constexpr const char* GetItemPanel = "GetItemPanel";
    static constexpr const char* LevelPanel = "LevelPanel";
    static constexpr const char* LevelSelectPanel = "LevelSelectPanel";
    static constexpr const char* MenuPanel = "MenuPanel";
    static constexpr const char* SkipLevelPanel = "SkipLevelPanel";
    static constexpr const char* StartPanel = "StartPanel";
    static constexpr const char* LoadingPanel = "LoadingPanel";
    static constexpr const char* ReviewPanel = "ReviewPanel";
    static constexpr const char* GoToAppstorePanel = "GoToAppstorePanel";
    static constexpr const char* NormalMsgPanel = "NormalMsgPanel";
    // Commands ("Reg_") and broadcasts ("Msg_").
    static constexpr const char* Reg_LoadLevelCommand = "Reg_LoadLevelCommand";
    // Differs from Reg_LoadLevelCommand only by the "Select" in the middle, so take care which of
    // the two is meant when sending.
    static constexpr const char* Reg_LoadLevelSelectCommand = "Reg_LoadLevelSelectCommand";
    static constexpr const char* Reg_RestartCommand = "Reg_RestartCommand";
    static constexpr const char* Reg_SkipLevelCommand = "Reg_SkipLevelCommand";
    static constexpr const char* Reg_UndoCommand = "Reg_UndoCommand";
    static constexpr const char* Reg_WatchAdsCommand = "Reg_WatchAdsCommand";
    static constexpr const char* Reg_ShowAnimationCommand = "Reg_ShowAnimationCommand";
    static constexpr const char* Reg_ExchangeCommand = "Reg_ExchangeCommand";
    // From here to the last "Msg_" entry, each text repeats its member's name exactly; rename both
    // together to keep that true.
    static constexpr const char* Msg_LoadingScene = "Msg_LoadingScene";
    static constexpr const char* Msg_ShowText = "Msg_ShowText";
    static constexpr const char* Msg_AddItem = "Msg_AddItem";
    static constexpr const char* Msg_ToLevelSelectPanelAfterWin = "Msg_ToLevelSelectPanelAfterWin";
    static constexpr const char* Msg_UpdateStarNum = "Msg_UpdateStarNum";
    static constexpr const char* Msg_ShowBlackLine = "Msg_ShowBlackLine";
    static constexpr const char* Msg_ShowChain = "Msg_ShowChain";
    static constexpr const char* Msg_DissolveChains = "Msg_DissolveChains";
    static constexpr const char* Msg_LeavesCanClicked = "Msg_LeavesCanClicked";
    // The spelling "Updata" is part of the text too. A name typed by hand as "Update" would not
    // match it.
    static constexpr const char* Msg_UpdataLevelStatePerformance =
        "Msg_UpdataLevelStatePerformance";
    static constexpr const char* Msg_LevelPanelButtonsGrey = "Msg_LevelPanelButtonsGrey";
    static constexpr const char* Msg_LevelPanelButtonsCanClick = "Msg_LevelPanelButtonsCanClick";
    static constexpr const char* Msg_LevelPanelShowNothingButton =
        "Msg_LevelPanelShowNothingButton";
    static constexpr const char* Msg_LevelPanelOnlyShowRestartButton =
        "Msg_LevelPanelOnlyShowRestartButton";
    // This entry and the next have a small "l" after "Msg_", unlike the other level panel
    // messages, in the member and in the text. A case-sensitive comparison tells them apart from
    // "Msg_LevelPanel...".
    static constexpr const char* Msg_levelPanelOnlyShowUndoButton =
        "Msg_levelPanelOnlyShowUndoButton";
    static constexpr const char* Msg_levelPanelOnlyShowSkipButton =
        "Msg_levelPanelOnlyShowSkipButton";
    // GlobalDataProxy::AddExchangeItem sends this with the name alone, so a receiver has to read
    // the count from the store, which already holds the new value.
    static constexpr const char* Msg_UpdateExchangeNum = "Msg_UpdateExchangeNum";
    static constexpr const char* Msg_ShowStopExchangeButton = "Msg_ShowStopExchangeButton";
    static constexpr const char* Msg_CloseStopExchangeButton = "Msg_CloseStopExchangeButton";
    static constexpr const char* Msg_NormalPanelTutorial = "Msg_NormalPanelTutorial";
    // Rewarded actions.
    static constexpr const char* WatchAd_GetUndoItem = "WatchAd_GetUndoItem";
    // Names an action, not a command: its text is distinct from that of Reg_WatchAdsCommand.
    static constexpr const char* WatchAd_SkipLevel = "WatchAd_SkipLevel";
    static constexpr const char* WatchAd_GetExchangeItem = "WatchAd_GetExchangeItem";
    // Preference keys.
    static constexpr const char* ShakeKey = "ShakeKey";
    // The text is the key itself, with its "Volumns" spelling. A value stored under it would no
    // longer be found if the text changed.
    static constexpr const char* AudioBackgroundVolumns = "AudioBackgroundVolumns";
    static constexpr const char* AudioEffectVolumns = "AudioEffectVolumns";
    static constexpr const char* HasReviewed = "HasReviewed";
    // Sound clips.
    static constexpr const char* Audio_GeneralClick = "click";
    // Unlike the groups above, clip texts differ from their member names, so neither can be
    // derived from the other.
    static constexpr const char* Audio_Win = "Roostmere_win";
    static constexpr const char* Audio_Defeat = "Roostmere_Defeat";
    // Capitals after the prefix vary from clip to clip ("Roostmere_Defeat", but
    // "Roostmere_negative"), which matters wherever names are matched exactly.
    static constexpr const char* Audio_Negative = "Roostmere_negative";
    static constexpr const char* Audio_OneTreeWin = "Roostmere_OneTreeWin";
    static constexpr const char* Audio_TouchBird = "Roostmere_TouchBird";
    static constexpr const char* Audio_TreeDisappear = "Roostmere_TreeDisappear";
    static constexpr const char* Audio_Boom = "Roostmere_boom";
    // The bird clips are numbered from 1 to 10 without padding. "Roostmere_bird1" is therefore
    // also the beginning of "Roostmere_bird10", and a lookup has to compare the whole name.
    static constexpr const char* Audio_Bird1 = "Roostmere_bird1";
    static constexpr const char* Audio_Bird2 = "Roostmere_bird2";
    static constexpr const char* Audio_Bird3 = "Roostmere_bird3";
    static constexpr const char* Audio_Bird4 = "Roostmere_bird4";
    static constexpr const char* Audio_Bird5 = "Roostmere_bird5";
    static constexpr const char* Audio_Bird6 = "Roostmere_bird6";
    static constexpr const char* Audio_Bird7 = "Roostmere_bird7";
    static constexpr const char* Audio_Bird8 = "Roostmere_bird8";
    static constexpr const char* Audio_Bird9 = "Roostmere_bird9";
    static constexpr const char* Audio_Bird10 = "Roostmere_bird10";
    // The main music's text has no word for "main", while the other two name their place.
    static constexpr const char* Bgm_mainBGM = "Roostmere_Bgm";
    static constexpr const char* Bgm_levelBGM = "Roostmere_LevelBgm";
    static constexpr const char* Bgm_endingBGM = "Roostmere_endingBgm";
};

}  // namespace rm
