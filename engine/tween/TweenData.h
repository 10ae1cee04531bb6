#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenPath.h"

namespace rm {

class IColored;
class Transform;

inline constexpr uint32_t kNoTween = std::numeric_limits<uint32_t>::max();

// One slot of the tween pool: a tweener (one value animated from its start to an end) or a
// sequence (a timeline of nested tweens and callbacks). Handles name a slot by index and
// serial; the serial is 0 while the slot is free.
struct TweenData {
    enum class Kind : uint8_t { Tweener, Sequence };
    // What a tweener animates.
    enum class Prop : uint8_t {
        None,
        Position,  // world position
        LocalPosition,
        Rotation,       // world Euler angles
        LocalRotation,  // local Euler angles
        LocalScale,
        Color,  // IColored, all four channels
        Alpha,  // IColored, alpha only
        Float,  // user getter and setter
        Vec3,
        Color4,
        Jump,  // world position
        LocalJump,
        PathLocalPosition,  // shake and punch paths
        PathLocalScale,
        PathLocalEulerZ,
    };
    using Callback = std::unique_ptr<std::function<void()>>;

    // Getters and setters of generic tweens.
    struct Accessors {
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<rm::Vec3()> getVec3;
        std::function<void(rm::Vec3)> setVec3;
        std::function<rm::Color()> getColor;
        std::function<void(rm::Color)> setColor;
    };

    // A nested tween (child != kNoTween) or a callback on a sequence's timeline.
    struct Item {
        double start = 0;
        double end = 0;
        uint32_t child = kNoTween;
        uint32_t firedPass = 0;  // pass of the playhead that last ran the callback
        std::function<void()> callback;
    };
    struct SequenceData {
        std::vector<Item> items;
        double lastInsert = 0;  // where Join places the next tween
    };

    uint32_t serial = 0;
    uint32_t parent = kNoTween;  // the sequence that owns this tween
    Kind kind = Kind::Tweener;
    Prop prop = Prop::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    uint8_t axes = 0;  // component mask of from/to that is written (bit 0 = x or r)

    bool killed = false;
    bool paused = false;
    bool unscaled = false;
    bool snapping = false;
    bool touched = false;  // advanced by the manager at least once
    bool delayDone = false;
    bool started = false;  // start value read and OnStart run
    bool complete = false;
    bool seqInclusive = true;  // the next playhead move also runs callbacks at its start

    int loops = 1;  // -1: infinite
    int64_t completedLoops = 0;
    int64_t seqLoop = 0;
    uint32_t seqPass = 1;
    uint64_t createdFrame = 0;

    double delay = 0;
    double delayElapsed = 0;
    double duration = 0;  // one loop
    double position = 0;  // on the whole timeline (all loops), delay excluded
    double seqTime = 0;   // a sequence's playhead within its current loop

    // `subject` is what gets written (always checked before writing); `target` is what
    // Kill(target) and IsTweening match, and dies with the tween too. `targetOwner` is the
    // game object of a component target.
    Handle subject{};
    Handle target{};
    Handle targetOwner{};
    Transform* transform = nullptr;  // valid only while `subject` resolves
    IColored* colored = nullptr;     // the same

    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
    float power = 0;  // jump height
    int jumps = 0;

    Callback onStart, onUpdate, onComplete, onStepComplete;
    std::unique_ptr<Accessors> accessors;
    std::unique_ptr<TweenPath> path;
    std::unique_ptr<SequenceData> seq;

    bool IsSequence() const { return kind == Kind::Sequence; }
    double FullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity()
                         : duration * static_cast<double>(loops);
    }
};

}  // namespace rm
