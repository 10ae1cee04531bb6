#pragma once

#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "engine/render/Material.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;
class GameObject;
class Image;
class Text;
class Transform;

// The start screen: the title tree on which four birds land once per run, the game's
// name, the start button (shining once it can be pressed), and a settings row of three
// small trees (sound, music, more games) that rises from below the screen.
class StartPanel : public BaseUIForm {
  public:
    Ref<GameObject> tree_sound, tree_music, tree_moreGame;
    Ref<Button> button_start, button_setting, button_sound, button_music, button_moreGame;
    Ref<Image> img_setting, img_close, img_BGMOpen, img_BGMClose, img_soundOpen, img_soundClose;
    Ref<Transform> bird1EndPos, bird2EndPos, bird3EndPos, bird4EndPos, birdYPos;
    Ref<Transform> bird1, bird2, bird3, bird4;
    Ref<Text> text_gameName;

    CallbackList<> StartAction, SettingAction, SoundAction, MusicAction, MoreGameAction;
    bool IsSetting = false;

    // The sweep the template lays on the start button; switched on by CanStart.
    MaterialPtr startShine;

    void StartButtonOnClick() { StartAction.Invoke(); }
    void SettingButtonOnClick() { SettingAction.Invoke(); }
    void SoundButtonOnClick() { SoundAction.Invoke(); }
    void MusicButtonOnClick() { MusicAction.Invoke(); }
    void MoreGameButtonOnClick() { MoreGameAction.Invoke(); }

    void HideSettingItems();
    void ShowSettingItems();
    void ChangeBGMButtonPerformance();
    void ChangeSoundButtonPerformance();
    void InitBirdsPos();
    void Bird1Move();
    void Bird2Move();
    void Bird3Move();
    void Bird4Move();
    void PlayBGM();
    void CanStart();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  protected:
    void InitPanel() override;
    void InitDataAndSetComponentState() override { IsSetting = false; }
    void RegisterComponent() override;
    void RegisterCommand() override {}
    void RegisterMediator() override;

  private:
    void MoveSettingTrees(float by, bool outBack);
    // The title tree and the settings row stand on the background's hills, which sit higher
    // or lower as the background is cropped to the screen's shape.
    void StandOnTheGround();
};

}  // namespace rm
