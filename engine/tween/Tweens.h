#pragma once

// Everything game code needs to tween: the handles, the eases and the DO* functions.
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/GenericTweens.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
