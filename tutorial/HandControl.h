#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rm {

class Camera;
class SpriteRenderer;
class Transform;

// The guide hand: fades in at StartPos, moves to MoveToPos, taps there (three poses, then
// four rings one by one), fades out; repeated every RepeatInterval when IsRepeat. Its
// sprites sit on render layer 10, which only its own camera ("handCameraObj") draws, so it
// shows over the board and the HUD.
class HandControl : public Component {
  public:
    static constexpr int kLayer = 10;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kTapHold = 2.0f;
    static constexpr float kFrameTime = 0.2f;

    Ref<Transform> StartPos;
    float StartMoveTime = 0.5f;
    Ref<Transform> MoveToPos;
    float MoveToDuringTime = 1.0f;
    bool IsRepeat = true;
    // At least the longest gesture (0.5 + 2 + 2 + 2 + 0.5 = 7 s for the HUD buttons): a
    // new gesture does not end the one still running.
    float RepeatInterval = 7.5f;
    float TapIntervalTime = 0.2f;
    // Degrees the hand leans about its fingertip (positive: anticlockwise), so it can point
    // from beside what it shows instead of from below it.
    float Tilt = 0;
    Ref<SpriteRenderer> hand1, hand2, hand3, circle1, circle2, circle3, circle4;

    // Length of one gesture with the current times.
    float GestureLength() const {
        return kFadeTime + StartMoveTime + MoveToDuringTime + kTapHold + kFadeTime;
    }

    void Play();
    void Stop();
    void ResetHand();
    void PlayAnim();
    // Whether any of the seven sprites would draw now (shown and not fully transparent).
    bool AnythingVisible() const;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void FindSprites();
    void HandsTapAnim();
    void ShowFrame(int frame);
    void MakeHandCamera();

    Ref<Camera> handCamera_;
    bool found_ = false;
};

}  // namespace rm
