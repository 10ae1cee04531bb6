#pragma once

namespace rm {

// Scene 0: the level map, which also lies under the start screen. Holds what start-up
// needs: the "LeavesCtrl" object and the start object tagged "_TagStartGame".
void BuildMapScene();

}  // namespace rm
