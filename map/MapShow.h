#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "sound/MusicSilence.h"

namespace rm {

class CameraMove;
class GameObject;
class GlobalDataProxy;
class LeavesCtrl;
class SpriteLoad;
class TapArea;

// One running map show: the opening, a chain, a bird or the final show, played as a fixed
// timeline of timed steps from the moment it starts. The command that starts it is gone at
// once; this state lives on in the steps' timers and tween callbacks, holding the scene's
// objects by handles. Every step first checks that the map it started on is still here:
// once that map is gone nothing more runs, the pending steps are cancelled and the music
// comes back (the show only ever silences the music player; the player's setting is never
// stored).
class MapShow : public std::enable_shared_from_this<MapShow> {
  public:
    enum class Kind { Opening, Chain, Bird, Final };

    // Which show the first win of level index levelNum plays: 39 the final show, 0 the
    // opening, an entry of AnimationBirdLevelNums its bird (birdNum 1..10), others a chain.
    static Kind KindFor(int levelNum, int* birdNum = nullptr);

    // Starts the show of levelNum (0..39) on the current map. Returns null, with a log
    // line, when there is no map to play it on.
    static std::shared_ptr<MapShow> Start(int levelNum);

    Kind kind() const { return kind_; }
    // Whether the map is still here and the show has not ended.
    bool Running() const;
    // The show running now, or null.
    static std::shared_ptr<MapShow> Current();
    // The player leaves the map while a show plays (after it gave the map back): the show
    // counts as seen through and ends.
    static void LeavingMap();

    std::shared_ptr<GlobalDataProxy> proxy;
    int levelNum = 0;
    float Ypos = 0;  // the camera height the opening show returns to
    Ref<GameObject> FpxObj;
    std::array<Vec3, 10> startBirdPos{};
    std::array<Vec3, 10> endBirdPos{};
    std::array<Ref<GameObject>, 10> birds;  // the final show's flying copies

  private:
    using Step = std::function<void(MapShow&)>;

    MapShow() = default;

    // Runs step at `seconds` after the start, if the show is still running then.
    void At(double seconds, Step step);
    // Wraps a tween callback the same way.
    std::function<void()> Later(Step step);
    // Stops everything still pending and gives the music back.
    void End();
    // The show's last step at `seconds`: from then on it is spent for this player.
    void Last(double seconds);
    void SeenThrough();

    void OpeningShow();
    void ChainShow();
    void BirdShow(int n);
    void FinalShow();

    void Pause();
    void Resume();
    void BarsIn();
    void BarsOut();
    void MusicOn();
    // Moves the camera to height y over `seconds` (horizontal position and depth kept),
    // then runs arrived (also when there is no camera to move).
    void CameraToHeight(float y, float seconds, Step arrived = {});
    // The camera glides to the leaf of the level just won.
    void CameraToLeaf(Step arrived);
    void DissolveWithSound(int chainKey);
    void Send(std::string_view name, bool body);
    void Send(std::string_view name, int body);

    // The bird show's bird lands on its place.
    void BirdLands();
    // The final show's pieces.
    void ResetEnding();
    void FlyBird(int n, float seconds);
    void SettleBirds();
    void SetLightning(bool on);
    void CameraClimb();
    // The camera's view widens during the climb and comes back for the end; UnZoom puts
    // the usual view back at once (the show closing, or cut off).
    void Zoom();
    void UnZoom();
    void Closing();

    Kind kind_ = Kind::Chain;
    Ref<LeavesCtrl> map_;
    Ref<GameObject> camera_;
    Ref<CameraMove> drag_;
    Ref<GameObject> bird_;       // the bird show's bird
    Ref<GameObject> birdPlace_;  // and its start place
    MaterialPtr lightning_;      // the big bird's glow, off until the birds arrive
    Ref<TapArea> bigBirdTap_;    // off until the closing step: no store page mid-show
    std::optional<MusicSilence> silence_;
    std::optional<float> viewSize_;
    std::shared_ptr<SpriteLoad> cardArt_;  // the ending card's pictures, drawn ahead  // the
                                           // camera's own size while the climb widens it
    std::vector<uint64_t> timers_;
    bool ended_ = false;
    bool seen_ = false;
};

}  // namespace rm
