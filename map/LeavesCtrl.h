#pragma once

#include "engine/core/Component.h"

namespace rm {

// The level map controller, attached at start-up to the map scene's "LeavesCtrl" object.
// Its behaviour arrives with the level map.
class LeavesCtrl : public Component {};

}  // namespace rm
